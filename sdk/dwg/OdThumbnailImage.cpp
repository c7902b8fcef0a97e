/*
 * Reads the whole stream, runs the container reader in preview-only mode and copies the
 * thumbnail's blocks into the caller's image.
 */
#include "sdk/dwg/OdThumbnailImage.h"

#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdError.h"

void odDbGetPreviewBitmap(OdStreamBuf* stream, OdThumbnailImage* image) {
  if (!image) throw OdError(eNullPtr);
  *image = OdThumbnailImage();
  std::vector<std::uint8_t> bytes = dwg::readDwgStreamBytes(stream);
  dwg::DwgFile file;
  dwg::DwgContainerResult r =
      dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::PreviewOnly, file);
  // Searching back from position 0 tests for a prefix: errors opening with "not a DWG" mean an
  // unknown format, others bad data.
  if (!r.ok)
    throw OdError(r.error.rfind("not a DWG", 0) == 0 ? eUnknownFileFormat : eBadFileData,
                  OdString(r.error));
  // Appends, so it relies on the image having been reset above.
  auto copy = [](const std::vector<std::uint8_t>& from, OdBinaryData& to) {
    for (std::uint8_t b : from) to.push_back(b);
  };
  copy(file.thumbnail.header, image->header);
  copy(file.thumbnail.bmp, image->bmp);
  copy(file.thumbnail.wmf, image->wmf);
  copy(file.thumbnail.png, image->png);
}
