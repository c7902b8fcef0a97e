/*
 * Measures a path before copying it, so the field ends up holding either the whole path or an
 * empty string.
 */
#include "plugin/DrawingPath.h"

#include <cstring>
#include <string>

#include "host/Session.h"

bool CopyDrawingPath(char (&field)[kDrawingPathMax + 1], const char* path) {
  // A null path counts as empty and is accepted.
  if (!path) path = "";
  size_t length = std::strlen(path);
  if (length > static_cast<size_t>(kDrawingPathMax)) {
    field[0] = '\0';
    std::string message = "The path of the drawing is longer than " +
                          std::to_string(kDrawingPathMax) + " bytes and cannot be used:\n" + path;
    AfxUtils::AfxMessageBox(message.c_str(), 0, nullptr, 0, nullptr, 0);
    return false;
  }
  // The extra byte carries the NUL; 255 bytes plus it fill the field exactly.
  std::memmove(field, path, length + 1);
  return true;
}
