// Drawings that neither the plain read nor the recovery can open: the host program is told
// why, in one line, and ends with status 2.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test runs going on at the same time apart. The folder is
// made on every call, so no call has to come first.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("qv-unreadable-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

struct Outcome {
  // Stays -1 when the program did not exit by itself, for instance after a signal; no real exit
  // status has that value.
  int status = -1;
  std::string errors;  // what qvhost wrote to standard error
};

// Runs the real program through the shell. Standard output is thrown away and standard input is
// empty, so the program cannot wait for an answer; the error file is overwritten by each run.
Outcome import(const fs::path& drawing) {
  const fs::path errors = scratch("stderr.txt");
  const std::string command = std::string("'") + QV_BIN_DIR + "/qvhost' import '" +
                              drawing.string() + "' >/dev/null 2>'" + errors.string() +
                              "' </dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The last line qvhost wrote: its reason for the exit status.
std::string lastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  // The trailing line ends are gone by now; otherwise the last one would be found here and the
  // result would be empty.
  const size_t cut = trimmed.rfind('\n');
  return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

TEST(UnreadableDrawing, HostIsToldWhyInOneLineAndEndsWithStatusTwo) {
  const std::string pad(200, '\0');
  struct Case {
    const char* name;
    // A std::string because the contents hold zero bytes, at which a plain C string would end.
    std::string bytes;
    const char* reason;  // what the line must say
  } cases[] = {
      {"r12.dwg", "AC1009" + pad, "damaged DWG file (AC1009)"},
      {"mc.dwg", "MC0.0" + pad, "DWG release MC0.0 (1.0) is not supported"},
      {"future.dwg", "AC1040" + pad, "DWG release AC1040 is newer than 2018"},
      {"header.dwg", "AC10\"7" + pad, "damaged DWG file: the release mark"},
      {"cut.dwg", "AC1015" + std::string(40, '\0'), "damaged DWG file"},
      {"empty.dwg", "", "the file is empty"},
      {"words.dxf", "hello\nworld\n", "line 1: group code expected"},
      {"control.dxf", "he\vllo\x1c\nworld\n", "found \"he llo \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = scratch(c.name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program starts.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const Outcome out = import(file);
    EXPECT_EQ(out.status, 2);
    const std::string line = lastLine(out.errors);
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  }
  // scratch("") ends in a separator, and parent_path() takes that off to give the folder itself.
  fs::remove_all(scratch("").parent_path());
}

TEST(UnreadableDrawing, MissingFileIsNamed) {
  const Outcome out = import("/no/such/folder/drawing.dwg");
  EXPECT_EQ(out.status, 2);
  EXPECT_NE(lastLine(out.errors).find("/no/such/folder/drawing.dwg"), std::string::npos);
}

}  // namespace
