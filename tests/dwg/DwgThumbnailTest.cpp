// The thumbnail as the file preview asks for it, through a stream.

#include <gtest/gtest.h>

#include "CorpusFiles.h"
#include "sdk/dwg/OdThumbnailImage.h"
#include "sdk/rx/OdError.h"

namespace {

OdStreamBufPtr memoryStream(const std::vector<std::uint8_t>& bytes) {
  OdSmartPtr<OdMemoryStream> s = OdMemoryStream::createNew();
  if (!bytes.empty()) s->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  s->rewind();
  return OdStreamBufPtr(s.get());
}

}  // namespace

TEST(DwgThumbnail, PreviewBitmapFromAStream) {
  REQUIRE_CORPUS();
  struct Case {
    const char* file;
    bool bmp;
    bool png;
  } cases[] = {{"example_r14.dwg", true, false},
               {"example_2004.dwg", true, false},
               {"example_2007.dwg", true, false},
               {"example_2018.dwg", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OdStreamBufPtr stream = memoryStream(dwgtest::corpusFile(c.file));
    OdThumbnailImage image;
    odDbGetPreviewBitmap(stream.get(), &image);
    EXPECT_EQ(!image.bmp.isEmpty(), c.bmp);
    EXPECT_EQ(!image.png.isEmpty(), c.png);
    if (c.bmp) {
      EXPECT_EQ(image.bmp[0], 40);  // BITMAPINFOHEADER size
    }
  }
}

TEST(DwgThumbnail, NoDrawingNoThumbnail) {
  REQUIRE_CORPUS();
  // Not a DWG file at all: an error, as for any unreadable file.
  std::vector<std::uint8_t> text = {'0', '\n', 'S', 'E', 'C', 'T', 'I', 'O', 'N', '\n'};
  OdStreamBufPtr notDwg = memoryStream(text);
  OdThumbnailImage image;
  EXPECT_THROW(odDbGetPreviewBitmap(notDwg.get(), &image), OdError);
  EXPECT_TRUE(image.isEmpty());

  // A drawing cut short before its preview: no thumbnail, no crash.
  std::vector<std::uint8_t> cut = dwgtest::corpusFile("example_2004.dwg");
  cut.resize(0x180);
  OdStreamBufPtr truncated = memoryStream(cut);
  try {
    odDbGetPreviewBitmap(truncated.get(), &image);
  } catch (const OdError&) {
  }
  EXPECT_TRUE(image.isEmpty());
}
