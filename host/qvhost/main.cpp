// qvhost: the host program. Loads the plug-in and calls its exports in the order the
// command line gives, in one process, like a user session.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/qvhost/DatabaseLoad.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/Globals.h"
#include "host/qvhost/PluginLink.h"
#include "host/qvhost/PngFile.h"
#include "win/DialogDriver.h"
#include "win/Gdi.h"
#include "win/MessageBox.h"

namespace {

// Exit codes.
constexpr int kUsage = 1;
// Also the status when the plug-in put up an error box during an import, and when a JSON file
// opens but does not load.
constexpr int kUnreadable = 2;
// Covers more than loading: each call through PluginLink that returns false ends with this status
// too.
constexpr int kNoPlugin = 3;
constexpr int kUnwritable = 4;
constexpr int kNoPicture = 5;

// Goes to standard output with status 0 for --help, and to standard error with kUsage when the
// line holds no command.
const char* kHelp =
    "usage: qvhost [--plugin PATH] COMMAND [COMMAND ...]\n"
    "\n"
    "Plays the host: loads the plug-in (libqvdwgin.so next to qvhost unless --plugin\n"
    "names another) and runs the commands in order in one session.\n"
    "\n"
    "commands:\n"
    "  import FILE [--json OUT] [--svg OUT] [--layout N]\n"
    "      imports a drawing (DoImport), prints a summary of the host database;\n"
    "      --json writes the host database as JSON, --svg a picture of its top view;\n"
    "      --layout answers the DWF layout picker with row N (from 0)\n"
    "  load FILE.json [--json OUT] [--svg OUT]\n"
    "      fills the host database from JSON in the form --json writes\n"
    "  export FILE [--release R12|R13|R14|2000|2004|2007]\n"
    "      writes the host database to a DWG or DXF file (DoExport) in the release given\n"
    "      (the host's release option, else its current setting)\n"
    "  options import [FILE]\n"
    "      the import options dialog (DoImportOptionsDialog; FILE is what its scan reads)\n"
    "  options export [FILE]\n"
    "      the export release dialog (DoExportOptionsDialog; FILE: the target, drawing.dwg\n"
    "      unless given)\n"
    "  preview FILE --out PICTURE.png\n"
    "      the thumbnail of a DWG as the file dialog gets it (DoBitmapPreview), as PNG\n"
    "  --script FILE\n"
    "      the answers of the dialogs to come, one command a line (win/README.md);\n"
    "      without it a dialog is worked at the terminal, or cancelled when there is none\n"
    "  --help\n"
    "      shows this text\n"
    "\n"
    "exit status: 0 done, 1 bad command line, 2 a drawing cannot be read,\n"
    "3 the plug-in cannot be loaded, 4 an output file cannot be written (or an export\n"
    "wrote no file),\n"
    "5 the drawing has no thumbnail the preview can show\n";

// One command with the options that followed it, filled by main's parser before anything runs. The
// parser initialises the six strings by position, so a new member belongs after them; layout then
// keeps its default.
struct Command {
  std::string name;
  std::string file;
  std::string json;
  std::string svg;
  std::string out; // preview picture
  std::string release;
  int layout = -1;  // the picker's row to choose; -1: the picker asks as usual
};

// Positions of the host's export release list, as the release dialog stores them.
int release_position(const std::string& name) {
  // The index is the value stored in convDWGOutputVersion, so the order is fixed: "2007" gives 0,
  // "r14" gives 3, "R12" gives 5. Case does not matter.
  static const char* const names[] = {"2007", "2004", "2000", "R14", "R13", "R12"};
  for (int i = 0; i < 6; ++i)
    if (strcasecmp(name.c_str(), names[i]) == 0) return i;
  // The parser refuses a name that ends here, so run_export looks up only names that are in the
  // list.
  return -1;
}

// Hands the code back so that a caller can report and leave in one return statement.
int fail(int code, const std::string& why) {
  std::cerr << "qvhost: " << why << "\n";
  return code;
}

// A message box's text on one line, in UTF-8.
std::string one_line(const std::string& ansi) {
  // Converting first keeps the loop simple: in UTF-8 the bytes of a multi-byte character are all
  // 0x80 or above, so blanking control bytes cannot split one. The cast to unsigned matters where
  // char is signed, since such bytes would otherwise compare as negative and be blanked.
  std::string text = host_ansi_to_utf8(ansi.c_str());
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
      ch = ' ';  // a damaged file's bytes too
  return text;
}

// Fills why only when it returns false.
bool readable(const std::string& path, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char c;
  f.read(&c, 1); // a folder opens but does not read
  // An empty file sets both eof and fail, so it passes here and is left to the code that reads it.
  if (f.bad() || (f.fail() && !f.eof())) {
    why = "cannot read " + path;
    return false;
  }
  return true;
}

int report(const Command& c);

// Success is judged by the message boxes the plug-in raised; the result byte is not looked at. The
// drawing is checked before the plug-in is loaded, so a missing file gives status 2 even when the
// plug-in is missing as well.
int run_import(qvhost::PluginLink& plugin, const std::string& pluginPath, const Command& c) {
  std::string why;
  if (!readable(c.file, why)) return fail(kUnreadable, why);
  if (!plugin.load(pluginPath, why)) return fail(kNoPlugin, why);
  std::cerr << "qvhost: importing " << c.file << "\n";
  char result = 0;
  // Without this, an error box left by an earlier command in the session would make this import
  // fail.
  qvwin::clearMessageBoxes();
  // The picker's answer is installed as a dialog script of its own, which would clash with answers
  // still waiting from --script. A script already used up is no obstacle.
  if (c.layout >= 0 && qvwin::dialogScriptLeft() > 0)
    return fail(kUsage, "--layout and --script do not mix: answer the picker in the script");
  if (c.layout >= 0) {
    // A double click on the row ends the picker with it; a row the picker does not have
    // is a problem of the script, and the picker is cancelled.
    qvwin::clearDialogTranscript();
    // For --layout 2 the second line reads "dblclick 2215 2".
    qvwin::setDialogScript("dialog 902\ndblclick 2215 " + std::to_string(c.layout) + "\n");
  }
  if (!plugin.doImport(c.file, result, why)) return fail(kNoPlugin, why);
  if (c.layout >= 0) {
    // The problems are copied out before the script is cleared. Clearing keeps an answer the
    // import did not use from reaching a later command's dialog.
    const std::vector<std::string> problems = qvwin::dialogScriptProblems();
    qvwin::clearDialogScript();
    if (!problems.empty()) return fail(kUsage, "--layout " + std::to_string(c.layout) + ": " + problems.front());
  }
  // The plug-in tells the user in an error box when the drawing cannot be read at all.
  for (const qvwin::MessageBoxRecord& box : qvwin::messageBoxes())
    if ((box.type & 0xF0) == MB_ICONERROR) return fail(kUnreadable, one_line(box.text));
  // Boxes with another icon, such as a warning, do not keep the summary from being written.
  return report(c);
}

// The summary, and the JSON and picture the command asks for.
int report(const Command& c) {
  std::string why;
  // The summary goes to standard output and the progress notes to standard error, so the output
  // can be piped on its own.
  qvhost::write_summary(std::cout);
  if (!c.json.empty()) {
    // A failure here returns at once, so the picture is not attempted, though the summary is
    // already printed.
    if (!qvhost::write_file(c.json, qvhost::write_database_json, why)) return fail(kUnwritable, why);
    std::cerr << "qvhost: host database written to " << c.json << "\n";
  }
  if (!c.svg.empty()) {
    if (!qvhost::write_file(c.svg, qvhost::write_database_svg, why)) return fail(kUnwritable, why);
    std::cerr << "qvhost: picture written to " << c.svg << "\n";
  }
  return 0;
}

// Writes whatever the earlier commands left in the host database; it does not check that there was
// an import or load.
int run_export(qvhost::PluginLink& plugin, const std::string& pluginPath, const Command& c) {
  std::string why;
  if (!plugin.load(pluginPath, why)) return fail(kNoPlugin, why);
  // The setting is global and stays: in "export a.dwg --release R12 export b.dwg" the second
  // export starts from R12 too.
  if (!c.release.empty()) convDWGOutputVersion = release_position(c.release);
  std::cerr << "qvhost: exporting to " << c.file << "\n";
  char result = 0;
  if (!plugin.doExport(c.file, result, why)) return fail(kNoPlugin, why);
  // Here the call itself went through and the plug-in answered zero, hence a different status from
  // the line above.
  if (!result) return fail(kUnwritable, "the export wrote no file " + c.file);
  std::cerr << "qvhost: drawing written to " << c.file << "\n";
  return 0;
}

// Fills the database without the plug-in, so a session of load commands alone runs without one.
int run_load(const Command& c) {
  std::string why;
  if (!readable(c.file, why)) return fail(kUnreadable, why);
  if (!qvhost::load_database_json(c.file, why)) return fail(kUnreadable, why);
  return report(c);
}

void print_import_options() {
  // The int casts make flags of a character type print as numbers instead of raw characters.
  std::cout << "import options: hide paper space " << int(convDWGBlankPS)
            << ", break dimensions " << int(convDWGBreakDF) << ", solids " << int(convGetSolids)
            << ", stitching " << int(convGetSolidsViaStitching) << ", repair "
            << int(convRepairSolids) << ", boundary curves " << int(convGetEdges)
            << ", level for untrimmed surfaces " << convBadSurfLev << "\n";
}

// Cancelling a dialog is a normal outcome: it is printed, and the status stays 0.
int run_options(qvhost::PluginLink& plugin, const std::string& pluginPath, const Command& c) {
  std::string why;
  if (!plugin.load(pluginPath, why)) return fail(kNoPlugin, why);
  char result = 0;
  if (c.name == "options import") {
    if (!plugin.doImportOptionsDialog(c.file, result, why)) return fail(kNoPlugin, why);
    std::cout << (result ? "import options confirmed\n" : "import options cancelled\n");
    // Printed after a cancel as well, to show the settings then in force.
    print_import_options();
  } else {
    if (!plugin.doExportOptionsDialog(c.file, result, why)) return fail(kNoPlugin, why);
    std::cout << (result ? "export release confirmed\n" : "export release cancelled\n")
              << "export release: " << convDWGOutputVersion << "\n";
  }
  return 0;
}

int run_preview(qvhost::PluginLink& plugin, const std::string& pluginPath, const Command& c) {
  std::string why;
  if (!readable(c.file, why)) return fail(kUnreadable, why);
  if (!plugin.load(pluginPath, why)) return fail(kNoPlugin, why);
  HBITMAP bitmap = nullptr;
  char result = 0;
  if (!plugin.doBitmapPreview(c.file, bitmap, result, why)) return fail(kNoPlugin, why);
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  // A zero result short-circuits, so the bitmap handle is read only when the plug-in reported
  // success.
  if (!result || !qvwin::bitmapPixels(bitmap, width, height, pixels))
    return fail(kNoPicture, c.file + " has no thumbnail the preview can show (none stored, "
                                     "only a metafile, or a damaged one)");
  // The pixels are in the vector by now, so the bitmap can go before the PNG is written.
  DeleteObject(bitmap);
  if (!qvhost::write_png(c.out, width, height, pixels, why)) return fail(kUnwritable, why);
  std::cout << "thumbnail " << width << " x " << height << " written to " << c.out << "\n";
  return 0;
}

// Tells whether the word after "options import" or "options export" is its optional FILE or the
// next command. In "options import load a.json" the word load starts a new command; a file of that
// name has to be given as ./load. A new command word must be added here as well as in main.
bool is_command_word(const std::string& a) {
  return a == "import" || a == "options" || a == "preview" || a == "export" || a == "load" ||
         a.rfind("--", 0) == 0;
}

} // namespace

// Parses the whole line first and runs the commands afterwards, so a mistake in the last word
// stops the program before the first command has touched anything.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string pluginPath = qvhost::default_plugin_path();
  std::vector<Command> commands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word, whatever it looks like, and moves i past it; false at the end of the
    // line.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (a == "--plugin") {
      if (!value(pluginPath)) return fail(kUsage, "--plugin needs a path");
    } else if (a == "import") {
      Command c{"import", "", "", "", "", ""};
      if (!value(c.file)) return fail(kUsage, "import needs a drawing file");
      commands.push_back(c);
    } else if (a == "export" || a == "load") {
      Command c{a, "", "", "", "", ""};
      if (!value(c.file)) return fail(kUsage, a + " needs a file");
      commands.push_back(c);
    } else if (a == "--release") {
      // An option applies to the command most recently named, so it has to come before the next
      // command word.
      if (commands.empty() || commands.back().name != "export")
        return fail(kUsage, "--release belongs to an export command");
      if (!value(commands.back().release) || release_position(commands.back().release) < 0)
        return fail(kUsage, "--release needs one of R12, R13, R14, 2000, 2004, 2007");
    } else if (a == "options") {
      std::string which;
      if (!value(which) || (which != "import" && which != "export"))
        return fail(kUsage, "options needs import or export");
      // Both words go into the name; the run loop matches the prefix "options" and run_options the
      // whole.
      Command c{"options " + which, "", "", "", "", ""};
      if (i + 1 < args.size() && !is_command_word(args[i + 1])) c.file = args[++i];
      if (which == "export" && c.file.empty()) c.file = "drawing.dwg";
      commands.push_back(c);
    } else if (a == "preview") {
      Command c{"preview", "", "", "", "", ""};
      if (!value(c.file)) return fail(kUsage, "preview needs a drawing file");
      commands.push_back(c);
    } else if (a == "--out") {
      if (commands.empty() || commands.back().name != "preview")
        return fail(kUsage, "--out belongs to a preview command");
      if (!value(commands.back().out)) return fail(kUsage, "--out needs a file name");
    } else if (a == "--script") {
      std::string script, error;
      if (!value(script)) return fail(kUsage, "--script needs a file");
      // Read during parsing and bound to no command: the answers are in place before the first
      // command runs, wherever the option stands.
      if (!qvwin::loadDialogScript(script, error)) return fail(kUsage, error);
    } else if (a == "--layout") {
      if (commands.empty() || commands.back().name != "import") return fail(kUsage, a + " belongs to an import command");
      std::string row;
      // Digits only and at most six of them, so stoi cannot throw or overflow, and the row cannot
      // collide with the -1 that means no choice.
      if (!value(row) || row.empty() || row.size() > 6 || row.find_first_not_of("0123456789") != std::string::npos)
        return fail(kUsage, "--layout needs a row number (0, 1, ...)");
      commands.back().layout = std::stoi(row);
    } else if (a == "--json" || a == "--svg") {
      if (commands.empty() || (commands.back().name != "import" && commands.back().name != "load"))
        return fail(kUsage, a + " belongs to an import or load command");
      // Both branches are strings of the command, so the conditional is a reference and the word
      // lands in the chosen field.
      if (!value(a == "--json" ? commands.back().json : commands.back().svg))
        return fail(kUsage, a + " needs a file name");
    } else {
      return fail(kUsage, "unknown command or option: " + a + " (see qvhost --help)");
    }
  }
  if (commands.empty()) {
    std::cerr << kHelp;
    return kUsage;
  }
  // Can only be checked after parsing, because --out follows its preview.
  for (const Command& c : commands)
    if (c.name == "preview" && c.out.empty()) return fail(kUsage, "preview needs --out PICTURE.png");
  // The plug-in is loaded by the first command that calls it, once.
  qvhost::PluginLink plugin;
  // All commands share one link and one host database, so each works on what the ones before it
  // left.
  for (const Command& c : commands) {
    int rc = c.name == "preview"                 ? run_preview(plugin, pluginPath, c)
             : c.name.rfind("options", 0) == 0 ? run_options(plugin, pluginPath, c)
             : c.name == "export"              ? run_export(plugin, pluginPath, c)
             : c.name == "load"                ? run_load(c)
                                                 : run_import(plugin, pluginPath, c);
    // The first failure ends the session with its status; files written by earlier commands
    // remain.
    if (rc) return rc;
  }
  // Also reached after a session of load commands alone, so unload has to accept a link that was
  // never loaded.
  plugin.unload();
  return 0;
}
