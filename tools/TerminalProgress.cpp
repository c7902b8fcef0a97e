/*
 * Draws a one-line bar that overwrites itself, and only when its percentage has changed.
 */
#include "TerminalProgress.h"

#include <unistd.h>

#include <string>

TerminalProgress::TerminalProgress(std::FILE* out) : m_out(out), m_tty(::isatty(::fileno(out)) != 0) {}

void TerminalProgress::progressStarted(const OdString&) {
  // No percentage equals -1, so the bar is drawn at 0 too.
  m_lastPercent = -1;
  m_drawn = false;
  progressMoved(0, 100);
}

void TerminalProgress::progressMoved(int done, int limit) {
  if (!m_tty || limit <= 0) return;
  int percent = done >= limit ? 100 : done * 100 / limit;
  if (percent == m_lastPercent) return;
  m_lastPercent = percent;
  const int width = 40;
  // At 50 percent this is 20 marks and 20 dots.
  int filled = percent * width / 100;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(width - filled), '.');
  std::fprintf(m_out, "\rreading [%s] %3d%%", bar.c_str(), percent);
  std::fflush(m_out);
  m_drawn = true;
}

void TerminalProgress::progressStopped() {
  // The bar takes 55 columns at most, so 60 blanks cover it.
  if (!m_tty || !m_drawn) return;
  // Clear the bar so that it does not mix with what follows.
  std::fprintf(m_out, "\r%60s\r", "");
  std::fflush(m_out);
  m_drawn = false;
}
