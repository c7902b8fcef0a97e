/*
 * Runs the plug-in's import options (500), release (501) and type mask (502) dialogs from text
 * scripts and checks what they leave behind. A test sets the conv globals and, where needed,
 * DWG.MSK, hands over a script, and then calls the export through the fixture, since the dialog
 * reads its starting state and its commands during that call. Afterwards it looks at the return
 * value, the script's problems, the globals and the bytes of the mask file. The template test
 * opens no dialog and reads the resources of the loaded module instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "PluginFixture.h"
#include "export/ExportRelease.h"
#include "host/Globals.h"
#include "host/Session.h"
#include "win/DialogDriver.h"
#include "win/MessageBox.h"
#include "win/Module.h"

namespace {

// Adds to the plug-in fixture a way to put a mask file in place and a snapshot of the import
// globals.
class OptionsDialogs : public PluginTest {
 protected:
  // The relative name lands in the test's own folder, which SetUp has made current. Binary mode
  // keeps bytes such as 0D 0A as given.
  static void writeMask(const std::string& bytes) {
    std::ofstream("DWG.MSK", std::ios::binary) << bytes;
  }
  // The defaulted comparison covers all seven values, so one EXPECT_EQ shows that a dialog changed
  // nothing else.
  struct ImportGlobals {
    int blankPS, breakDF, edges, solids, stitching, repair, level;
    bool operator==(const ImportGlobals&) const = default;
  };
  // The values are matched to the fields by position, and they must stay in the same order: a swap
  // would still compile.
  static ImportGlobals importGlobals() {
    return {
        convDWGBlankPS,   convDWGBreakDF, convGetEdges, convGetSolids, convGetSolidsViaStitching,
        convRepairSolids, convBadSurfLev};
  }
};

// Every control, caption and size of the three templates, as the user reads them.
TEST_F(OptionsDialogs, TemplatesHoldTheirTexts) {
  // The suite has already loaded the library, so this just looks up its handle and there is
  // nothing to free.
  HMODULE plugin = GetModuleHandleA((std::string(QV_BIN_DIR) + "/libqvdwgin.so").c_str());
  ASSERT_NE(plugin, nullptr);
  struct Want {
    UINT dialog;
    const char* caption;
    short cx, cy;
    std::map<UINT, std::string> texts;  // by control id; group boxes without id left out
  } want[] = {
      {500,
       "DWG/DXF 读取参数",
       298,
       143,
       {{1045, "汇入实体"},
        {1043, "实体"},
        {1044, "修剪曲面"},
        {1025, "边界曲线"},
        {1004, "隐藏\"图纸空间\"的图素"},
        {1046, "汇入时尝试修复实体"},
        {1049, "使用曲面缝补功能来汇入实体"},
        {1048, "无法修剪的曲面放置的图层:"},
        {1047, ""},
        {1005, "扫描文件(&S)"},
        {1006, "限定图系(&M)"},
        {1, "|确定(&O)"},
        {2, "|取消(&C)"},
        {9, "|帮助(&H)"}}},
      {501,
       "DWG/DXF 写出参数",
       208,
       79,
       {{1037, "汇出 AutoCAD 版本"},
        {1036, ""},
        {1, "|确定(&O)"},
        {2, "|取消(&C)"},
        {9, "|帮助(&H)"}}},
      {502,
       "DWG / DXF 转换的限定",
       331,
       218,
       {{1023, "直线"},
        {1026, "点"},
        {1012, "圆形"},
        {1029, "Polyline"},
        {1036, "曲线"},
        {1037, "文本"},
        {1010, "圆弧"},
        {1011, "立方体"},
        {1034, "实体"},
        {1020, "椭圆形"},
        {1030, "Polyline 3D"},
        {1022, "引导线"},
        {1024, "MText"},
        {1025, "复合线"},
        {1013, "尺寸: 排列"},
        {1014, "尺寸:两线夹角"},
        {1015, "尺寸: 三点夹角"},
        {1016, "尺寸:直径"},
        {1017, "尺寸:纵座标"},
        {1018, "尺寸:半径"},
        {1019, "尺寸:旋转"},
        {1035, "3D实体"},
        {1021, "面"},
        {1027, "Polyface Mesh"},
        {1031, "区域"},
        {1038, "Trace"},
        {1032, "Ray"},
        {1033, "形式"},
        {1039, "XLine"},
        {1028, "Polygon Mesh"},
        {1042, "将尺寸标注打断成图形"},
        {1040, "全开(&N)"},
        {1041, "全关(&F)"},
        {1, "|确定(&O)"},
        {2, "|取消(&C)"},
        {9, "|帮助(&H)"}}},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.dialog);
    DialogTemplate t;
    ASSERT_TRUE(qvwin::findDialogTemplate(plugin, w.dialog, t));
    EXPECT_EQ(t.caption, w.caption);
    EXPECT_EQ(t.cx, w.cx);
    EXPECT_EQ(t.cy, w.cy);
    // Whole maps are compared, so a control that is missing, added or renumbered fails as well as
    // a changed text.
    std::map<UINT, std::string> texts;
    std::vector<std::string> groups;
    for (const ControlTemplate& c : t.controls) {
      // Controls without an id of their own share 0xFFFF and would overwrite one another in the
      // map. They go to a list in template order, which is checked for dialog 502.
      if (c.id == 0xFFFF)
        groups.push_back(c.text);
      else
        texts[c.id] = c.text;
    }
    EXPECT_EQ(texts, w.texts);
    if (w.dialog == 502) {
      EXPECT_EQ(groups, (std::vector<std::string>{"DWG  / DXF 图素类型", "", ""}));
    }
  }
}

TEST_F(OptionsDialogs, OkWritesTheOptionsBackCancelWritesNothing) {
  // Cancel must bring back exactly these values, whatever was clicked before it.
  const ImportGlobals before = importGlobals();
  // The same clicks are run twice, ended once by cancel and once by ok, so the ending alone
  // explains the different results. The script also pins how ticking 1049 disables 1046.
  const char* changes =
      "dialog 500\n"
      "expect 1043 checked\n"
      "expect 1047 disabled\n"
      "expect 1048 disabled\n"
      "expect 1046 enabled\n"
      "expect 1049 enabled\n"
      "expect 1025 checked\n"
      "expect 1004 unchecked\n"
      "expect 1047 text 1\n"
      "click 1004\n"
      "click 1025\n"
      "click 1049\n"
      "expect 1046 disabled\n"
      "expect 1049 enabled\n";
  qvwin::setDialogScript(std::string(changes) + "cancel\n");
  EXPECT_EQ(importOptions(nullptr), 0);
  EXPECT_EQ(scriptProblems(), "");
  EXPECT_EQ(importGlobals(), before);
  EXPECT_EQ(fileBytes("DWG.MSK"), "(none)");

  qvwin::setDialogScript(std::string(changes) + "ok\n");
  EXPECT_EQ(importOptions(nullptr), 1);
  EXPECT_EQ(scriptProblems(), "");
  // Ticking 1004 gives blankPS 1, unticking 1025 gives edges 0 and ticking 1049 gives stitching 1.
  // Solids, repair and level keep the values they had when the dialog opened.
  EXPECT_EQ(importGlobals(), (ImportGlobals{1, 0, 0, 1, 1, 0, 1}));
  EXPECT_EQ(fileBytes("DWG.MSK"), std::string(5, '\xFF'));  // no file: every type on

  // Nobody at a terminal and no script: Cancel.
  qvwin::clearDialogScript();
  // This setting outlives the call; SetUp puts it back to Automatic for the next test.
  qvwin::setDialogInput(qvwin::DialogInput::Nobody);
  EXPECT_EQ(importOptions(nullptr), 0);
}

TEST_F(OptionsDialogs, SolidsTheHostCannotImport) {
  // With no solids import in the host, the dialog opens on 1044 instead of 1043, and the fields
  // for the layer become usable while both solid options are disabled.
  host_set_solids_import_ok(0);
  qvwin::setDialogScript(
      "expect 1044 checked\n"
      "expect 1043 disabled\n"
      "expect 1048 enabled\n"
      "expect 1047 enabled\n"
      "expect 1046 disabled\n"
      "expect 1049 disabled\n"
      "click 1043\n"  // disabled: nothing happens
      "ok\n");
  EXPECT_EQ(importOptions(nullptr), 1);
  // The click is the seventh line of the script. It is recorded as a problem and the script goes
  // on, so the ok after it still closes the dialog with 1.
  EXPECT_EQ(scriptProblems(), "script line 7: control 1043 is disabled\n");
  EXPECT_EQ(convGetSolids, 0);
}

TEST_F(OptionsDialogs, RepairAndStitchingExcludeEachOther) {
  // Starting without solids but with repair on shows that a disabled box keeps its tick: 1046 is
  // found checked as soon as 1043 is clicked.
  convGetSolids = 0;
  convRepairSolids = 1;
  qvwin::setDialogScript(
      "expect 1046 disabled\n"
      "expect 1049 disabled\n"
      "click 1043\n"
      "expect 1046 enabled\n"  // both enabled whatever their values
      "expect 1049 enabled\n"
      "expect 1047 disabled\n"
      "expect 1046 checked\n"
      "click 1049\n"  // stitching wins: repair cleared and disabled
      "expect 1046 unchecked\n"
      "expect 1046 disabled\n"
      "expect 1049 checked\n"
      "expect 1049 enabled\n"
      "click 1049\n"
      "expect 1046 enabled\n"
      "click 1046\n"
      "expect 1049 disabled\n"
      "click 1044\n"
      "expect 1046 disabled\n"
      "expect 1049 disabled\n"
      "expect 1047 enabled\n"
      "click 1043\n"
      "ok\n");
  EXPECT_EQ(importOptions(nullptr), 1);
  EXPECT_EQ(scriptProblems(), "");
  EXPECT_EQ(convGetSolids, 1);
  // Repair was ticked again after stitching had been cleared, then disabled by 1044 and enabled by
  // 1043. Its value survives that detour.
  EXPECT_EQ(convRepairSolids, 1);
  EXPECT_EQ(convGetSolidsViaStitching, 0);
}

// A level out of range is reported once, when OK is pressed, and keeps the dialog open;
// leaving the edit or clicking elsewhere brings up nothing.
TEST_F(OptionsDialogs, LevelOutOfRangeKeepsTheDialogOpen) {
  // The level edit 1047 is enabled only while solids are off, so this must be set before the
  // script can type into it.
  convGetSolids = 0;
  qvwin::setDialogScript(
      "set 1047 -1\n"
      "focus 1025\n"
      "click 1004\n"
      "expect 1004 checked\n"
      "ok\n"
      "dialog 500\n"
      "expect 1047 focused\n"
      "expect 1047 text -1\n"
      "set 1047 7\n"
      "ok\n");
  EXPECT_EQ(importOptions(nullptr), 1);
  EXPECT_EQ(scriptProblems(), "");
  auto boxes = qvwin::messageBoxes();
  // Leaving the edit and clicking 1004 with -1 in it add no box; the one box comes from ok.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please enter an integer between 0 and 2147483647.");
  EXPECT_EQ(convBadSurfLev, 7);
  // The tick on 1004 was set before the refused ok and is still there when the second one
  // succeeds.
  EXPECT_EQ(convDWGBlankPS, 1);

  // Cleared so that the next count covers the second run alone.
  qvwin::clearMessageBoxes();
  // Enter acts as OK here and text that is no number gets its own message. The cancel after it
  // leaves the 7 stored by the first run.
  qvwin::setDialogScript("set 1047 abc\nenter\ncancel\n");
  EXPECT_EQ(importOptions(nullptr), 0);
  ASSERT_EQ(qvwin::messageBoxes().size(), 1u);
  EXPECT_EQ(qvwin::messageBoxes()[0].text, "Please enter an integer.");
  EXPECT_EQ(convBadSurfLev, 7);
}

TEST_F(OptionsDialogs, MaskDialogKeepsTheTypesItHasNoBoxFor) {
  // The first two cases show which bits have a usable box: FE FF FF 4A 00. Switching them off in
  // FF FF FF FF FF leaves 01 00 00 B5 FF, as FF without 4A is B5; switching them on from zeros
  // gives the bits themselves. The remaining bits keep their old value both times.
  struct Case {
    const char* name;
    std::string before;  // DWG.MSK before; "(none)" for no file
    const char* script;
    std::string after;
    int breakDF;
  } cases[] = {
      {"all off", "(none)",
       "click 1006\ndialog 502\nexpect 1023 checked\nexpect 1032 disabled\nexpect 1028 disabled\n"
       "click 1041\nexpect 1023 unchecked\nexpect 1042 unchecked\nclick 1042\nok\n"
       "dialog 500\nok\n",
       std::string("\x01\x00\x00\xB5\xFF", 5), 1},
      {"all on", std::string(5, '\0'),
       "click 1006\nexpect 1038 unchecked\nclick 1040\nexpect 1038 checked\n"
       "expect 1033 unchecked\nok\nok\n",
       std::string("\xFE\xFF\xFF\x4A\x00", 5), 0},
      // The file's bytes come back as they were, line feeds stored as CR LF included.
      {"round trip", std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6),
       "click 1006\nexpect 1023 checked\nexpect 1026 unchecked\nexpect 1012 checked\n"
       "expect 1037 unchecked\nexpect 1011 checked\nexpect 1034 unchecked\nok\nok\n",
       std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6), 0},
      {"options cancelled", std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6),
       "click 1006\nclick 1041\nclick 1042\nok\ncancel\n",
       std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6), 0},
      {"mask cancelled", std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6),
       "click 1006\nclick 1041\nclick 1042\ncancel\nok\n",
       std::string("\x0D\x0A\x55\xAA\x0F\xF0", 6), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the file of the case before must go; otherwise "(none)" would
    // not mean an absent file.
    std::filesystem::remove("DWG.MSK");
    if (c.before != "(none)") writeMask(c.before);
    // Reset for each case, so a 1 at the end comes from the click on 1042. It is stored only if
    // both dialogs end with ok: cancelling either one leaves 0.
    convDWGBreakDF = 0;
    qvwin::clearDialogTranscript();
    qvwin::setDialogScript(c.script);
    importOptions(nullptr);
    EXPECT_EQ(scriptProblems(), "");
    // A command left over would mean that a dialog closed earlier than the script expected.
    EXPECT_EQ(qvwin::dialogScriptLeft(), 0u);
    EXPECT_EQ(fileBytes("DWG.MSK"), c.after);
    EXPECT_EQ(convDWGBreakDF, c.breakDF);
  }
}

TEST_F(OptionsDialogs, ScanShowsTheCountsOfTheDrawing) {
  qvwin::setDialogScript("click 1005\ncancel\n");
  const std::string drawing = corpus("2000/Line.dwg");
  // The scan shows its report at the click, so cancelling the dialog afterwards does not take it
  // back.
  EXPECT_EQ(importOptions(drawing.c_str()), 0);
  ASSERT_EQ(host_listed_files().size(), 1u);
  // The report is written in the host's ANSI code page and must be converted before it is compared
  // with UTF-8 literals.
  std::string report = host_ansi_to_utf8(fileBytes(host_listed_files()[0]).c_str());
  EXPECT_NE(report.find(drawing), std::string::npos) << report;
  EXPECT_NE(report.find("图素: Line              数量:     1"), std::string::npos) << report;

  // No drawing named: nothing to scan, nothing shown.
  host_clear_listed_files();
  // Ending with ok shows that a scan without a drawing does not stop the dialog from working.
  qvwin::setDialogScript("click 1005\nok\n");
  EXPECT_EQ(importOptions(""), 1);
  EXPECT_TRUE(host_listed_files().empty());
}

TEST_F(OptionsDialogs, ReleaseDialogStoresThePositionTheExportWrites) {
  // Positions count from 0 in a list of six, so 3 selects R14 and the later choice of 2 selects
  // 2000-2002.
  convDWGOutputVersion = 3;
  qvwin::setDialogScript(
      "dialog 501\n"
      "expect 1036 count 6\n"
      "expect 1036 selection 3\n"
      "expect 1036 text R14\n"
      "select 1036 2\n"
      "enter\n"  // Enter with the focus in the list: the dialog stays
      "dialog 501\n"
      "expect 1036 text 2000-2002\n"
      "ok\n");
  EXPECT_EQ(exportOptions("part.DWG"), 1);
  EXPECT_EQ(scriptProblems(), "");
  EXPECT_EQ(convDWGOutputVersion, 2);
  // The stored value is a list position, not a release; these two calls turn it into one, here 2
  // into vAC15.
  EXPECT_EQ(ExportReleaseCode(OutputVersionIndex(convDWGOutputVersion)), OdDb::vAC15);

  // Outside the list: nothing selected, and OK stores -1, which the export writes as 2004.
  convDWGOutputVersion = 9;
  qvwin::setDialogScript("expect 1036 selection -1\nok\n");
  EXPECT_EQ(exportOptions("part.dxf"), 1);
  EXPECT_EQ(convDWGOutputVersion, -1);
  EXPECT_EQ(ExportReleaseCode(OutputVersionIndex(convDWGOutputVersion)), OdDb::vAC18);

  // Position 5 is selected but cancelled, so the -1 from the run before stays.
  qvwin::setDialogScript("select 1036 5\ncancel\n");
  EXPECT_EQ(exportOptions("part.dwg"), 0);
  EXPECT_EQ(convDWGOutputVersion, -1);

  // No dialog for other targets.
  qvwin::clearDialogTranscript();
  // The script is ready in case a dialog opens. An empty transcript shows that none did, and the
  // return value is still 1, the same as for ok.
  qvwin::setDialogScript("ok\n");
  EXPECT_EQ(exportOptions("part.dwf"), 1);
  EXPECT_EQ(exportOptions(nullptr), 1);
  EXPECT_TRUE(qvwin::dialogTranscript().empty());
  EXPECT_EQ(convDWGOutputVersion, -1);
}

// The position chosen in the dialog is the release the export writes.
TEST_F(OptionsDialogs, ChosenReleaseReachesTheExport) {
  // The order of the cases matters: the stored position carries over from one to the next, and the
  // final cancel expects the 5 chosen just before it.
  struct Case {
    const char* script;
    const char* release;  // $ACADVER of the file written
  } cases[] = {
      {"select 1036 0\nok\n", "AC1021"},
      {"select 1036 1\nok\n", "AC1018"},
      {"select 1036 2\nok\n", "AC1015"},
      {"select 1036 3\nok\n", "AC1014"},
      {"select 1036 4\nok\n", "AC1012"},
      {"select 1036 5\nok\n", "AC1009"},
      {"cancel\n", "AC1009"},  // the last choice stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A DXF target lets the release be read as plain text from the file's header.
    const std::string target = (dir_ / "part.dxf").string();
    qvwin::setDialogScript(c.script);
    exportOptions(target.c_str());
    ASSERT_EQ(exportDrawing(target.c_str()), 1);
    std::string bytes = fileBytes(target);
    size_t at = bytes.find("$ACADVER");
    ASSERT_NE(at, std::string::npos);
    // The value follows the variable's name after a short group code line, so the next 30 bytes
    // are enough and a release code elsewhere in the file cannot match.
    EXPECT_EQ(bytes.substr(at, 30).find(c.release) != std::string::npos, true)
        << bytes.substr(at, 30);
  }
}

TEST_F(OptionsDialogs, DrawingShowsTheTextsAndState) {
  // The second show runs while 502 is open on top of 500, so two cancels are needed to close both.
  qvwin::setDialogScript("show\nclick 1006\nshow\ncancel\ncancel\n");
  importOptions(nullptr);
  std::vector<std::string> pictures = drawings();
  ASSERT_EQ(pictures.size(), 2u);
  // Fragments are searched instead of whole pictures, so spacing between controls is not pinned.
  for (const char* part : {"DWG/DXF 读取参数", "汇入实体", "(*) 实体", "[x] 边界曲线",
                           "[ ] 隐藏\"图纸空间\"的图素", ":1_", "[ 确定(O) ]", "[ 扫描文件(S) ]"})
    EXPECT_NE(pictures[0].find(part), std::string::npos) << part << "\n" << pictures[0];
  // Ray is control 1032, which is disabled in this dialog, and is drawn with colons in place of
  // brackets.
  for (const char* part : {"DWG / DXF 转换的限定", "DWG  / DXF 图素类型", "[x] 尺寸: 三点夹角",
                           ": : Ray", "[ ] 将尺寸标注打断成图形", "[ 全开(N) ]"})
    EXPECT_NE(pictures[1].find(part), std::string::npos) << part << "\n" << pictures[1];
}

}  // namespace
