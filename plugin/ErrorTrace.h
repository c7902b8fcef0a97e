// The error trace: caught errors are written to the trace file when one is open.
// No trace file is ever opened, so what goes here is not shown to the user.
#pragma once

#include <cstdio>

#include "sdk/rx/OdError.h"

extern std::FILE* dump_file;

void TraceLine(const char* text);
// Traces the error's description (at most 499 bytes); errors of code 0, the quiet stop
// after Escape, are not traced.
void LogOdError(const OdError& error);
void LogUnknownException();

// Runs one step; what it throws is traced and the caller goes on.
template <class Step>
void RunLogged(Step step) noexcept {
  try {
    step();
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}
