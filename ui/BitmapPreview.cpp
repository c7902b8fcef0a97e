// The preview of a drawing for the host's file dialogs: the thumbnail stored in a DWG file
// as a bitmap of the screen.
#include "ui/BitmapPreview.h"

#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/Files.h"
#include "plugin/CallFrame.h"
#include "plugin/DrawingType.h"
#include "plugin/ErrorTrace.h"
#include "plugin/Exports.h"
#include "plugin/LocaleScope.h"
#include "plugin/StringConversion.h"
#include "sdk/dwg/OdThumbnailImage.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdRdFileBuf.h"
#include "ui/PreviewDib.h"
#include "win/Gdi.h"

// The one preview kept at a time, allocated with malloc and owned here.
std::uint8_t* preview_buffer = nullptr;

// May be called when nothing is held, since free accepts null and the pointer is cleared
// afterwards.
void FreePreviewBitmap() {
  std::free(preview_buffer);
  preview_buffer = nullptr;
}

// Leaves a null pointer and size 0 when no preview is found or reading fails. The bytes handed out
// stay owned by preview_buffer: the caller must not free them, and they last until
// FreePreviewBitmap or the next preview found.
void GetPreviewBitmap(const char* path, std::uint8_t** dib, std::size_t* size) {
  *dib = nullptr;
  *size = 0;
  const int type = GetDrawingType(path);
  if (type != kDrawingDwg && type != kDrawingDxf) return;
  // The host's own locale comes back when the preview is done.
  LocaleScope locale;
  locale.set(LC_ALL, "");
  // Set after the general locale, which would otherwise bring its own decimal sign.
  locale.set(LC_NUMERIC, "C");
  MyServices services;
  odInitialize(&services);
  try {
    OdRdFileBufPtr stream = OdRdFileBuf::createObject();
    stream->open(AnsiToOdString(path));
    OdThumbnailImage image;
    odDbGetPreviewBitmap(stream.get(), &image);
    // Declared outside the branch below because bytes may point into it until the copy is made.
    std::vector<std::uint8_t> fromPng;
    const std::uint8_t* bytes = image.bmp.isEmpty() ? nullptr : image.bmp.asArrayPtr();
    std::size_t length = image.bmp.size();
    if (!bytes && !image.png.isEmpty()) {
      // 2013 and later files keep a PNG picture in place of the bitmap.
      fromPng = PngToPackedDib(image.png.asArrayPtr(), image.png.size());
      bytes = fromPng.empty() ? nullptr : fromPng.data();
      length = fromPng.size();
    }
    if (bytes && length > 0) {
      // The picture's own storage ends with the try block, so the caller gets a copy. The old
      // preview is released only once the new one has its memory.
      if (auto* copy = static_cast<std::uint8_t*>(std::malloc(length))) {
        std::memcpy(copy, bytes, length);
        FreePreviewBitmap();
        preview_buffer = copy;
        *dib = copy;
        *size = length;
      }
    }
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  // Reached after errors as well, since both handlers only log; the stream and image are gone by
  // then.
  odUninitialize();
}

// Returns 1 with a new bitmap in the caller's hands, or 0 with a null one.
char DoBitmapPreview(CString* path, HBITMAP* bitmap) {
  CallFrame frame;
  if (!bitmap) return 0;
  *bitmap = nullptr;
  if (!path || path->GetLength() == 0) return 0;
  const char* ext = PathFindExtensionIgnoreNumbers(path->GetString());
  // These types are turned away by extension before any file is opened.
  if (strcasecmp(ext, ".DXF") == 0 || strcasecmp(ext, ".SLDDRW") == 0 ||
      strcasecmp(ext, ".IDW") == 0)
    return 0;

  std::uint8_t* dib = nullptr;
  std::size_t size = 0;
  GetPreviewBitmap(path->GetString(), &dib, &size);
  PreviewDibLayout layout;
  // The layout is used below only after this check has accepted the bytes.
  if (!dib || !CheckPackedDib(dib, size, layout)) {
    FreePreviewBitmap();
    return 0;
  }

  CClientDC screen(nullptr);
  CPalette palette;
  HPALETTE previous = nullptr;
  // A palette is needed only where the screen itself works with one.
  if (layout.paletteColours > 0 && layout.paletteColours <= 256 &&
      (screen.GetDeviceCaps(RASTERCAPS) & RC_PALETTE)) {
    std::vector<std::uint8_t> store(sizeof(LOGPALETTE) +
                                    layout.paletteColours * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(store.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(layout.paletteColours);
    // The colour table follows the 40-byte header and stores blue, green, red and a spare byte, so
    // the order is turned round for the palette.
    const std::uint8_t* table = dib + 40;
    for (std::size_t i = 0; i < layout.paletteColours; ++i)
      logical->palPalEntry[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
    if (palette.CreatePalette(logical)) {
      previous = SelectPalette(screen.m_hDC, palette, FALSE);
      RealizePalette(screen.m_hDC);
    }
  }
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib);
  header->biSize = 40;
  *bitmap = CreateDIBitmap(screen.m_hDC, header, CBM_INIT, dib + layout.pixelOffset,
                           reinterpret_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
  const char result = *bitmap ? 1 : 0;
  // The bitmap has its own copy of the pixels, so the buffer can go.
  FreePreviewBitmap();
  // The palette can only be deleted once the screen has its own back.
  if (previous) SelectPalette(screen.m_hDC, previous, TRUE);
  return result;
}
