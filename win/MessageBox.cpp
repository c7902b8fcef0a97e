/*
 * Writes each message to standard error, waits for an acknowledgement, then records it and answers
 * with the default button. The log and the running count share one lock.
 */
#include "win/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "win/CodePage.h"
#include "win/DialogDriver.h"

namespace {

// Never destroyed, like the log, so that a message shown during exit still finds both.
std::mutex& logLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Kept apart from the log so that clearing the log does not lower it.
size_t& shownCount() {
  static size_t count = 0;
  return count;
}

std::vector<qvwin::MessageBoxRecord>& log() {
  static auto* records = new std::vector<qvwin::MessageBoxRecord>;
  return *records;
}

int defaultButton(UINT type) {
  // The low four bits hold the button kind: MB_YESNO | MB_ICONERROR is 0x14, which masks to 4 and
  // gives IDYES.
  switch (type & 0xF) {
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

}  // namespace

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  qvwin::MessageBoxRecord record{text ? text : "", caption ? caption : "", type};
  std::string shown = qvwin::ansiToUtf8(record.text);
  if (record.caption.empty())
    std::fprintf(stderr, "[message] %s\n", shown.c_str());
  else
    std::fprintf(stderr, "[%s] %s\n", qvwin::ansiToUtf8(record.caption).c_str(), shown.c_str());
  qvwin::detail::waitForAcknowledgement();
  // Locked only after the wait, so other threads can read the log meanwhile.
  std::lock_guard lock(logLock());
  log().push_back(std::move(record));
  ++shownCount();
  return defaultButton(type);
}

namespace qvwin {

std::vector<MessageBoxRecord> messageBoxes() {
  std::lock_guard lock(logLock());
  return log();
}

size_t messageBoxCount() {
  std::lock_guard lock(logLock());
  return shownCount();
}

void clearMessageBoxes() {
  std::lock_guard lock(logLock());
  log().clear();
}

}  // namespace qvwin
