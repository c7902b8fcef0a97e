/*
 * Models palettes, bitmaps and device contexts in memory: a handle is the address of a heap
 * object, and it is looked up in the sets of one mutex-guarded state before it is dereferenced.
 * Colours travel from CreatePalette through SelectPalette and RealizePalette into the realised
 * list, and CreateDIBitmap snaps its decoded pixels to that list on a palette display. A palette
 * must therefore be realised before the bitmaps that need its colours are created; later
 * realisations leave existing bitmaps alone. The MFC classes at the end tie handles to object
 * lifetimes.
 */
#include "win/Gdi.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

struct HPALETTE__ {
  std::vector<PALETTEENTRY> entries;
  int selectedIn = 0;  // device contexts it is selected into
};

struct HBITMAP__ {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top-down
};

struct HDC__ {
  HPALETTE palette = nullptr;  // selected; null: the default palette
};

namespace {

// The mutex guards all other members and is not recursive, so a function holding it must not call
// another that takes it.
struct GdiState {
  std::mutex lock;
  bool paletteDisplay = false;
  std::set<HPALETTE> palettes;
  std::set<HBITMAP> bitmaps;
  std::set<HDC> contexts;
  std::vector<std::uint32_t> realised;  // colours a palette display shows besides the static
};

// The default palette has no object of its own here; this stands for it.
HPALETTE__ stockPalette;

// Allocated once and never destroyed, so that global CClientDC and CPalette objects can still
// reach it from their destructors at exit.
GdiState& gdi() {
  static auto* state = new GdiState;
  return *state;
}

// The static colours of a palette display (the default palette).
constexpr std::uint32_t kStaticColours[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                              0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                              0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                              0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// The 256 display entries less the 20 static colours.
constexpr size_t kFreeEntries = 236;

// Picks the smallest squared RGB distance. With nothing realised, 0x900000 becomes 0x800000 (16² =
// 256) rather than 0xFF0000 (111² = 12321). A tie keeps the colour considered first, so static
// colours win over realised ones.
std::uint32_t nearest(std::uint32_t rgb, const std::vector<std::uint32_t>& realised) {
  auto distance = [](std::uint32_t a, std::uint32_t b) {
    int dr = int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF);
    int dg = int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
  };
  std::uint32_t best = kStaticColours[0];
  int bestDistance = distance(rgb, best);
  auto consider = [&](std::uint32_t c) {
    int d = distance(rgb, c);
    if (d < bestDistance) bestDistance = d, best = c;
  };
  for (std::uint32_t c : kStaticColours) consider(c);
  for (std::uint32_t c : realised) consider(c);
  return best;
}

// Assembled byte by byte from the highest down, so neither alignment nor host byte order matters:
// 34 12 gives 0x1234.
std::uint32_t readLE(const BYTE* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// A colour channel given by a bit mask, scaled to 8 bits.
struct Channel {
  int shift = 0;
  int bits = 0;
  // Counts the zeros below the mask's lowest run of ones, then the run itself: 0x7C00 gives shift
  // 10 and 5 bits.
  explicit Channel(std::uint32_t mask) {
    // A zero mask would keep the first loop running for ever.
    if (!mask) return;
    while (!(mask & 1)) mask >>= 1, ++shift;
    while (mask & 1) mask >>= 1, ++bits;
  }
  std::uint32_t value(std::uint32_t pixel) const {
    // A channel without a mask reads as 0; going on would divide by zero below.
    if (bits == 0) return 0;
    std::uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
    // Wide channels keep their top 8 bits; narrow ones are scaled with rounding, so that full
    // intensity reaches 255. For 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132.
    return bits >= 8 ? v >> (bits - 8) : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
  }
};

}  // namespace

// Each call makes a new context, whatever the window, and needs its own ReleaseDC.
HDC GetDC(HWND) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  HDC dc = new HDC__;
  g.contexts.insert(dc);
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  // Erasing doubles as the validity check: an unknown handle returns before it is dereferenced.
  if (!g.contexts.erase(dc)) return 0;
  // Without this the palette would count as selected for good and DeleteObject would keep refusing
  // it.
  if (dc->palette && g.palettes.count(dc->palette)) --dc->palette->selectedIn;
  delete dc;
  return 1;
}

// Answers from the display mode alone; the context is not looked at, and an index not listed gives
// 0.
int GetDeviceCaps(HDC, int index) {
  bool palette = qvwin::paletteScreen();
  switch (index) {
    case RASTERCAPS:
      return palette ? RC_PALETTE : 0;
    case BITSPIXEL:
      return palette ? 8 : 32;
    case SIZEPALETTE:
      return palette ? 256 : 0;
    default:
      return 0;
  }
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  auto* p = new HPALETTE__;
  // The structure declares one entry, but the caller's buffer must hold palNumEntries of them.
  // They are copied, so the buffer need not outlive the call.
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  g.palettes.insert(p);
  return p;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  // Callers restore the default palette with the handle an earlier call returned. It is in no set,
  // so it has to become null before the check below.
  if (palette == &stockPalette) palette = nullptr;
  // Both handles are checked before anything changes, so a failure leaves the selection and the
  // counts as they were.
  if (!g.contexts.count(dc) || (palette && !g.palettes.count(palette))) return nullptr;
  HPALETTE previous = dc->palette;
  if (previous && g.palettes.count(previous)) --previous->selectedIn;
  dc->palette = palette;
  if (palette) ++palette->selectedIn;
  return previous ? previous : &stockPalette;
}

UINT RealizePalette(HDC dc) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  if (!g.contexts.count(dc) || !dc->palette || !g.palettes.count(dc->palette)) return 0;
  if (!g.paletteDisplay) return 0;
  // The new palette replaces the colours realised before, from whichever context they came.
  g.realised.clear();
  for (const PALETTEENTRY& e : dc->palette->entries) {
    // Entries beyond the free ones are dropped: a palette of 256 returns 236. Duplicates, even of
    // static colours, still use up an entry.
    if (g.realised.size() >= kFreeEntries) break;
    g.realised.push_back(std::uint32_t(e.peRed) << 16 | std::uint32_t(e.peGreen) << 8 | e.peBlue);
  }
  return static_cast<UINT>(g.realised.size());
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  // The cast only makes a search key; the pointer is not followed unless one of the sets contains
  // it.
  if (auto p = g.palettes.find(static_cast<HPALETTE>(object)); p != g.palettes.end()) {
    if ((*p)->selectedIn > 0) return FALSE;
    delete *p;
    g.palettes.erase(p);
    return TRUE;
  }
  if (auto b = g.bitmaps.find(static_cast<HBITMAP>(object)); b != g.bitmaps.end()) {
    delete *b;
    g.bitmaps.erase(b);
    return TRUE;
  }
  return FALSE;
}

// The header argument gives size and row order, while info gives depth, compression and colours.
// Without CBM_INIT the bitmap stays black.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  const int width = header->biWidth;
  // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart;
  // the limit below then rejects it.
  const long long rows =
      header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
  // At most 2^28 pixels, which is 1 GiB at four bytes each.
  if (rows > 0x7FFFFFFF || static_cast<long long>(width) * rows > (1ll << 28)) return nullptr;
  // Owned here until registered, so the early returns below free it and leave no handle behind.
  auto bitmap = std::make_unique<HBITMAP__>();
  bitmap->width = width;
  bitmap->height = static_cast<int>(rows);
  bitmap->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);

  if (init & CBM_INIT) {
    const int bpp = info ? info->bmiHeader.biBitCount : 0;
    const DWORD compression = info ? info->bmiHeader.biCompression : 0;
    const bool knownDepth = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    if (!info || !bits || usage != DIB_RGB_COLORS || !knownDepth ||
        !(compression == BI_RGB || (compression == BI_BITFIELDS && (bpp == 16 || bpp == 32))))
      return nullptr;
    const BYTE* table = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize;
    // Zero biClrUsed means a full table, such as 16 entries for 4 bits.
    size_t colours =
        bpp <= 8 ? (info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed : 1u << bpp) : 0;
    // Default masks are 5-5-5 for 16 bits and 8-8-8 for 32; BI_BITFIELDS reads three masks from
    // the table's place instead.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    if (compression == BI_BITFIELDS)
      for (int k = 0; k < 3; ++k) masks[k] = readLE(table + 4 * k, 4);
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    // Rows are padded to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const BYTE* pixelRows = static_cast<const BYTE*>(bits);
    for (long long y = 0; y < rows; ++y) {
      // Output is top-down, so a positive height reads from the end: of 3 rows, y = 0 takes stored
      // row 2.
      const long long stored = header->biHeight > 0 ? rows - 1 - y : y;
      const BYTE* row = pixelRows + static_cast<size_t>(stored) * stride;
      std::uint32_t* out = bitmap->pixels.data() + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        std::uint32_t rgb = 0;
        if (bpp <= 8) {
          size_t bit = static_cast<size_t>(x) * bpp;
          // The leftmost pixel sits in the highest bits. For 4 bits and x = 1, bit is 4 and the
          // shift 0, which picks the low half of byte 0.
          unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
          // An index past the table leaves the pixel black instead of reading beyond the colours.
          if (index < colours) {
            const BYTE* q = table + 4 * index;
            rgb = std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
          }
        } else if (bpp == 24) {
          const BYTE* p = row + 3 * static_cast<size_t>(x);
          rgb = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        } else {
          std::uint32_t v = readLE(row + static_cast<size_t>(x) * (bpp / 8), bpp / 8);
          rgb = red.value(v) << 16 | green.value(v) << 8 | blue.value(v);
        }
        out[x] = rgb;
      }
    }
  }
  GdiState& g = gdi();
  // Decoding needed no lock, as no other thread can see the bitmap yet; the realised colours and
  // the set do.
  std::lock_guard lock(g.lock);
  if (g.paletteDisplay)
    for (std::uint32_t& p : bitmap->pixels) p = nearest(p, g.realised);
  (void)dc;
  HBITMAP handle = bitmap.release();
  g.bitmaps.insert(handle);
  return handle;
}

namespace qvwin {

// Dropping the realised colours makes either mode start afresh; bitmaps already made keep their
// pixels.
void setPaletteScreen(bool paletteDisplay) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  g.paletteDisplay = paletteDisplay;
  g.realised.clear();
}

bool paletteScreen() {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  return g.paletteDisplay;
}

// Copies the pixels out under the lock, so the result survives DeleteObject. On failure the
// outputs are untouched.
bool bitmapPixels(HBITMAP bitmap, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  if (!g.bitmaps.count(bitmap)) return false;
  width = bitmap->width;
  height = bitmap->height;
  pixels = bitmap->pixels;
  return true;
}

// Device contexts are not counted, so a missing ReleaseDC does not show here.
size_t gdiObjectCount() {
  GdiState& g = gdi();
  std::lock_guard lock(g.lock);
  return g.palettes.size() + g.bitmaps.size();
}

}  // namespace qvwin

CClientDC::CClientDC(void*) { m_hDC = GetDC(nullptr); }
CClientDC::~CClientDC() { ReleaseDC(nullptr, m_hDC); }

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
  // Overwriting a held handle would leak its palette, so the old one must be deleted first.
  if (m_hObject) return FALSE;
  m_hObject = ::CreatePalette(palette);
  return m_hObject != nullptr;
}

BOOL CPalette::DeleteObject() {
  if (!m_hObject) return FALSE;
  // A refused palette, still selected somewhere, keeps its handle here so that deletion can be
  // tried again.
  if (!::DeleteObject(m_hObject)) return FALSE;
  m_hObject = nullptr;
  return TRUE;
}
