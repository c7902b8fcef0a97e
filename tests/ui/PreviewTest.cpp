/*
 * Checks the plug-in's thumbnail preview against pictures the test decodes for itself. The
 * expected picture goes from the file's bytes through the SDK's thumbnail reader to a small DIB
 * decoder or to libpng; the actual one comes from the exported preview call or from a PNG written
 * by the host program. Both end up as the same top-down pixel list, so they can be compared
 * directly. Other tests feed unsuitable names and damaged headers, count the GDI objects left
 * over, and check the DIB layout function on hand-made headers.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PluginFixture.h"
#include "sdk/dwg/OdThumbnailImage.h"
#include "sdk/rx/OdError.h"
#include "ui/PreviewDib.h"
#include "win/Gdi.h"

namespace {

// A width of 0 stands for no picture, which is how the decoders report input they cannot read.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, rows top-down
  bool operator==(const Picture&) const = default;
};

std::vector<std::uint8_t> readBytes(const std::string& path) {
  // Opened at the end so that tellg gives the size. A file that cannot be opened yields an empty
  // vector, which several tests take as a missing corpus and skip.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<std::uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The thumbnail as the drawing SDK reads it from the file.
OdThumbnailImage thumbnailOf(const std::vector<std::uint8_t>& file) {
  OdSmartPtr<OdMemoryStream> s = OdMemoryStream::createNew();
  if (!file.empty()) s->putBytes(file.data(), static_cast<OdUInt32>(file.size()));
  s->rewind();
  OdThumbnailImage image;
  // An SDK error does not end the test; the caller judges by what the image holds.
  try {
    odDbGetPreviewBitmap(s.get(), &image);
  } catch (const OdError&) {
  }
  return image;
}

// Reads n bytes, at most 4, with the lowest first: 34 12 gives 0x1234.
std::uint32_t le(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The test's own reading of an uncompressed packed DIB with a 40-byte header.
Picture decodeDib(const std::uint8_t* d, size_t size) {
  Picture p;
  if (size < 40) return p;
  const int w = static_cast<int>(le(d + 4, 4));
  // The height is signed: a negative one means that rows are stored from the top down.
  const int h = static_cast<int>(le(d + 8, 4));
  const int bpp = static_cast<int>(le(d + 14, 2));
  const std::uint32_t used = le(d + 32, 4);
  // At 8 bits or fewer a count of 0 means a full table, so 8 bits give 256 entries. At higher
  // depths there is a table only if the header counts one, and it must still be skipped to reach
  // the pixels.
  const size_t colours = bpp <= 8 ? (used ? used : 1u << bpp) : used;
  const std::uint8_t* table = d + 40;
  const std::uint8_t* bits = table + 4 * colours;
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
  // gives 12 bytes.
  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  const int rows = std::abs(h);
  p.width = w;
  p.height = rows;
  for (int y = 0; y < rows; ++y) {
    // A positive height stores the bottom row first, so the rows are turned round to give a
    // top-down list.
    const std::uint8_t* row = bits + stride * static_cast<size_t>(h > 0 ? rows - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = 0;
      if (bpp <= 8) {
        const int perByte = 8 / bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 is shifted by 4 and x = 1
        // by 0.
        const unsigned index =
            (row[x / perByte] >> (bpp * (perByte - 1 - x % perByte))) & ((1u << bpp) - 1);
        // Table entries are blue, green, red and a spare byte, so reading three of them low byte
        // first gives 0x00RRGGBB.
        c = le(table + 4 * index, 3);
      } else if (bpp == 16) {
        std::uint32_t v = le(row + 2 * x, 2);
        // Scales 0..31 to 0..255 with rounding: 31 becomes 255 and 16 becomes (4080 + 15) / 31 =
        // 132.
        auto five = [](std::uint32_t f) { return (f * 255 + 15) / 31; };
        c = five(v >> 10 & 31) << 16 | five(v >> 5 & 31) << 8 | five(v & 31);
      } else {
        // Steps by 3 or 4 bytes but reads three, so the fourth byte of a 32-bit pixel is ignored.
        c = le(row + static_cast<size_t>(x) * (bpp / 8), 3);
      }
      p.rgb.push_back(c & 0xFFFFFF);
    }
  }
  return p;
}

// Packs libpng's three bytes per pixel into the form decodeDib uses; a failed read gives an empty
// picture.
Picture fromPngImage(png_image& image, bool ok, std::vector<png_byte>& rgb) {
  Picture p;
  if (!ok) return p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    p.rgb.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return p;
}

// libpng's reading of a PNG picture, transparent parts on white.
Picture decodePng(const std::uint8_t* bytes, size_t size) {
  png_image image;
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<png_byte> rgb;
  bool ok = png_image_begin_read_from_memory(&image, bytes, size) != 0;
  if (ok) {
    // The output format has to be chosen before the buffer is sized, because PNG_IMAGE_SIZE
    // depends on it.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    const png_color white = {255, 255, 255};
    ok = png_image_finish_read(&image, &white, rgb.data(), 0, nullptr) != 0;
  }
  // Releases libpng's internal state after success and failure alike; width and height in the
  // structure remain readable for the next line.
  png_image_free(&image);
  return fromPngImage(image, ok, rgb);
}

Picture readPngFile(const std::string& path) {
  std::vector<std::uint8_t> bytes = readBytes(path);
  return decodePng(bytes.data(), bytes.size());
}

// What the preview must show for the file: its bitmap, else its PNG picture, else nothing.
Picture expectedPicture(const std::vector<std::uint8_t>& file) {
  OdThumbnailImage t = thumbnailOf(file);
  if (!t.bmp.isEmpty()) return decodeDib(t.bmp.data(), t.bmp.size());
  if (!t.png.isEmpty()) return decodePng(t.png.data(), t.png.size());
  return {};
}

std::vector<std::string> corpusDrawings() {
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code a missing corpus folder gives an empty list instead of an exception, and
  // the caller can skip.
  for (const auto& e : std::filesystem::recursive_directory_iterator(QV_CORPUS_DIR, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".dwg") out.push_back(e.path().string());
  }
  // Directory order is unspecified, so sorting keeps the numbered output files and the drawings
  // picked the same between runs.
  std::sort(out.begin(), out.end());
  return out;
}

class Preview : public PluginTest {
 protected:
  // Calls the export, copies the pixels out and deletes the bitmap, so that the caller's object
  // counts are not disturbed. On a result of 0 the bitmap must be null and an empty picture is
  // returned.
  static Picture previewPicture(const std::string& path, char& result) {
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(&result);  // must come back null or a bitmap
    result = preview(path.c_str(), &bitmap);
    Picture p;
    if (!result) {
      EXPECT_EQ(bitmap, nullptr) << path;
      return p;
    }
    EXPECT_TRUE(qvwin::bitmapPixels(bitmap, p.width, p.height, p.rgb)) << path;
    EXPECT_TRUE(DeleteObject(bitmap));
    return p;
  }
};

// Returns the exit status of the host program with its output thrown away, or -1 if the command
// did not end by exiting.
int runHost(const std::string& args) {
  std::string cmd = std::string(QV_BIN_DIR) + "/qvhost " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every corpus drawing through the host program, in one session: the PNG it writes is the
// file's thumbnail pixel for pixel; a drawing without one gives none (exit status 5).
TEST_F(Preview, HostWritesEveryCorpusThumbnail) {
  std::vector<std::string> files = corpusDrawings();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  std::vector<std::pair<std::string, Picture>> withPicture;
  std::vector<std::string> without;
  for (const std::string& file : files) {
    Picture want = expectedPicture(readBytes(file));
    if (want.width == 0)
      without.push_back(file);
    else
      withPicture.emplace_back(file, std::move(want));
  }
  // Without this the test could pass by comparing nothing.
  ASSERT_FALSE(withPicture.empty());
  // The commands are joined into one command line, so a single process makes all the previews one
  // after another. Quotes keep file names with spaces in one piece.
  std::string args;
  for (size_t i = 0; i < withPicture.size(); ++i)
    args += " preview '" + withPicture[i].first + "' --out '" +
            (dir_ / (std::to_string(i) + ".png")).string() + "'";
  ASSERT_EQ(runHost(args), 0);
  for (size_t i = 0; i < withPicture.size(); ++i) {
    SCOPED_TRACE(withPicture[i].first);
    const Picture& want = withPicture[i].second;
    Picture got = readPngFile((dir_ / (std::to_string(i) + ".png")).string());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(got.rgb == want.rgb);
  }
  ASSERT_FALSE(without.empty());
  // Each of these needs a process of its own to get its exit status, so three at most are tried.
  for (size_t i = 0; i < without.size() && i < 3; ++i) {
    const std::string out = (dir_ / "none.png").string();
    EXPECT_EQ(runHost("preview '" + without[i] + "' --out '" + out + "'"), 5) << without[i];
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// On a 256-colour palette display the bitmap holds the colours of the palette the preview
// realised; the palette is freed afterwards, and the host's locale is as it was.
TEST_F(Preview, PaletteDisplayAndWhatThePreviewLeavesBehind) {
  const std::string file = corpus("example_2000.dwg");
  std::vector<std::uint8_t> bytes = readBytes(file);
  if (bytes.empty()) GTEST_SKIP() << "no corpus";
  OdThumbnailImage t = thumbnailOf(bytes);
  // Room for a 40-byte header and a full table of 256 entries of 4 bytes, which the offsets below
  // take for granted.
  ASSERT_GE(t.bmp.size(), 40u + 1024u);
  Picture want = decodeDib(t.bmp.data(), t.bmp.size());

  // Copied into a string, because a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
  // previewPicture deletes the bitmap itself, so a higher count afterwards would be an object the
  // preview left behind.
  const size_t objectsBefore = qvwin::gdiObjectCount();
  qvwin::setPaletteScreen(true);
  char result = 0;
  Picture got = previewPicture(file, result);
  // Switched back before the first ASSERT, which would leave the test early and hand the palette
  // screen to later tests.
  qvwin::setPaletteScreen(false);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(qvwin::gdiObjectCount(), objectsBefore);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);
  ASSERT_EQ(got.rgb.size(), want.rgb.size());
  // The first 236 entries of the thumbnail's table are realised and shown exactly.
  const std::uint8_t* table = t.bmp.data() + 40;
  const std::uint8_t* bits = table + 1024;
  const size_t stride = (static_cast<size_t>(want.width) + 3) / 4 * 4;
  size_t exact = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      // The stored rows run bottom-up while got.rgb runs top-down, hence the mirrored row here and
      // the plain one for i.
      unsigned index = bits[stride * static_cast<size_t>(want.height - 1 - y) + x];
      if (index >= 236) continue;
      size_t i = static_cast<size_t>(y) * want.width + x;
      EXPECT_EQ(got.rgb[i], want.rgb[i]);
      ++exact;
    }
  // Guards against a picture whose pixels were all skipped above.
  EXPECT_GT(exact, 0u);
}

TEST_F(Preview, OnlyDrawingsWithAThumbnailGiveOne) {
  const std::string dwg = corpus("example_2000.dwg");
  if (!std::filesystem::exists(dwg)) GTEST_SKIP() << "no corpus";
  // Same drawing under names the preview does not take, in any case of letters.
  for (const char* name : {"copy.dxf", "copy.SldDrw", "copy.IDW", "copy.dwf"})
    std::filesystem::copy_file(dwg, dir_ / name);
  struct Case {
    std::string path;
    char result;
  } cases[] = {
      {dwg, 1},
      {(dir_ / "copy.dxf").string(), 0},
      {(dir_ / "copy.SldDrw").string(), 0},
      {(dir_ / "copy.IDW").string(), 0},
      {(dir_ / "copy.dwf").string(), 0},   // passes the name test, but is no DWG road
      {corpus("2018/Arc.dwg"), 0},         // stores no picture
      {corpus("r11/entities-2d.dwg"), 0},  // a release without thumbnails
      {(dir_ / "missing.dwg").string(), 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    char result = 0;
    previewPicture(c.path, result);
    EXPECT_EQ(result, c.result) << c.path;
  }
  HBITMAP bitmap = nullptr;
  EXPECT_EQ(preview(nullptr, &bitmap), 0);
  EXPECT_EQ(bitmap, nullptr);
  // A caller that gives no place for the bitmap gets 0 even for a good drawing.
  EXPECT_EQ(preview(dwg.c_str(), nullptr), 0);
}

// A damaged thumbnail (sizes, colour counts, offsets that do not fit the stored bytes) is
// refused; nothing outside the stored bytes is read (the sanitizer build checks that).
TEST_F(Preview, DamagedThumbnailsAreRefused) {
  const std::vector<std::uint8_t> good = readBytes(corpus("example_2000.dwg"));
  if (good.empty()) GTEST_SKIP() << "no corpus";
  OdThumbnailImage t = thumbnailOf(good);
  ASSERT_GE(t.bmp.size(), 40u);
  // The SDK hands over the bitmap but not its place in the file, so the place is found by
  // searching for its first 64 bytes.
  auto at = std::search(good.begin(), good.end(), t.bmp.begin(), t.bmp.begin() + 64);
  ASSERT_NE(at, good.end());
  const size_t dib = static_cast<size_t>(at - good.begin());
  // The preview table's entry of the bitmap: code 2, the file offset, the size.
  std::uint8_t entry[5] = {2};
  // The offset is stored low byte first. Finding code and offset together locates the table entry,
  // and the size field starts right after these five bytes.
  for (int i = 0; i < 4; ++i) entry[1 + i] = static_cast<std::uint8_t>(dib >> (8 * i));
  auto e = std::search(good.begin(), good.end(), entry, entry + 5);
  ASSERT_NE(e, good.end());
  const size_t sizeField = static_cast<size_t>(e - good.begin()) + 5;

  // Offsets from the start of the bitmap header: 0 header size, 4 width, 8 height, 14 bits per
  // pixel, 16 compression, 32 colours used. Patches at sizeField change the preview table instead
  // and leave the bitmap whole.
  struct Patch {
    const char* what;
    size_t offset;  // from the start of the file
    std::uint32_t value;
  } patches[] = {
      {"colours 0xFFFFFFFF", dib + 32, 0xFFFFFFFF},
      {"257 colours of 8 bits", dib + 32, 257},
      {"width 0x7FFFFFFF", dib + 4, 0x7FFFFFFF},
      {"width beyond the rows", dib + 4, 185 * 4},
      {"height -2^31", dib + 8, 0x80000000},
      {"height beyond the rows", dib + 8, 127},
      {"no height", dib + 8, 0},
      {"7 bits", dib + 14, 7},
      {"run-length rows", dib + 16, 1},
      {"header size 0xFFFFFFF0", dib, 0xFFFFFFF0},
      {"header size 12", dib, 12},
      {"stored bytes cut short", sizeField, 1000},
      {"stored bytes shorter than a header", sizeField, 20},
  };
  size_t objectsBefore = qvwin::gdiObjectCount();
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.what);
    // Each patch starts from an undamaged copy, so one fault at a time is tested.
    std::vector<std::uint8_t> bad = good;
    // Bits per pixel is a 2-byte field; writing 4 bytes would also overwrite the start of the
    // compression field at 16.
    const int width = (p.offset == dib + 14) ? 2 : 4;
    for (int i = 0; i < width; ++i)
      bad[p.offset + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
    const std::string path = (dir_ / "damaged.dwg").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
    char result = 1;
    previewPicture(path, result);
    EXPECT_EQ(result, 0);
  }
  // Refusals must not leave GDI objects behind either.
  EXPECT_EQ(qvwin::gdiObjectCount(), objectsBefore);
}

// Where the pixel rows start, and which thumbnails get a palette.
TEST(PreviewDib, LayoutOfEachKind) {
  // The pixel offset is the 40-byte header plus what follows it: 4 bytes per colour, so 4 bits
  // give 40 + 16 * 4 = 104, or three 4-byte masks with compression 3, which gives 52. A 32-bit
  // image that counts 2 colours has them too, at 48.
  struct Case {
    int bits;
    std::uint32_t compression, used;
    size_t pixelOffset, paletteColours;
  } cases[] = {
      {1, 0, 0, 48, 2},  {4, 0, 0, 104, 16}, {8, 0, 0, 1064, 256}, {8, 0, 16, 104, 16},
      {16, 3, 0, 52, 0}, {24, 0, 0, 40, 0},  {32, 0, 0, 40, 0},    {32, 0, 2, 48, 2},
      {16, 0, 0, 40, 0}, {32, 3, 0, 52, 0},
  };
  for (const Case& c : cases) {
    // Bits and colour count in one number: 816 is the 8-bit case with 16 colours.
    SCOPED_TRACE(c.bits * 100 + c.used);
    // Large enough for every case: header, masks, a full table and two rows of 4 pixels at 4
    // bytes.
    std::vector<std::uint8_t> dib(40 + 12 + 1024 + 4 * 4 * 2, 0);
    auto put = [&](size_t at, std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 40, 4);
    put(4, 3, 4);  // 3 x 2 pixels
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, static_cast<std::uint32_t>(c.bits), 2);
    put(16, c.compression, 4);
    put(32, c.used, 4);
    PreviewDibLayout layout;
    ASSERT_TRUE(CheckPackedDib(dib.data(), dib.size(), layout));
    EXPECT_EQ(layout.pixelOffset, c.pixelOffset);
    EXPECT_EQ(layout.paletteColours, c.paletteColours);
    // One byte fewer than the rows need: refused.
    const size_t stride = (3u * c.bits + 31) / 32 * 4;
    EXPECT_FALSE(CheckPackedDib(dib.data(), c.pixelOffset + 2 * stride - 1, layout));
    // The exact size is enough: at 24 bits a row takes 12 bytes, so 40 + 2 * 12 = 64 bytes pass
    // and 63 do not.
    EXPECT_TRUE(CheckPackedDib(dib.data(), c.pixelOffset + 2 * stride, layout));
  }
}

}  // namespace
