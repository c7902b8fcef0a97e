// The plug-in as the host program sees it: loaded once, its exports called by name.
#pragma once

#include <string>

#include "win/WinTypes.h"

namespace qvhost {

class PluginLink {
public:
  ~PluginLink();
  // Loads the plug-in through the Windows layer (its InitInstance runs). False with a
  // one-line reason when it cannot be loaded.
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return module_ != nullptr; }
  // DoImport(path); false with a reason when the export is missing.
  bool doImport(const std::string& path, char& result, std::string& error);
  // DoExport(path); false with a reason when the export is missing.
  bool doExport(const std::string& path, char& result, std::string& error);
  // DoImportOptionsDialog / DoExportOptionsDialog(path, null when empty).
  bool doImportOptionsDialog(const std::string& path, char& result, std::string& error);
  bool doExportOptionsDialog(const std::string& path, char& result, std::string& error);
  // DoBitmapPreview(path, &bitmap); the caller owns the bitmap.
  bool doBitmapPreview(const std::string& path, HBITMAP& bitmap, char& result,
                       std::string& error);
  void unload();

private:
  // The export `name`, or null with the reason.
  void* find(const char* name, std::string& error);
  HMODULE module_ = nullptr;
  std::string path_;
};

// libqvdwgin.so in the host program's folder.
std::string default_plugin_path();

} // namespace qvhost
