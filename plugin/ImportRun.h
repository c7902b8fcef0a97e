#pragma once

#include <cstdint>

// Sets the import state from the options and runs one import on the drawing SDK; in a
// scan, writes the report to report afterwards.
void RunImport(const char* file, std::uint8_t scan, std::uint8_t blankPaperSpace,
               std::uint8_t breakDims, const std::uint8_t mask[5], const char* report);

// Everything on the drawing SDK: set-up, read (again through recovery when the read or
// the walk fails), walk, teardown. Every failure is handled inside.
void ImportSession(const char* path, int layoutNumber);
