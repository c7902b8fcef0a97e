// The host's user-facing session services: status bar, cursor, keyboard poll and
// message box. Host strings are in the ANSI code page of the Windows layer.
#pragma once

#include <string>
#include <vector>

// Shows a status-bar text (host ANSI string); non-blank texts also go to standard
// error as progress.
void UpdateStatusBarText(const char* text);
const std::string& host_status_text();
void host_set_progress_output(bool on); // progress lines on standard error (default on)

void hourglass_cursor();
void restore_cursor();
bool host_cursor_busy();

// Non-zero when the key (27 = Escape) is pressed now: a scripted key when one is due,
// else, when standard input is a terminal, a byte read from it without blocking.
signed char KeyPress(int key);
// Scripts a key press for the poll after `pollsBefore` further polls (0 = the next one).
void host_script_key(int key, int pollsBefore);
int host_keypress_polls();
void host_clear_scripted_keys();

namespace AfxUtils {
// The host's modal message box, shown as the Windows layer's message box (standard
// error, recorded in qvwin::messageBoxes()); returns 1 (OK).
int AfxMessageBox(const char* text, unsigned type = 0, const char* caption = nullptr,
                  unsigned helpId = 0, void* parent = nullptr, int flags = 0);
} // namespace AfxUtils

// The host's text viewer: shows the file (host ANSI text) on standard output, in UTF-8,
// framed by its name. The two further arguments (title, options) are not used here.
// Returns 1 when the file could be read.
char list_filename(const char* path, const char* title, const char* options);
// Paths given to list_filename since the last clear (for tests).
const std::vector<std::string>& host_listed_files();
void host_clear_listed_files();

// UTF-8 form of a host string; bytes that do not convert become U+FFFD.
std::string host_ansi_to_utf8(const char* text);
