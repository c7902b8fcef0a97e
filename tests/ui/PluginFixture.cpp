/*
 * Loads the plug-in once for a suite and calls its exports by name, as a host would. Before each
 * test the process moves into a folder of its own, and the host's globals, listed files and dialog
 * records are reset; afterwards it moves back and the folder is deleted. The remaining helpers
 * read back what a dialog run has left.
 */
#include "PluginFixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "host/Globals.h"
#include "host/Session.h"
#include "win/DialogDriver.h"
#include "win/MessageBox.h"
#include "win/Module.h"

HMODULE PluginTest::plugin_ = nullptr;

namespace {
// Fn must repeat the export's real signature, since the cast gives the compiler nothing to check.
template <class Fn>
Fn* exportOf(HMODULE plugin, const char* name) {
  return reinterpret_cast<Fn*>(GetProcAddress(plugin, name));
}
}  // namespace

void PluginTest::SetUpTestSuite() {
  plugin_ = LoadLibraryA((std::string(QV_BIN_DIR) + "/libqvdwgin.so").c_str());
  ASSERT_NE(plugin_, nullptr) << qvwin::lastLoadError();
}

void PluginTest::TearDownTestSuite() {
  if (plugin_) FreeLibrary(plugin_);
  plugin_ = nullptr;
}

void PluginTest::SetUp() {
  ASSERT_NE(plugin_, nullptr);
  old_ = std::filesystem::current_path();
  // Process id and test name together keep tests running in parallel out of each other's folders.
  dir_ = std::filesystem::temp_directory_path() /
         ("qv-ui-" + std::to_string(getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
  host_reset_globals();
  host_set_progress_output(false);
  host_clear_listed_files();
  qvwin::clearDialogTranscript();
  qvwin::clearMessageBoxes();
  qvwin::setDialogInput(qvwin::DialogInput::Automatic);
}

void PluginTest::TearDown() {
  qvwin::clearDialogScript();
  // The old folder is restored first, so the one being deleted is no longer current.
  std::filesystem::current_path(old_);
  std::filesystem::remove_all(dir_);
}

// A null path arrives as a null pointer and "" as an empty string, two cases the plug-in can tell
// apart.
char PluginTest::importOptions(const char* path) {
  CString p(path);
  return exportOf<char(CString*)>(plugin_, "DoImportOptionsDialog")(path ? &p : nullptr);
}

char PluginTest::exportOptions(const char* path) {
  CString p(path);
  return exportOf<char(CString*)>(plugin_, "DoExportOptionsDialog")(path ? &p : nullptr);
}

char PluginTest::preview(const char* path, HBITMAP* bitmap) {
  CString p(path);
  return exportOf<char(CString*, HBITMAP*)>(plugin_, "DoBitmapPreview")(path ? &p : nullptr,
                                                                        bitmap);
}

char PluginTest::exportDrawing(const char* path) {
  CString p(path);
  return exportOf<char(CString&)>(plugin_, "DoExport")(p);
}

std::string PluginTest::scriptProblems() {
  std::string all;
  for (const std::string& p : qvwin::dialogScriptProblems()) all += p + "\n";
  return all;
}

std::vector<std::string> PluginTest::drawings() {
  std::vector<std::string> out;
  // Pictures span several lines; other transcript entries hold no line break.
  for (const std::string& line : qvwin::dialogTranscript())
    if (line.find('\n') != std::string::npos) out.push_back(line);
  return out;
}

std::string PluginTest::fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A missing file is thus distinct from an empty one, which gives "".
  if (!in) return "(none)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}
