/*
 * Passes caught errors on to TraceLine, which writes to dump_file and drops the text while that
 * pointer is null.
 */
#include "plugin/ErrorTrace.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/rx/OdError.h"

std::FILE* dump_file = nullptr;

void TraceLine(const char* text) {
  if (dump_file) std::fprintf(dump_file, "%s\n", text ? text : "");
}

void LogOdError(const OdError& error) {
  if (error.code() == 0) return;
  char buffer[500];
  std::string text = error.description().toAnsi();
  // One byte is kept for the NUL, so a 600-byte description is cut to 499.
  size_t n = std::min(text.size(), sizeof buffer - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  TraceLine(buffer);
}

void LogUnknownException() { TraceLine("Unknown exception thrown"); }
