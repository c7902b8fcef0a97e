/*
 * Checks that loadQVImportExport opens a library lying directly in the folder given to
 * host_set_plugin_dir, and returns null for an unknown name, an empty or null one, and names that
 * carry a path.
 */
#include <gtest/gtest.h>

#include "host/Plugins.h"
#include "win/Module.h"

namespace {

TEST(SiblingPlugins, LoadedByNameFromThePluginFolderOnly) {
  host_set_plugin_dir(QV_BIN_DIR);
  // The test plug-in libqvhost_test_plugin.so stands in for a sibling converter.
  HINSTANCE h = loadQVImportExport("QVHOST_TEST_PLUGIN.DLL");
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GetProcAddress(h, "DoImport"), nullptr);
  FreeLibrary(h);

  for (const char* name : {"QVINVENTOR.DLL", "", "../bin/libqvhost_test_plugin.so",
                           "sub\\libqvhost_test_plugin.so", ".."})
    EXPECT_EQ(loadQVImportExport(name), nullptr) << name;
  EXPECT_EQ(loadQVImportExport(nullptr), nullptr);
  // The folder outlives this test, so it is emptied again for later ones.
  host_set_plugin_dir("");
}

} // namespace
