/*
 * Checks bitmap creation from packed DIBs and the behaviour of palettes on a simulated palette
 * display. packedDib lays out the bytes, and draw turns them into a bitmap, reads the pixels back
 * as 0xRRGGBB with the top row first, and deletes the bitmap. The palette test also uses draw, so
 * both tests compare final pixels. The display mode and the object count are shared state, so that
 * test restores the mode and checks that the count returns to its starting value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/Gdi.h"

namespace {

// A packed DIB built from its parts: header, table (colours or masks), rows as stored.
std::vector<std::uint8_t> packedDib(int width, int height, int bits, DWORD compression,
                                    const std::vector<std::uint32_t>& table,
                                    const std::vector<std::uint8_t>& rows) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = compression;
  // The three masks of BI_BITFIELDS are not colours, so biClrUsed stays 0 for them; draw makes the
  // same distinction when it skips the table.
  h.biClrUsed = compression == BI_BITFIELDS ? 0 : static_cast<DWORD>(table.size());
  std::vector<std::uint8_t> out(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  // Low byte first turns 0xRRGGBB into blue, green, red, 0, the order of a DIB colour entry. Red,
  // 0xFF0000, is stored as 00 00 FF 00. Masks are 32-bit little-endian values, so the same loop
  // serves them.
  for (std::uint32_t v : table)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

std::vector<std::uint32_t> draw(const std::vector<std::uint8_t>& dib, int& width, int& height) {
  HDC dc = GetDC(nullptr);
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  // Finds where the pixels start: four colours put them at 40 + 16 = 56, three masks at 40 + 12 =
  // 52. This relies on biClrUsed holding the real table size, as packedDib writes it.
  size_t table = header->biCompression == BI_BITFIELDS ? 3 : header->biClrUsed;
  HBITMAP b = CreateDIBitmap(dc, header, CBM_INIT, dib.data() + 40 + 4 * table,
                             reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  std::vector<std::uint32_t> pixels;
  EXPECT_TRUE(qvwin::bitmapPixels(b, width, height, pixels));
  EXPECT_TRUE(DeleteObject(b));
  return pixels;
}

// Three pixels a row, two rows; the rows of each kind are padded to 4 bytes and stored
// bottom-up (positive height) or top-down (negative height).
TEST(Gdi, BitmapsFromEachKindOfDib) {
  const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  const std::vector<std::uint32_t> want = {red, green, blue, white, red, green};  // top row first
  const std::vector<std::uint32_t> colours = {red, green, blue, white};
  // The rows list the bottom row first unless the height is negative. With 8 bits, {3, 0, 1, 0} is
  // white, red, green and one padding byte. With 4 bits the same row is 0x30 0x10, the left pixel
  // in the high half. With 5-5-5, white is 0x7FFF and red 0x7C00, low byte first.
  struct Case {
    const char* name;
    int bits;
    int height;
    DWORD compression;
    std::vector<std::uint32_t> table;
    std::vector<std::uint8_t> rows;
  } cases[] = {
      {"1 bit", 1, 2, BI_RGB, {red, green}, {0x20, 0, 0, 0, 0x40, 0, 0, 0}},
      {"4 bits", 4, 2, BI_RGB, colours, {0x30, 0x10, 0, 0, 0x01, 0x20, 0, 0}},
      {"8 bits", 8, 2, BI_RGB, colours, {3, 0, 1, 0, 0, 1, 2, 0}},
      {"8 bits top-down", 8, -2, BI_RGB, colours, {0, 1, 2, 0, 3, 0, 1, 0}},
      {"16 bits 5-5-5",
       16,
       2,
       BI_RGB,
       {},
       {0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}},
      {"16 bits 5-6-5",
       16,
       2,
       BI_BITFIELDS,
       {0xF800, 0x07E0, 0x001F},
       {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}},
      {"24 bits", 24, 2, BI_RGB, {}, {0xFF, 0xFF, 0xFF, 0, 0,    0xFF, 0,    0xFF, 0, 0, 0, 0,
                                      0,    0,    0xFF, 0, 0xFF, 0,    0xFF, 0,    0, 0, 0, 0}},
      {"32 bits", 32, 2, BI_RGB, {}, {0xFF, 0xFF, 0xFF, 0, 0, 0,    0xFF, 0, 0,    0xFF, 0, 0,
                                      0,    0,    0xFF, 0, 0, 0xFF, 0,    0, 0xFF, 0,    0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = 0, h = 0;
    std::vector<std::uint32_t> got =
        draw(packedDib(3, c.height, c.bits, c.compression, c.table, c.rows), w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<std::uint32_t> expected = want;
    // With 1 bit the highest bit is the leftmost pixel: 0x40 is 010, giving red, green, red for
    // the top row, and 0x20 is 001, giving red, red, green below it.
    if (c.bits == 1) expected = {red, green, red, red, red, green};  // two colours only
    EXPECT_EQ(got, expected);
  }
  HDC dc = GetDC(nullptr);
  BITMAPINFOHEADER rle{40, 3, 2, 1, 8, BI_RLE8, 0, 0, 0, 0, 0};
  std::uint8_t bits[8] = {};
  // Run-length compressed input is refused with a null handle, so there is no bitmap to delete.
  EXPECT_EQ(
      CreateDIBitmap(dc, &rle, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&rle), DIB_RGB_COLORS),
      nullptr);
  ReleaseDC(nullptr, dc);
}

// A palette selected into a device context cannot be deleted; selected out, it can. On a
// palette display a bitmap shows the static colours and the realised palette only.
TEST(Gdi, PalettesAndThePaletteDisplay) {
  const size_t before = qvwin::gdiObjectCount();
  // LOGPALETTE already contains one entry, so one more PALETTEENTRY makes room for the two used
  // here.
  std::vector<std::uint8_t> store(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(store.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 2;
  logical->palPalEntry[0] = {0x12, 0x34, 0x56, 0};
  logical->palPalEntry[1] = {0xFE, 0xDC, 0xBA, 0};
  HPALETTE palette = CreatePalette(logical);
  ASSERT_NE(palette, nullptr);
  HDC dc = GetDC(nullptr);
  qvwin::setPaletteScreen(true);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(RealizePalette(dc), 2u);
  // Refused while the palette is selected into dc; the same call succeeds below, once the old
  // palette is back.
  EXPECT_FALSE(DeleteObject(palette));

  int w = 0, h = 0;
  // One row of blue, green, red triples, padded from 9 to 12 bytes. The first pixel is 0x123456,
  // an exact palette entry. The second, 0xFDDBB9, is one off in each channel from 0xFEDCBA and
  // takes that colour. The third, 0xF01010, lies nearest to the static red.
  std::vector<std::uint32_t> got =
      draw(packedDib(3, 1, 24, BI_RGB, {},
                     {0x56, 0x34, 0x12, 0xB9, 0xDB, 0xFD, 0x10, 0x10, 0xF0, 0, 0, 0}),
           w, h);
  // Exact where the palette has the colour, the nearest one it shows elsewhere.
  EXPECT_EQ(got, (std::vector<std::uint32_t>{0x123456, 0xFEDCBA, 0xFF0000}));

  EXPECT_NE(SelectPalette(dc, old, TRUE), nullptr);
  EXPECT_TRUE(DeleteObject(palette));
  // The mode is global, so leaving it on would change the colours of bitmaps drawn by later tests.
  qvwin::setPaletteScreen(false);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(qvwin::gdiObjectCount(), before);
}

}  // namespace
