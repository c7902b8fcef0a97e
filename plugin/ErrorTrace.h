// The error trace: caught errors are written to the trace file when one is open.
// No trace file is ever opened, so what goes here is not shown to the user.
#pragma once

#include <cstdio>

class OdError;

extern std::FILE* dump_file;

void TraceLine(const char* text);
// Traces the error's description (at most 499 bytes); errors of code 0, the quiet stop
// after Escape, are not traced.
void LogOdError(const OdError& error);
void LogUnknownException();
