/*
 * Converts byte text in a numbered drawing code page to UTF-16. dwgDecodeText passes plain ASCII
 * straight through; other text goes to the iconv converter named in kCodePages, or to the built-in
 * Windows 1252 table when there is no name or no converter opens. Converters are kept per thread
 * and reused, so each text starts by resetting the converter's state. Bytes that iconv rejects
 * become U+FFFD, so bad input does not fail the call.
 */
#include "sdk/dwg/DwgCodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <vector>

namespace dwg {

namespace {

struct CodePageRow {
  std::string_view dxfName;
  // Rows 0, 1, 30 and 43 have no name, so their non-ASCII text is decoded as Windows 1252.
  const char* iconvName; // nullptr: handled without iconv
};

// Indexed by the drawing code page number.
constexpr CodePageRow kCodePages[] = {
    {"", nullptr},                      // 0 undefined
    {"ASCII", nullptr},                 // 1
    {"ISO8859-1", "ISO-8859-1"},        // 2
    {"ISO8859-2", "ISO-8859-2"},        // 3
    {"ISO8859-3", "ISO-8859-3"},        // 4
    {"ISO8859-4", "ISO-8859-4"},        // 5
    {"ISO8859-5", "ISO-8859-5"},        // 6
    {"ISO8859-6", "ISO-8859-6"},        // 7
    {"ISO8859-7", "ISO-8859-7"},        // 8
    {"ISO8859-8", "ISO-8859-8"},        // 9
    {"ISO8859-9", "ISO-8859-9"},        // 10
    {"DOS437", "CP437"},                // 11
    {"DOS850", "CP850"},                // 12
    {"DOS852", "CP852"},                // 13
    {"DOS855", "CP855"},                // 14
    {"DOS857", "CP857"},                // 15
    {"DOS860", "CP860"},                // 16
    {"DOS861", "CP861"},                // 17
    {"DOS863", "CP863"},                // 18
    {"DOS864", "CP864"},                // 19
    {"DOS865", "CP865"},                // 20
    {"DOS869", "CP869"},                // 21
    {"DOS932", "CP932"},                // 22
    {"MACINTOSH", "MACINTOSH"},         // 23
    {"BIG5", "BIG5"},                   // 24
    {"KSC5601", "CP949"},               // 25
    {"JOHAB", "JOHAB"},                 // 26
    {"DOS866", "CP866"},                // 27
    {"ANSI_1250", "CP1250"},            // 28
    {"ANSI_1251", "CP1251"},            // 29
    {"ANSI_1252", nullptr},             // 30
    {"GB2312", "GB2312"},               // 31
    {"ANSI_1253", "CP1253"},            // 32
    {"ANSI_1254", "CP1254"},            // 33
    {"ANSI_1255", "CP1255"},            // 34
    {"ANSI_1256", "CP1256"},            // 35
    {"ANSI_1257", "CP1257"},            // 36
    {"ANSI_874", "CP874"},              // 37
    {"ANSI_932", "CP932"},              // 38
    {"ANSI_936", "CP936"},              // 39
    {"ANSI_949", "CP949"},              // 40
    {"ANSI_950", "CP950"},              // 41
    {"ANSI_1361", "JOHAB"},             // 42
    {"ANSI_1200", nullptr},             // 43 (UTF-16; not used for byte text)
    {"ANSI_1258", "CP1258"},            // 44
};
// Follows the table, so a row added at the end widens the range that both lookups accept, now 0 to
// 44.
constexpr int kCodePageCount = static_cast<int>(sizeof(kCodePages) / sizeof(kCodePages[0]));

// 0x80..0x9F of Windows 1252; the rest of the upper half equals Latin-1.
constexpr std::array<char16_t, 32> kAnsi1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Gives one UTF-16 unit per byte. Only 0x80 to 0x9F go through the table: 0x80 becomes 0x20AC,
// while 0xE9 stays 0x00E9.
std::u16string decodeAnsi1252(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    // Where char is signed, an upper-half byte would be negative and miss the range test below.
    auto b = static_cast<unsigned char>(ch);
    out.push_back(b >= 0x80 && b < 0xA0 ? kAnsi1252High[b - 0x80] : static_cast<char16_t>(b));
  }
  return out;
}

// One converter per code page and thread; opening iconv per string is costly.
iconv_t converterFor(const char* name) {
  // The keys are views of the names, not copies, so a name passed in must outlive the thread's
  // cache; the literals in kCodePages do.
  thread_local std::map<std::string_view, iconv_t> cache;
  auto it = cache.find(name);
  if (it != cache.end())
    return it->second;
  // The explicit LE form fixes the byte order that dwgDecodeText reassembles and writes no byte
  // order mark.
  iconv_t cd = iconv_open("UTF-16LE", name);
  // A failed open is cached as well, so an unsupported name is tried once per thread.
  cache.emplace(name, cd);
  return cd;
}

bool isAscii(std::string_view bytes) {
  for (char ch : bytes)
    if (static_cast<unsigned char>(ch) >= 0x80)
      return false;
  return true;
}

} // namespace

std::string_view dwgCodePageName(int dwgCodePage) {
  if (dwgCodePage < 0 || dwgCodePage >= kCodePageCount)
    return {};
  return kCodePages[dwgCodePage].dxfName;
}

std::u16string dwgDecodeText(std::string_view bytes, int dwgCodePage) {
  // Empty text also ends here, so the buffers further down are never empty.
  if (isAscii(bytes))
    return std::u16string(bytes.begin(), bytes.end());
  const char* name = dwgCodePage >= 0 && dwgCodePage < kCodePageCount ? kCodePages[dwgCodePage].iconvName : nullptr;
  if (!name)
    return decodeAnsi1252(bytes);
  iconv_t cd = converterFor(name);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return decodeAnsi1252(bytes);
  // The cached converter may still hold the shift state of an earlier text that ended in an error.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  std::vector<char> in(bytes.begin(), bytes.end());
  std::vector<char> outBuf(bytes.size() * 4 + 8);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = outBuf.data();
  size_t outLeft = outBuf.size();
  std::u16string out;
  while (inLeft > 0) {
    // iconv moves both pointers past what it converted, so after an error the good text before the
    // bad byte is already in outBuf and inPtr stands at that byte.
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1))
      break;
    if (errno == E2BIG)
      break; // cannot happen with 4 output bytes per input byte; stop rather than loop
    // An invalid or truncated sequence: emit a replacement and skip one byte.
    if (outLeft < 2)
      break;
    // U+FFFD in little-endian order, matching the converter's output.
    outPtr[0] = static_cast<char>(0xFD);
    outPtr[1] = static_cast<char>(0xFF);
    outPtr += 2;
    outLeft -= 2;
    ++inPtr;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  size_t produced = static_cast<size_t>(outPtr - outBuf.data()) / 2;
  out.resize(produced);
  // Joins the bytes by value, so the result does not depend on the host's byte order: FD FF gives
  // 0xFFFD.
  for (size_t i = 0; i < produced; ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(outBuf[2 * i]) |
                                   (static_cast<unsigned char>(outBuf[2 * i + 1]) << 8));
  return out;
}

} // namespace dwg
