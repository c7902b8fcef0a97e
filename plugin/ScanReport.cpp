/*
 * Writes the counts in ent_type_table as a text report, one line for each type that occurred.
 * Lines are built in memory and sent through one writer that makes the line ends itself, which is
 * why the file is opened in binary mode.
 */
#include <cstdio>
#include <string>

#include "plugin/ImportState.h"
#include "win/CString.h"

namespace {

// Text-mode output of the original platform: every LF goes out as CR LF.
void writeText(std::FILE* out, const std::string& text) {
  for (char c : text) {
    if (c == '\n') std::fputc('\r', out);
    std::fputc(c, out);
  }
}

std::string format(const char* fmt, auto... args) {
  // The first call only measures; the second needs one byte more for its NUL, which resize then
  // drops.
  int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0) return "";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), fmt, args...);
  s.resize(static_cast<size_t>(n));
  return s;
}

CString text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

void WriteScanReport(const char* drawing, const char* report) {
  if (!report || !*report) return;
  std::FILE* out = std::fopen(report, "wb");
  if (!out) return;
  writeText(out, format(" %s  %s \n", text(1).GetString(), drawing ? drawing : ""));
  writeText(out, format("\n %s", text(2).GetString()));
  for (const entTypeCount& row : ent_type_table) {
    if (row.count <= 0) continue;
    std::string name(row.name, sizeof row.name);
    // Cutting at the first NUL keeps the padding blanks, so the count columns line up.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    writeText(out, format("\n%s %s %s %5d ", text(3).GetString(), name.c_str(), text(4).GetString(),
                          static_cast<int>(row.count)));
  }
  std::fclose(out);
}
