#include "host/Session.h"

#include <iconv.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace {

std::string statusText;
bool progressOn = true;
int cursorDepth = 0;
int polls = 0;
std::deque<std::pair<int, int>> scripted; // (key, poll number it is due on)
std::vector<std::string> messages;
int codePage = 936;

// One non-blocking look at the terminal: the byte typed, or -1.
int read_terminal_key() {
  if (!isatty(STDIN_FILENO)) return -1;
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

int AfxUtils::AfxMessageBox(const char* text, unsigned, const char* caption, unsigned, void*,
                            int) {
  std::string t = text ? text : "";
  messages.push_back(t);
  if (caption && *caption)
    std::fprintf(stderr, "[%s] %s\n", host_ansi_to_utf8(caption).c_str(),
                 host_ansi_to_utf8(t.c_str()).c_str());
  else
    std::fprintf(stderr, "[message] %s\n", host_ansi_to_utf8(t.c_str()).c_str());
  return 1;
}

const std::vector<std::string>& host_message_log() { return messages; }
void host_clear_message_log() { messages.clear(); }

void host_set_ansi_codepage(int cp) { codePage = cp; }
int host_ansi_codepage() { return codePage; }

std::string host_ansi_to_utf8(const char* text) {
  std::string in = text ? text : "";
  std::string out;
  if (in.empty()) return out;
  bool ascii = true;
  for (unsigned char c : in) ascii = ascii && c < 0x80;
  if (ascii) return in;
  char from[32];
  if (codePage == 65001)
    std::snprintf(from, sizeof from, "UTF-8");
  else
    std::snprintf(from, sizeof from, "CP%d", codePage);
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == iconv_t(-1)) cd = iconv_open("UTF-8", "ISO-8859-1");
  if (cd == iconv_t(-1)) return in;
  char* src = in.data();
  size_t left = in.size();
  char buf[256];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r == size_t(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD"; // U+FFFD for a byte that does not convert
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}
