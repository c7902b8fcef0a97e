// GDI as far as pictures need it: device-independent bitmaps (DIB) turned into bitmaps
// of the screen, logical palettes selected into and realised on the screen's device
// context, and MFC's CClientDC and CPalette over them.
//
// The screen is a true-colour display unless qvwin::setPaletteScreen(true) makes it a
// 256-colour palette display: there a bitmap holds only the colours the display can show,
// the 20 static colours and the entries of the palette realised last.
#pragma once

#include <cstdint>
#include <vector>

#include "win/WinTypes.h"

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int BITSPIXEL = 12;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x0100;

struct HDC__;
using HDC = HDC__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
using HGDIOBJ = void*;

// The screen's device context (window null); release it with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);

// Null for a missing palette, no entries or a version other than 0x300.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Selects the palette into the context; returns the palette selected before (the
// default palette at first), null for a bad handle.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the selected palette into the display's colours; the number of entries mapped.
UINT RealizePalette(HDC dc);
// Frees a palette or bitmap. FALSE, and the object stays, for an unknown handle and for
// a palette still selected into a device context, as GDI does.
BOOL DeleteObject(HGDIOBJ object);

// A bitmap of the screen from a DIB: the header and the pixel rows (rows padded to 4
// bytes), the colour table or bit masks at info + info->bmiHeader.biSize. Bit counts 1,
// 4, 8 (colour table), 16, 24, 32 (BI_RGB or BI_BITFIELDS). As in Windows, the buffers
// are trusted: the caller makes sure they hold what the header says. Null for a header
// this cannot draw (compressed rows, other bit counts, no size).
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

namespace qvwin {

void setPaletteScreen(bool paletteDisplay);
bool paletteScreen();

// A bitmap's pixels, 0x00RRGGBB, rows top-down; false for an unknown handle.
bool bitmapPixels(HBITMAP bitmap, int& width, int& height, std::vector<std::uint32_t>& pixels);
// Live palettes and bitmaps (to find leaks).
size_t gdiObjectCount();

}  // namespace qvwin

// MFC's screen context and palette.
class CDC {
 public:
  HDC m_hDC = nullptr;
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(void* window);  // null: the screen
  ~CClientDC();
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;
};

class CPalette {
 public:
  CPalette() = default;
  ~CPalette() { DeleteObject(); }
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;
  BOOL CreatePalette(const LOGPALETTE* palette);
  BOOL DeleteObject();
  operator HPALETTE() const { return m_hObject; }  // NOLINT: implicit like MFC's
  HPALETTE m_hObject = nullptr;
};
