/*
 * Loads a real shared library through the Windows-style module calls and checks what happens
 * around it. The library reports each step of its life by calling back into this program, which
 * appends the reports to one list that the tests compare in full, order included. An environment
 * variable tells the library whether its start-up should succeed. The fixture resets both before a
 * test, since they belong to the whole process. Tests that load the library must also release it,
 * or the next load would only raise the count and report nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "win/CString.h"
#include "win/CodePage.h"
#include "win/Module.h"
#include "win/ModuleState.h"
#include "win/Resources.h"

namespace {
std::vector<std::string> events;
const std::string kModule = std::string(QV_BIN_DIR) + "/libqvwin_test_module.so";
}  // namespace

extern "C" __attribute__((visibility("default"))) void qvwin_test_event(const char* event) {
  // The text has to be copied here, because the library passes pointers into temporary strings.
  events.emplace_back(event);
}

namespace {

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    // The library reads this variable while it loads, so a value left over from outside would make
    // the load fail.
    unsetenv("QVWIN_TEST_INIT_RESULT");
  }
  void TearDown() override { unsetenv("QVWIN_TEST_INIT_RESULT"); }
};

TEST_F(ModuleTest, LoadRunsStartUpInOwnStateAndUnloadReversesIt) {
  HMODULE host = GetModuleHandleA(nullptr);
  HMODULE module = LoadLibraryA(kModule.c_str());
  ASSERT_NE(module, nullptr) << qvwin::lastLoadError();
  EXPECT_NE(module, host);
  // The three globals are built in the order of their definition, and InitInstance runs only after
  // the last of them exists.
  EXPECT_EQ(events, (std::vector<std::string>{"construct first", "construct app", "construct last",
                                              "InitInstance in own state"}));
  // After start-up the host's state is current again.
  EXPECT_EQ(AfxGetResourceHandle(), host);
  EXPECT_EQ(AfxGetInstanceHandle(), host);

  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "TestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  // A second load only counts; the first FreeLibrary does not shut the module down.
  ASSERT_EQ(LoadLibraryA(kModule.c_str()), module);
  EXPECT_TRUE(FreeLibrary(module));
  // Still the four events of the first load: neither the second load nor the first release ran any
  // library code.
  EXPECT_EQ(events.size(), 4u);

  events.clear();
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(events, (std::vector<std::string>{"ExitInstance in own state", "destroy last",
                                              "destroy app", "destroy first"}));
  // Two loads were matched by two releases, so the handle is no longer valid.
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(AfxGetResourceHandle(), host);
}

TEST_F(ModuleTest, FalseInitInstanceFailsTheLoad) {
  setenv("QVWIN_TEST_INIT_RESULT", "0", 1);
  EXPECT_EQ(LoadLibraryA(kModule.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // ExitInstance and the destructors run although InitInstance refused, so a failed load leaves
  // nothing of the library behind.
  EXPECT_EQ(events,
            (std::vector<std::string>{"construct first", "construct app", "construct last",
                                      "InitInstance in own state", "ExitInstance in own state",
                                      "destroy last", "destroy app", "destroy first"}));
  // The module can be loaded again once it would start.
  unsetenv("QVWIN_TEST_INIT_RESULT");
  HMODULE module = LoadLibraryA(kModule.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, MissingLibraryFails) {
  EXPECT_EQ(LoadLibraryA((std::string(QV_BIN_DIR) + "/libnot-there.so").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_NE(std::string(qvwin::lastLoadError()), "");
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

// Texts resolve through the current resource handle: the host's, unless switched.
TEST_F(ModuleTest, LoadStringFollowsTheCurrentResourceHandle) {
  HMODULE host = GetModuleHandleA(nullptr);
  HMODULE module = LoadLibraryA(kModule.c_str());
  ASSERT_NE(module, nullptr);
  // String resources come out in the ANSI code page while these literals are UTF-8, so the
  // expected texts are converted first.
  const std::string hostText = qvwin::utf8ToAnsi("主程序的文字");
  const std::string moduleText = qvwin::utf8ToAnsi("模块的文字");

  CString text;
  // Id 5 exists in both tables with different texts and id 6 only in the module's, which shows
  // which table answered.
  ASSERT_TRUE(text.LoadString(5));
  EXPECT_EQ(std::string(text), hostText);
  EXPECT_FALSE(text.LoadString(6));

  AfxSetResourceHandle(module);
  ASSERT_TRUE(text.LoadString(5));
  EXPECT_EQ(std::string(text), moduleText);
  EXPECT_TRUE(text.LoadString(6));
  // The handle is switched back before the module goes away, so that later lookups do not go to an
  // unloaded module.
  AfxSetResourceHandle(host);

  char buffer[64];
  // The returned length leaves out the terminating NUL.
  EXPECT_EQ(LoadStringA(module, 5, buffer, sizeof buffer), static_cast<int>(moduleText.size()));
  EXPECT_EQ(std::string(buffer), moduleText);
  EXPECT_EQ(LoadStringA(module, 6, buffer, 4), 3);  // truncated, NUL-terminated
  EXPECT_EQ(std::string(buffer), "mod");
  EXPECT_EQ(LoadStringA(module, 99, buffer, sizeof buffer), 0);

  EXPECT_TRUE(FreeLibrary(module));
  // A handle of an unloaded module finds nothing (and does not crash).
  EXPECT_EQ(LoadStringA(module, 5, buffer, sizeof buffer), 0);
}

}  // namespace
