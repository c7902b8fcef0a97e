// Feeds arbitrary bytes as a DWG file to the preview's road: the thumbnail the drawing SDK
// finds, the check of its bitmap against the stored bytes (or the decoding of a PNG one),
// and the bitmap made from it. Whatever the input, nothing outside the stored bytes is
// read, and every bitmap the check lets through can be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sdk/dwg/OdThumbnailImage.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "ui/PreviewDib.h"
#include "win/Gdi.h"

namespace {

void drawChecked(std::vector<std::uint8_t>& dib) {
  PreviewDibLayout layout;
  if (!CheckPackedDib(dib.data(), dib.size(), layout)) return;
  dib[0] = 40, dib[1] = dib[2] = dib[3] = 0;  // as the preview does: a plain info header
  HDC dc = GetDC(nullptr);
  auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  HBITMAP bitmap = CreateDIBitmap(dc, header, CBM_INIT, dib.data() + layout.pixelOffset,
                                  reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
  if (!bitmap) std::abort();  // a DIB the check lets through must draw
  DeleteObject(bitmap);
  ReleaseDC(nullptr, dc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  if (size) stream->putBytes(data, static_cast<OdUInt32>(size));
  stream->rewind();
  OdThumbnailImage image;
  try {
    odDbGetPreviewBitmap(stream.get(), &image);
  } catch (const OdError&) {
    return 0;
  }
  // Copies of exactly the stored size, so that reading one byte too far is caught.
  if (!image.bmp.isEmpty()) {
    std::vector<std::uint8_t> dib(image.bmp.begin(), image.bmp.end());
    drawChecked(dib);
  }
  if (!image.png.isEmpty()) {
    std::vector<std::uint8_t> png(image.png.begin(), image.png.end());
    std::vector<std::uint8_t> dib = PngToPackedDib(png.data(), png.size());
    PreviewDibLayout layout;
    if (!dib.empty() && !CheckPackedDib(dib.data(), dib.size(), layout)) std::abort();
    if (!dib.empty()) drawChecked(dib);
  }
  return 0;
}
