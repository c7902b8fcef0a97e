// The thumbnail of a drawing as a packed device-independent bitmap (info header, colour
// table or bit masks, pixel rows): what a preview may read of it. The bytes come from the
// drawing file, so every size, count and offset is checked against the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PreviewDibLayout {
  int bitCount = 0;
  std::size_t tableColours = 0;    // entries of the colour table
  std::size_t paletteColours = 0;  // entries a palette display gets (the table; 0 when none)
  std::size_t pixelOffset = 0;     // from the start of the buffer
  std::size_t imageBytes = 0;      // rows padded to 4 bytes
};

// Fills `layout` and returns true when the DIB is one the preview draws (1, 4, 8, 16, 24
// or 32 bits, uncompressed or with bit masks) and its table and rows lie inside the
// buffer; false for anything else.
bool CheckPackedDib(const std::uint8_t* dib, std::size_t size, PreviewDibLayout& layout);

// A PNG picture (the thumbnail of 2013 and later files) as a packed 24-bit DIB, rows
// bottom-up; empty when it cannot be decoded or is larger than a thumbnail can be.
// Transparent parts come out white.
std::vector<std::uint8_t> PngToPackedDib(const std::uint8_t* png, std::size_t size);
