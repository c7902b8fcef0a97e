// Paths handed to the library go into 256-byte record fields.
#pragma once

constexpr int kDrawingPathMax = 255;  // bytes, without the NUL

// Copies `path` into `field`. A longer path is refused rather than cut, since a cut path
// may name another file: the user is told, `field` is emptied and the result is false.
bool CopyDrawingPath(char (&field)[kDrawingPathMax + 1], const char* path);
