#include "host/Session.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "win/CodePage.h"
#include "win/MessageBox.h"

namespace {

std::string statusText;
bool progressOn = true;
int cursorDepth = 0;
int polls = 0;
std::deque<std::pair<int, int>> scripted; // (key, poll number it is due on)

// One non-blocking look at the terminal: the byte typed, or -1.
int read_terminal_key() {
  // Only the foreground job may switch the terminal; a background one would be stopped.
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp()) return -1;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
  termios raw = saved;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  int key = -1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    unsigned char c;
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && read(STDIN_FILENO, &c, 1) == 1)
      if (key != 27) key = c; // Escape wins over other keys typed in the same interval
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
  return key;
}

} // namespace

void UpdateStatusBarText(const char* text) {
  statusText = text ? text : "";
  bool blank = statusText.find_first_not_of(" \t") == std::string::npos;
  if (progressOn && !blank) std::fprintf(stderr, "%s\n", host_ansi_to_utf8(text).c_str());
}

const std::string& host_status_text() { return statusText; }
void host_set_progress_output(bool on) { progressOn = on; }

void hourglass_cursor() { ++cursorDepth; }
void restore_cursor() {
  if (cursorDepth > 0) --cursorDepth;
}
bool host_cursor_busy() { return cursorDepth > 0; }

signed char KeyPress(int key) {
  int now = ++polls;
  for (auto it = scripted.begin(); it != scripted.end(); ++it)
    if (it->second <= now) {
      bool hit = it->first == key;
      scripted.erase(it);
      return hit ? 1 : 0;
    }
  if (!scripted.empty()) return 0; // a script is running: the terminal is not asked
  // Imports poll once per entity: the terminal is looked at every few milliseconds only,
  // which a person cannot tell from every poll; a key typed meanwhile waits for the look.
  static std::chrono::steady_clock::time_point lastLook{};
  const auto clock = std::chrono::steady_clock::now();
  if (clock - lastLook < std::chrono::milliseconds(5)) return 0;
  lastLook = clock;
  return read_terminal_key() == key ? 1 : 0;
}

void host_script_key(int key, int pollsBefore) {
  scripted.emplace_back(key, polls + 1 + (pollsBefore > 0 ? pollsBefore : 0));
}

int host_keypress_polls() { return polls; }
void host_clear_scripted_keys() {
  scripted.clear();
  polls = 0;
}

int AfxUtils::AfxMessageBox(const char* text, unsigned type, const char* caption, unsigned,
                            void*, int) {
  MessageBoxA(nullptr, text ? text : "", caption && *caption ? caption : "qvhost", type);
  return 1;
}

std::string host_ansi_to_utf8(const char* text) { return qvwin::ansiToUtf8(text ? text : ""); }

namespace {
std::vector<std::string>& listedFiles() {
  static auto* files = new std::vector<std::string>;
  return *files;
}
} // namespace

char list_filename(const char* path, const char*, const char*) {
  if (!path) return 0;
  listedFiles().emplace_back(path);
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  std::string shown;
  for (char c : host_ansi_to_utf8(text.c_str()))
    if (c != '\r') shown += c;
  std::printf("---- %s\n%s%s---- end of %s\n", host_ansi_to_utf8(path).c_str(), shown.c_str(),
              !shown.empty() && shown.back() != '\n' ? "\n" : "", host_ansi_to_utf8(path).c_str());
  std::fflush(stdout);
  return 1;
}

const std::vector<std::string>& host_listed_files() { return listedFiles(); }
void host_clear_listed_files() { listedFiles().clear(); }
