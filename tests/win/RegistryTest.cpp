/*
 * Exercises the registry calls on top of a plain settings file. Each test points the registry at a
 * file in a temporary directory of its own process, so no real settings are touched. Values go in
 * through a created key or a file written by hand, and mostly come back through one helper that
 * opens, queries and closes. Setting the registry file again makes the next query read from disk,
 * which separates what was saved from what was only held in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/CodePage.h"
#include "win/Registry.h"

namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("qvwin-registry-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // The directory sub does not exist yet, so storing the first value has to create it.
    file_ = (dir_ / "sub" / "registry.ini").string();
    qvwin::setRegistryFile(file_);
  }
  void TearDown() override {
    qvwin::setRegistryFile("");
    fs::remove_all(dir_);
  }

  // Returns the first error met, from opening or from querying, and leaves out unchanged in that
  // case.
  static LONG query(HKEY root, const char* key, const char* name, std::string& out) {
    HKEY k = nullptr;
    LONG r = RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &k);
    if (r != ERROR_SUCCESS) return r;
    char buffer[1024];
    DWORD size = sizeof buffer, type = 0;
    r = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(k);
    // The stored size counts the NUL: "hello" is kept as 6 bytes and gives a string of 5.
    if (r == ERROR_SUCCESS) out.assign(buffer, size - 1);
    return r;
  }

  fs::path dir_;
  std::string file_;
};

TEST_F(RegistryTest, ValuesSurviveInTheSettingsFile) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vendor\\Product", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Backslashes, quotes and non-ASCII characters all need care when written to the file and read
  // back.
  const std::string value = qvwin::utf8ToAnsi("C:\\程序\\\"x\"");
  ASSERT_EQ(RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  // The directory made for the file is open to its owner alone.
  EXPECT_EQ(fs::status(dir_ / "sub").permissions() & fs::perms::all, fs::perms::owner_all);

  qvwin::setRegistryFile(file_);  // read it back from the file
  std::string out;
  // Key and value names match without regard to case, and a trailing backslash on the key is
  // ignored.
  ASSERT_EQ(query(HKEY_CURRENT_USER, "software\\VENDOR\\product\\", "PATH", out), ERROR_SUCCESS);
  EXPECT_EQ(out, value);
  EXPECT_EQ(query(HKEY_CURRENT_USER, "Software\\Vendor", "Path", out),
            ERROR_FILE_NOT_FOUND);  // key, no value
  EXPECT_EQ(query(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Product", "Path", out),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ReadsAHandWrittenFile) {
  fs::create_directories(dir_ / "sub");
  // Mixed line ends, a comment, a broken line and an unknown root must not cost the good entries.
  // The path ends in an escaped backslash just before the closing quote, which must not be taken
  // for an escaped quote.
  std::ofstream(file_) << "; settings\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
                          "Paths\\acad.exe]\r\n"
                          "\"Path\"=\"C:\\\\Program Files\\\\CAD\\\\\"\r\n"
                          "@=\"default\"\n"
                          "this line is broken\n"
                          "[HKEY_NOWHERE\\x]\n"
                          "\"a\"=\"b\"\n";
  qvwin::setRegistryFile(file_);
  std::string out;
  ASSERT_EQ(query(HKEY_LOCAL_MACHINE,
                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\acad.exe", "Path", out),
            ERROR_SUCCESS);
  EXPECT_EQ(out, "C:\\Program Files\\CAD\\");
  // A null value name asks for the key's default value, written as @ in the file.
  ASSERT_EQ(
      query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\acad.exe",
            nullptr, out),
      ERROR_SUCCESS);
  EXPECT_EQ(out, "default");
}

TEST_F(RegistryTest, QueryReportsSizesAndAccess) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "V", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6),
            ERROR_SUCCESS);
  DWORD size = 0;
  // Without a buffer the call only reports the size needed, here five letters and the NUL.
  EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  char small[3];
  // The size goes in as the room available and comes back as the room needed, so it is set anew
  // before each query.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(RegSetValueExA(key, "N", 0, 4 /* a number */, reinterpret_cast<const BYTE*>("1234"), 4),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);

  // Access is fixed when a key is opened: this handle may query, so setting a value through it is
  // refused.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
            ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_QUERY_VALUE, &key),
            ERROR_FILE_NOT_FOUND);
  // The variable still held the closed handle, so a failed open must have cleared it.
  EXPECT_EQ(key, nullptr);
}

}  // namespace
