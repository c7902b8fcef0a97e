// qvhost: the host program. Loads the plug-in and calls its exports in the order the
// command line gives, in one process, like a user session.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/qvhost/PluginLink.h"
#include "win/DialogDriver.h"
#include "win/MessageBox.h"

namespace {

// Exit codes.
constexpr int kUsage = 1;
constexpr int kUnreadable = 2;
constexpr int kNoPlugin = 3;
constexpr int kUnwritable = 4;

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
    "  --help\n"
    "      shows this text\n"
    "\n"
    "exit status: 0 done, 1 bad command line, 2 a drawing cannot be read,\n"
    "3 the plug-in cannot be loaded, 4 an output file cannot be written\n";

struct Command {
  std::string name;
  std::string file;
  std::string json;
  std::string svg;
  int layout = -1;  // the picker's row to choose; -1: the picker asks as usual
};

int fail(int code, const std::string& why) {
  std::cerr << "qvhost: " << why << "\n";
  return code;
}

// A message box's text on one line, in UTF-8.
std::string one_line(const std::string& ansi) {
  std::string text = host_ansi_to_utf8(ansi.c_str());
  for (char& ch : text)
    if (ch == '\n' || ch == '\r') ch = ' ';
  return text;
}

bool readable(const std::string& path, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char c;
  f.read(&c, 1); // a folder opens but does not read
  if (f.bad() || (f.fail() && !f.eof())) {
    why = "cannot read " + path;
    return false;
  }
  return true;
}

int run_import(qvhost::PluginLink& plugin, const std::string& pluginPath, const Command& c) {
  std::string why;
  if (!readable(c.file, why)) return fail(kUnreadable, why);
  if (!plugin.load(pluginPath, why)) return fail(kNoPlugin, why);
  std::cerr << "qvhost: importing " << c.file << "\n";
  char result = 0;
  qvwin::clearMessageBoxes();
  if (c.layout >= 0) {
    // A double click on the row ends the picker with it; a row the picker does not have
    // is a problem of the script, and the picker is cancelled.
    qvwin::clearDialogTranscript();
    qvwin::setDialogScript("dialog 902\ndblclick 2215 " + std::to_string(c.layout) + "\n");
  }
  if (!plugin.doImport(c.file, result, why)) return fail(kNoPlugin, why);
  if (c.layout >= 0) {
    const std::vector<std::string> problems = qvwin::dialogScriptProblems();
    qvwin::clearDialogScript();
    if (!problems.empty()) return fail(kUsage, "--layout " + std::to_string(c.layout) + ": " + problems.front());
  }
  // The plug-in tells the user in an error box when the drawing cannot be read at all.
  for (const qvwin::MessageBoxRecord& box : qvwin::messageBoxes())
    if ((box.type & 0xF0) == MB_ICONERROR) return fail(kUnreadable, one_line(box.text));
  qvhost::write_summary(std::cout);
  if (!c.json.empty()) {
    if (!qvhost::write_file(c.json, qvhost::write_database_json, why)) return fail(kUnwritable, why);
    std::cerr << "qvhost: host database written to " << c.json << "\n";
  }
  if (!c.svg.empty()) {
    if (!qvhost::write_file(c.svg, qvhost::write_database_svg, why)) return fail(kUnwritable, why);
    std::cerr << "qvhost: picture written to " << c.svg << "\n";
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string pluginPath = qvhost::default_plugin_path();
  std::vector<Command> commands;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
      Command c{"import", "", "", "", -1};
      if (!value(c.file)) return fail(kUsage, "import needs a drawing file");
      commands.push_back(c);
    } else if (a == "--layout") {
      if (commands.empty() || commands.back().name != "import") return fail(kUsage, a + " belongs to an import command");
      std::string row;
      if (!value(row) || row.empty() || row.size() > 6 || row.find_first_not_of("0123456789") != std::string::npos)
        return fail(kUsage, "--layout needs a row number (0, 1, ...)");
      commands.back().layout = std::stoi(row);
    } else if (a == "--json" || a == "--svg") {
      if (commands.empty() || commands.back().name != "import")
        return fail(kUsage, a + " belongs to an import command");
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
  // The plug-in is loaded by the first command that calls it, once.
  qvhost::PluginLink plugin;
  for (const Command& c : commands)
    if (int rc = run_import(plugin, pluginPath, c)) return rc;
  plugin.unload();
  return 0;
}
