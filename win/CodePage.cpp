/*
 * Converts text between code pages, UTF-8 and UTF-16 through iconv, behind the Windows calls and
 * two string helpers. They all turn a code page number into a charset name and pass it to convert,
 * which loops over the input and replaces or refuses what iconv rejects. The ANSI code page is one
 * atomic value shared by the process and looked up anew for each conversion, so setAnsiCodePage
 * affects later calls but not text already converted.
 */
#include "win/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>

namespace {

constexpr UINT kUtf8CodePage = 65001;

std::atomic<UINT> ansiCodePage{936};

std::string charsetName(UINT codePage) {
  // Both pseudo pages stand for the one process code page; no separate OEM page is kept.
  if (codePage == CP_ACP || codePage == CP_OEMCP) codePage = ansiCodePage.load();
  switch (codePage) {
    case kUtf8CodePage:
      return "UTF-8";
    case 1200:
      return "UTF-16LE";
    case 20127:
      return "ASCII";
    case 28591:
      return "ISO-8859-1";
    default:
      // Gives names such as "CP936". A number iconv does not know is noticed when the converter is
      // opened.
      return "CP" + std::to_string(codePage);
  }
}

// Owns one iconv descriptor and closes it once, which is why copying is ruled out. valid() must be
// checked before get() is used.
class Converter {
 public:
  Converter(const std::string& from, const std::string& to)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// How many input bytes to skip over a sequence the converter refused.
using SkipFn = std::function<size_t(const unsigned char* at, size_t left)>;

enum class ConvertResult { ok, badCharset, badInput };

// Converts `in` between two charsets. A refused input sequence fails the conversion when
// `replacement` is null; otherwise it is skipped and `replacement` written in its place.
ConvertResult convert(const std::string& from, const std::string& to, std::string_view in,
                      std::string& out, const SkipFn& skip, const std::string* replacement,
                      bool* replaced) {
  Converter conv(from, to);
  if (!conv.valid()) return ConvertResult::badCharset;
  out.clear();
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char buf[4096];
  while (inLeft > 0) {
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(conv.get(), &inPtr, &inLeft, &outPtr, &outLeft);
    // Saved at once, since the append below may change errno.
    int err = errno;
    out.append(buf, static_cast<size_t>(outPtr - buf));
    if (r != static_cast<size_t>(-1)) continue;
    // The output buffer is full, nothing more; its content is already in `out`, and the next round
    // goes on from where inPtr stopped.
    if (err == E2BIG) continue;
    // EILSEQ is a sequence that cannot be converted. EINVAL is one cut off at the end, and as the
    // whole input was given, no further bytes will complete it.
    if (err != EILSEQ && err != EINVAL) return ConvertResult::badInput;
    if (!replacement) return ConvertResult::badInput;
    // Added as raw bytes, not through iconv, so the replacement must already be in the target
    // charset.
    out += *replacement;
    if (replaced) *replaced = true;
    // Between 1 and inLeft, so the loop moves on and the count cannot wrap: skipUtf16 answers 2
    // even for a single odd byte at the end.
    size_t step = std::min(
        inLeft, std::max<size_t>(1, skip(reinterpret_cast<unsigned char*>(inPtr), inLeft)));
    inPtr += step;
    inLeft -= step;
    // Puts the converter back in its initial state before it goes on behind the skipped bytes.
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  char* outPtr = buf;
  size_t outLeft = sizeof buf;
  // Without input, iconv writes out what a charset with shift states still needs to end the text
  // properly.
  iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft);
  out.append(buf, static_cast<size_t>(outPtr - buf));
  return ConvertResult::ok;
}

size_t skipOneByte(const unsigned char*, size_t) { return 1; }

// One UTF-16LE unit, or a whole surrogate pair.
size_t skipUtf16(const unsigned char* at, size_t left) {
  if (left >= 4) {
    // U+1F600 is stored as 3D D8 00 DE, read as D83D and DE00: a pair, skipped whole so that it
    // leaves one replacement and not two.
    unsigned first = at[0] | (at[1] << 8), second = at[2] | (at[3] << 8);
    if (first >= 0xD800 && first < 0xDC00 && second >= 0xDC00 && second < 0xE000) return 4;
  }
  return 2;
}

// One UTF-8 sequence as its lead byte announces it, or one byte when it is malformed.
size_t skipUtf8(const unsigned char* at, size_t left) {
  size_t len = at[0] < 0x80 ? 1 : at[0] >= 0xF0 ? 4 : at[0] >= 0xE0 ? 3 : at[0] >= 0xC0 ? 2 : 1;
  if (len > left) return 1;
  // In E4 B8 41 the lead byte announces three bytes but 41 continues nothing, so E4 alone is
  // skipped and the letter A survives.
  for (size_t i = 1; i < len; ++i)
    if ((at[i] & 0xC0) != 0x80) return 1;
  return len;
}

// Both constants are U+FFFD, here in UTF-8 and below in UTF-16 with the low byte first.
const std::string kUtf8Replacement = "\xEF\xBF\xBD";
const std::string kUtf16Replacement = "\xFD\xFF";

}  // namespace

UINT GetACP() { return ansiCodePage.load(); }

BOOL IsDBCSLeadByte(BYTE byte) {
  switch (ansiCodePage.load()) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return FALSE;
  }
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                        int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A length of -1 takes in the NUL, which is then converted and counted: "AB" gives 3. With an
  // explicit length the output gets no terminator of its own.
  size_t len = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  std::string utf16;
  // Strict calls pass no replacement, so the first bad sequence fails the whole call; otherwise
  // each bad byte becomes U+FFFD.
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  ConvertResult r = convert(charsetName(codePage), "UTF-16LE", std::string_view(src, len), utf16,
                            skipOneByte, strict ? nullptr : &kUtf16Replacement, nullptr);
  if (r != ConvertResult::ok) {
    SetLastError(r == ConvertResult::badCharset ? ERROR_INVALID_PARAMETER
                                                : ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  size_t units = utf16.size() / 2;
  if (units > static_cast<size_t>(INT_MAX)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A dstLen of 0 asks for the size needed. A buffer that is too small fails below before anything
  // is written to it.
  if (dstLen == 0) return static_cast<int>(units);
  if (units > static_cast<size_t>(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (size_t i = 0; i < units; ++i)
    dst[i] = static_cast<WCHAR>(static_cast<unsigned char>(utf16[2 * i]) |
                                (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
  return static_cast<int>(units);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t units = 0;
  if (srcLen == -1) {
    while (src[units] != 0) ++units;
    ++units;
  } else {
    units = static_cast<size_t>(srcLen);
  }
  std::string utf16(units * 2, '\0');
  for (size_t i = 0; i < units; ++i) {
    // Low byte first, as "UTF-16LE" demands, whatever the byte order of the host.
    utf16[2 * i] = static_cast<char>(src[i] & 0xFF);
    utf16[2 * i + 1] = static_cast<char>(src[i] >> 8);
  }
  std::string target = charsetName(codePage);
  // The caller's defaultChar is inserted as it is, so it has to be text in the target code page.
  std::string replacement = defaultChar         ? std::string(defaultChar)
                            : target == "UTF-8" ? kUtf8Replacement
                                                : "?";
  bool replaced = false;
  std::string out;
  ConvertResult r = convert("UTF-16LE", target, utf16, out, skipUtf16, &replacement, &replaced);
  if (r != ConvertResult::ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Set for a size query too, and even when the result then turns out not to fit.
  if (usedDefaultChar) *usedDefaultChar = replaced ? TRUE : FALSE;
  if (out.size() > static_cast<size_t>(INT_MAX)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (dstLen == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(dstLen)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}

namespace qvwin {

bool setAnsiCodePage(UINT codePage) {
  // These two refer to the current page, so storing one would leave charsetName without a real
  // page to resolve them to.
  if (codePage == CP_ACP || codePage == CP_OEMCP) return false;
  // Opened just to learn whether iconv knows the page; if not, the current one stays in force.
  Converter probe(charsetName(codePage), "UTF-16LE");
  if (!probe.valid()) return false;
  ansiCodePage.store(codePage);
  return true;
}

std::string ansiToUtf8(std::string_view ansi) {
  std::string out;
  if (convert(charsetName(CP_ACP), "UTF-8", ansi, out, skipOneByte, &kUtf8Replacement, nullptr) !=
      ConvertResult::ok)
    return std::string(ansi);
  return out;
}

std::string utf8ToAnsi(std::string_view utf8) {
  static const std::string question = "?";
  std::string out;
  // skipUtf8 steps over whole characters, so a three-byte one that the code page lacks leaves one
  // question mark, not three.
  if (convert("UTF-8", charsetName(CP_ACP), utf8, out, skipUtf8, &question, nullptr) !=
      ConvertResult::ok)
    return std::string(utf8);
  return out;
}

}  // namespace qvwin
