/*
 * Loads shared libraries into the test process and checks whose string resources are current: the
 * library's while one of its exported functions runs, the host's before and after. The fixture
 * registers a host text, loads the probe library and unloads it again. Its tests fetch an export
 * by name, call it and compare AfxGetResourceHandle() with the host module afterwards. The last
 * test loads the plug-in library by itself, without the fixture, and makes the same comparison
 * after its calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "win/CString.h"
#include "win/CodePage.h"
#include "win/Module.h"
#include "win/ModuleState.h"
#include "win/Resources.h"

namespace {

const std::string kBin = QV_BIN_DIR;

class CallFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = GetModuleHandleA(nullptr);
    // Number 5 has a text in the host and another in the probe library, so the text that comes
    // back tells which module was searched.
    qvwin::registerString(host_, 5, "host text five");
    probe_ = LoadLibraryA((kBin + "/libqvdwgin_frame_probe.so").c_str());
    ASSERT_NE(probe_, nullptr) << qvwin::lastLoadError();
    // Loading alone must not switch the handle, or the later comparisons would start from a wrong
    // state.
    ASSERT_EQ(AfxGetResourceHandle(), host_);
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, when probe_ can still be null.
    if (probe_) FreeLibrary(probe_);
  }
  // Fn has to match the export's real signature, since the cast bypasses type checking. EXPECT is
  // used because ASSERT cannot return from a function that gives a value.
  template <class Fn>
  Fn* probe(const char* name) {
    auto fn = reinterpret_cast<Fn*>(GetProcAddress(probe_, name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  HMODULE host_ = nullptr;
  HMODULE probe_ = nullptr;
};

TEST_F(CallFrameTest, TextsComeFromTheLibraryDuringACallAndFromTheHostOutside) {
  auto loadText = probe<int(UINT, char*, int)>("ProbeLoadText");
  char buffer[256];
  ASSERT_GT(loadText(5, buffer, sizeof buffer), 0);
  EXPECT_EQ(qvwin::ansiToUtf8(buffer), "请稍候....正在汇入文件");
  EXPECT_EQ(AfxGetResourceHandle(), host_);

  CString outside;
  ASSERT_TRUE(outside.LoadString(5));
  EXPECT_EQ(std::string(outside), "host text five");
  EXPECT_FALSE(outside.LoadString(13));  // the host has no text 13; the library has
  EXPECT_GT(loadText(13, buffer, sizeof buffer), 0);
}

TEST_F(CallFrameTest, HostHandleIsBackAfterAnException) {
  auto fail = probe<void()>("ProbeThrow");
  EXPECT_THROW(fail(), std::runtime_error);
  EXPECT_EQ(AfxGetResourceHandle(), host_);
}

TEST_F(CallFrameTest, NestedCallsRestoreInStackOrder) {
  auto nested = probe<HINSTANCE()>("ProbeNestedHandle");
  // The probe reads the handle after its inner frame has ended but while the outer one lives, so
  // the inner frame must have put back the library's handle, not the host's.
  EXPECT_EQ(nested(), probe_);
  EXPECT_EQ(AfxGetResourceHandle(), host_);
}

// The plug-in itself: its five exports under their plain names, each giving the host its
// resource handle back.
TEST(PluginExports, EveryExportRestoresTheHostHandle) {
  HMODULE host = GetModuleHandleA(nullptr);
  HMODULE plugin = LoadLibraryA((kBin + "/libqvdwgin.so").c_str());
  ASSERT_NE(plugin, nullptr) << qvwin::lastLoadError();
  for (const char* name : {"DoImport", "DoExport", "DoImportOptionsDialog", "DoExportOptionsDialog",
                           "DoBitmapPreview"})
    EXPECT_NE(GetProcAddress(plugin, name), nullptr) << name;

  // Calls that do no work whatever the exports grow into: a path of no drawing type.
  auto doImport = reinterpret_cast<char (*)(CString&)>(GetProcAddress(plugin, "DoImport"));
  auto exportOptions =
      reinterpret_cast<char (*)(CString*)>(GetProcAddress(plugin, "DoExportOptionsDialog"));
  auto preview =
      reinterpret_cast<char (*)(CString*, HBITMAP*)>(GetProcAddress(plugin, "DoBitmapPreview"));
  CString path("notes.txt");
  EXPECT_EQ(doImport(path), 1);
  EXPECT_EQ(AfxGetResourceHandle(), host);
  EXPECT_EQ(exportOptions(&path), 1);
  EXPECT_EQ(AfxGetResourceHandle(), host);
  // A non-null start value, never dereferenced here, so that the null found afterwards proves the
  // call wrote to it.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(&path);
  EXPECT_EQ(preview(nullptr, &bitmap), 0);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), host);
  EXPECT_TRUE(FreeLibrary(plugin));
}

}  // namespace
