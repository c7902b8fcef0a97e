/*
 * Checks the bytes of the report that WriteScanReport builds from the counts in ent_type_table:
 * two head lines, then a row for each counted type. The fixture makes the probe library the source
 * of resource texts and zeroes the counts; a test then sets counts, writes the report and compares
 * the whole file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "plugin/ImportState.h"
#include "win/CodePage.h"
#include "win/Module.h"
#include "win/ModuleState.h"

namespace {

class ScanReport : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // The report is written during a call of the library: its texts are current.
    library_ = LoadLibraryA(QV_BIN_DIR "/libqvdwgin_frame_probe.so");
    ASSERT_NE(library_, nullptr);
    host_ = AfxGetResourceHandle();
    AfxSetResourceHandle(library_);
    // The table is global, so counts left by an earlier test would add rows.
    for (auto& row : ent_type_table) row.count = 0;
  }
  void TearDown() override {
    // The handle goes back before the library is unloaded, so that it never refers to a module
    // that is gone.
    AfxSetResourceHandle(host_);
    FreeLibrary(library_);
    InTempDir::TearDown();
  }
  std::string report(const char* drawing) {
    WriteScanReport(drawing, path("part.doc").c_str());
    std::ifstream in(path("part.doc"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  HMODULE library_ = nullptr;
  HINSTANCE host_ = nullptr;
};

TEST_F(ScanReport, RowsInTableOrderWithCrLfInTheAnsiCodePage) {
  // Arc is set before Line, yet row 1 must come before row 7 in the file.
  ent_type_table[7].count = 3;   // Arc
  ent_type_table[1].count = 12;  // Line
  const std::string drawing = qvwin::utf8ToAnsi("C:\\图纸\\part.dwg");
  // A count ends in the sixth column after its colon: four blanks before 12, five before 3.
  std::string expected = qvwin::utf8ToAnsi(
      " 转换的文件:  C:\\图纸\\part.dwg \r\n"
      "\r\n 读取并存至Quorvan的图素与区块:"
      "\r\n图素: Line              数量:    12 "
      "\r\n图素: Arc               数量:     3 ");
  EXPECT_EQ(report(drawing.c_str()), expected);
}

TEST_F(ScanReport, NothingCountedGivesTheTwoHeadLines) {
  // Rows bring their own leading CR LF, so without rows the file ends right after the second head
  // line.
  EXPECT_EQ(report("a.dxf"),
            qvwin::utf8ToAnsi(" 转换的文件:  a.dxf \r\n\r\n 读取并存至Quorvan的图素与区块:"));
}

TEST_F(ScanReport, UnwritablePathWritesNothing) {
  WriteScanReport("a.dxf", path("no-such-folder/part.doc").c_str());
  WriteScanReport("a.dxf", "");
  WriteScanReport("a.dxf", nullptr);
  EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
}

}  // namespace
