// The plug-in loaded as the host loads it, its exports, and a fresh current folder (where
// the mask file lives) for each test, with the host's options at their start-up values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win/CString.h"
#include "win/WinTypes.h"

class PluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static char importOptions(const char* path);
  static char exportOptions(const char* path);
  static char preview(const char* path, HBITMAP* bitmap);
  static char exportDrawing(const char* path);

  // Problems of the dialog script, one a line.
  static std::string scriptProblems();
  // The drawings of the script's "show" commands, in order.
  static std::vector<std::string> drawings();
  static std::string fileBytes(const std::string& name);

  static std::string corpus(const std::string& name) {
    return std::string(QV_CORPUS_DIR) + "/" + name;
  }

  std::filesystem::path old_, dir_;

 private:
  static HMODULE plugin_;
};
