/*
 * Checks and builds the packed DIBs a preview draws. CheckPackedDib reads the header fields,
 * bounds them, and works out where the pixels start and how many bytes they take before it accepts
 * the buffer. PngToPackedDib decodes a PNG with libpng and lays the result out as such a DIB,
 * header first and rows bottom-up.
 */
#include "ui/PreviewDib.h"

#include <png.h>

#include <cstring>

namespace {

// Puts the value together byte by byte, so the buffer needs no alignment and the host's byte order
// does not matter.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::size_t kInfoHeader = 40;
// Keeps the size arithmetic small: 32768 pixels of 32 bits make a row of 131072 bytes, and 32768
// such rows make 2^32 bytes, well inside 64 bits.
constexpr std::int64_t kMaxSide = 1 << 15;
constexpr unsigned kPngMaxSide = 4096;

}  // namespace

bool CheckPackedDib(const std::uint8_t* dib, std::size_t size, PreviewDibLayout& layout) {
  if (!dib || size < kInfoHeader) return false;
  const std::uint32_t headerSize = le32(dib);
  const std::int64_t width = static_cast<std::int32_t>(le32(dib + 4));
  const std::int64_t height = static_cast<std::int32_t>(le32(dib + 8));
  const int bitCount = le16(dib + 14);
  const std::uint32_t compression = le32(dib + 16);
  const std::uint32_t clrUsed = le32(dib + 32);
  if (headerSize < kInfoHeader || headerSize > size) return false;
  // A negative height marks rows stored top-down. The 64-bit type lets even the lowest 32-bit
  // value be negated.
  const std::int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || width > kMaxSide || rows == 0 || rows > kMaxSide) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return false;
  const bool bitFields = compression == 3;
  if (!(compression == 0 || (bitFields && (bitCount == 16 || bitCount == 32)))) return false;

  std::size_t table = 0;
  if (bitCount <= 8) {
    // A count of 0 stands for the full table, so 8 bits a pixel give 256 entries and 4 bits give
    // 16.
    const std::size_t most = std::size_t(1) << bitCount;
    if (clrUsed > most) return false;
    table = clrUsed ? clrUsed : most;
  } else {
    if (clrUsed > 256) return false;  // a table only ever helps palette displays
    table = clrUsed;
  }
  const std::uint64_t offset = kInfoHeader + (bitFields ? 12u : 0u) + 4u * table;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so the row
  // takes 16 bytes for 15 of data.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
  const std::uint64_t image = stride * static_cast<std::uint64_t>(rows);
  // The order matters: once offset is known to be within size, the subtraction cannot wrap around.
  if (offset > size || image > size - offset) return false;

  // Filled after the last check, so a refused DIB leaves the caller's layout untouched.
  layout.bitCount = bitCount;
  layout.tableColours = table;
  layout.paletteColours = table;
  layout.pixelOffset = static_cast<std::size_t>(offset);
  layout.imageBytes = static_cast<std::size_t>(image);
  return true;
}

std::vector<std::uint8_t> PngToPackedDib(const std::uint8_t* png, std::size_t size) {
  std::vector<std::uint8_t> out;
  if (!png || size < 8) return out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png, size)) return out;
  if (image.width == 0 || image.height == 0 || image.width > kPngMaxSide ||
      image.height > kPngMaxSide) {
    png_image_free(&image);
    return out;
  }
  // BGR is the byte order of 24-bit DIB pixels. The format has no alpha, so libpng blends
  // transparent parts onto the white passed below.
  image.format = PNG_FORMAT_BGR;
  const std::size_t width = image.width, height = image.height;
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> topDown(stride * height);
  const png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, topDown.data(), static_cast<png_int_32>(stride),
                             nullptr)) {
    png_image_free(&image);
    return out;
  }
  // The zero fill also sets the header fields not written below, among them compression and colour
  // count.
  out.assign(kInfoHeader + topDown.size(), 0);
  std::uint8_t* h = out.data();
  put32(h, kInfoHeader);
  put32(h + 4, static_cast<std::uint32_t>(width));
  put32(h + 8, static_cast<std::uint32_t>(height));
  h[12] = 1;   // planes
  h[14] = 24;  // bits a pixel
  put32(h + 20, static_cast<std::uint32_t>(topDown.size()));
  // A positive height means bottom-up, so with 3 rows, decoded row 0 goes to place 2 and row 2 to
  // place 0.
  for (std::size_t y = 0; y < height; ++y)
    std::memcpy(h + kInfoHeader + (height - 1 - y) * stride, topDown.data() + y * stride, stride);
  return out;
}
