/*
 * Converts text between drawing code pages and UTF-16, and maps code page ids to DXF names and
 * Windows numbers through one table indexed by id. Decoding and encoding both resolve the id
 * first, copy pure ASCII text straight across, treat UTF-8 and ASCII in local code and hand the
 * rest to iconv. If no converter opens, they fall back to Latin-1. Converters are cached and
 * shared between threads under one mutex, and the ANSI code page is a process-wide atomic.
 */
#include "sdk/rx/OdCodePage.h"

#include <iconv.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One row per id, so a new id needs its row at the same position in the table below. A windows
// value of 0 means there is no such number.
struct CodePageInfo {
  const char* dxfName;
  const char* iconvName;  // nullptr: no iconv converter (ASCII, undefined)
  int windows;
};

// Indexed by OdCodePageId.
const CodePageInfo kCodePages[CP_CNT] = {
    {"", nullptr, 0},                       // CP_UNDEFINED
    {"ASCII", nullptr, 20127},              // CP_ASCII
    {"ISO8859-1", "ISO-8859-1", 28591},     // CP_8859_1
    {"ISO8859-2", "ISO-8859-2", 28592},     // CP_8859_2
    {"ISO8859-3", "ISO-8859-3", 28593},     // CP_8859_3
    {"ISO8859-4", "ISO-8859-4", 28594},     // CP_8859_4
    {"ISO8859-5", "ISO-8859-5", 28595},     // CP_8859_5
    {"ISO8859-6", "ISO-8859-6", 28596},     // CP_8859_6
    {"ISO8859-7", "ISO-8859-7", 28597},     // CP_8859_7
    {"ISO8859-8", "ISO-8859-8", 28598},     // CP_8859_8
    {"ISO8859-9", "ISO-8859-9", 28599},     // CP_8859_9
    {"DOS437", "CP437", 437},               // CP_DOS437
    {"DOS850", "CP850", 850},               // CP_DOS850
    {"DOS852", "CP852", 852},               // CP_DOS852
    {"DOS855", "CP855", 855},               // CP_DOS855
    {"DOS857", "CP857", 857},               // CP_DOS857
    {"DOS860", "CP860", 860},               // CP_DOS860
    {"DOS861", "CP861", 861},               // CP_DOS861
    {"DOS863", "CP863", 863},               // CP_DOS863
    {"DOS864", "CP864", 864},               // CP_DOS864
    {"DOS865", "CP865", 865},               // CP_DOS865
    {"DOS869", "CP869", 869},               // CP_DOS869
    {"DOS932", "CP932", 932},               // CP_DOS932
    {"MACINTOSH", "MACINTOSH", 10000},      // CP_MACINTOSH
    {"BIG5", "BIG5", 950},                  // CP_BIG5
    {"KSC5601", "CP949", 949},              // CP_KSC5601
    {"JOHAB", "JOHAB", 1361},               // CP_JOHAB
    {"DOS866", "CP866", 866},               // CP_DOS866
    {"ANSI_1250", "CP1250", 1250},          // CP_ANSI_1250
    {"ANSI_1251", "CP1251", 1251},          // CP_ANSI_1251
    {"ANSI_1252", "CP1252", 1252},          // CP_ANSI_1252
    {"GB2312", "GBK", 936},                 // CP_GB2312 (GBK is a superset)
    {"ANSI_1253", "CP1253", 1253},          // CP_ANSI_1253
    {"ANSI_1254", "CP1254", 1254},          // CP_ANSI_1254
    {"ANSI_1255", "CP1255", 1255},          // CP_ANSI_1255
    {"ANSI_1256", "CP1256", 1256},          // CP_ANSI_1256
    {"ANSI_1257", "CP1257", 1257},          // CP_ANSI_1257
    {"ANSI_874", "CP874", 874},             // CP_ANSI_874
    {"ANSI_932", "CP932", 932},             // CP_ANSI_932
    {"ANSI_936", "CP936", 936},             // CP_ANSI_936
    {"ANSI_949", "CP949", 949},             // CP_ANSI_949
    {"ANSI_950", "CP950", 950},             // CP_ANSI_950
    {"ANSI_1361", "CP1361", 1361},          // CP_ANSI_1361
    {"ANSI_1200", "UTF-16LE", 1200},        // CP_ANSI_1200
    {"ANSI_1258", "CP1258", 1258},          // CP_ANSI_1258
    {"ANSI", nullptr, 0},                   // CP_ANSI: resolved to odAnsiCodePage()
    {"UTF8", "UTF-8", 65001},               // CP_UTF8
};

// Holds a real code page, not CP_UNDEFINED or CP_ANSI: odSetAnsiCodePage, the one writer, filters
// those out, and resolve() counts on it.
std::atomic<int> g_ansiCodePage{CP_ANSI_936};

// Turns placeholders and out-of-range ids into a concrete code page, so the result can index
// kCodePages. With the default setting CP_ANSI (45) becomes CP_ANSI_936 (39).
OdCodePageId resolve(OdCodePageId id) {
  if (id == CP_ANSI || id == CP_UNDEFINED || id < 0 || id >= CP_CNT) return odAnsiCodePage();
  return id;
}

// Converters are costly to open; keep one per code page and direction.
struct Converters {
  std::mutex lock;
  // Keyed by code page and direction (true means to UTF-16). A failed open is stored too, as -1,
  // so it is not tried again on each call.
  std::map<std::pair<int, bool>, iconv_t> open;
  ~Converters() {
    for (auto& [key, cd] : open)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};
Converters& converters() {
  static Converters c;
  return c;
}

// Runs iconv over the whole input; on an invalid sequence emits `bad` and skips
// one input unit.
std::string runIconv(OdCodePageId id, bool toUtf16, const char* in, std::size_t inLen, const char* bad,
                     std::size_t badLen, std::size_t unit, bool& ok) {
  ok = true;
  Converters& c = converters();
  // Held for the whole conversion, not just the lookup, because an iconv descriptor carries state
  // and cannot serve two threads at once.
  std::lock_guard<std::mutex> guard(c.lock);
  auto key = std::make_pair(static_cast<int>(id), toUtf16);
  auto it = c.open.find(key);
  if (it == c.open.end()) {
    // Not null here: resolve() removes CP_UNDEFINED and CP_ANSI, and both callers deal with
    // CP_ASCII before they get this far.
    const char* name = kCodePages[id].iconvName;
    iconv_t cd = toUtf16 ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
    it = c.open.emplace(key, cd).first;
  }
  iconv_t cd = it->second;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ok = false;
    return {};
  }
  // Puts the cached converter back in its initial state, which the previous text may have changed.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  // A first guess that the loop enlarges when needed: 3 input bytes start with 28 bytes of output.
  out.resize(inLen * 4 + 16);
  char* src = const_cast<char*>(in);
  std::size_t srcLeft = inLen;
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (srcLeft > 0) {
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      // iconv has already moved src past what it converted, so only the output needs care.
      // Resizing may move the buffer, hence dst is rebuilt from the count of bytes written.
      std::size_t used = out.size() - dstLeft;
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dstLeft = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL (truncated sequence at the end): replace one unit.
    std::size_t skip = std::min(unit, srcLeft);
    // The unit is 2 for UTF-16 input, which keeps the byte pairs aligned after a skip. Taking the
    // smaller of unit and srcLeft stops srcLeft from wrapping when a single odd byte remains.
    src += skip;
    srcLeft -= skip;
    // The replacement is written by hand, outside iconv's own space check, so room for it must be
    // made first.
    if (dstLeft < badLen) {
      std::size_t used = out.size() - dstLeft;
      out.resize(out.size() * 2 + badLen);
      dst = out.data() + used;
      dstLeft = out.size() - used;
    }
    for (std::size_t i = 0; i < badLen; ++i) *dst++ = bad[i];
    dstLeft -= badLen;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

const char* odCodePageName(OdCodePageId id) {
  if (id < 0 || id >= CP_CNT) return "";
  return kCodePages[id].dxfName;
}

OdCodePageId odCodePageFromName(const char* name) {
  if (!name || !*name) return CP_UNDEFINED;
  // Starts at 1 because row 0 has an empty name. "ANSI" gives CP_ANSI itself, unresolved.
  for (int i = 1; i < CP_CNT; ++i)
    if (strcasecmp(name, kCodePages[i].dxfName) == 0) return static_cast<OdCodePageId>(i);
  // Spellings seen in the wild.
  if (strcasecmp(name, "UTF-8") == 0) return CP_UTF8;
  if (strncasecmp(name, "ISO8859_", 8) == 0 || strncasecmp(name, "ISO-8859-", 9) == 0) {
    // The fourth character tells the spellings apart: '8' in "ISO8859_2", where the number starts
    // at 8, and '-' in "ISO-8859-2", where it starts at 9.
    int n = atoi(name + (name[3] == '8' ? 8 : 9));
    // Relies on the ISO ids being consecutive: 2 gives CP_8859_1 + 1, which is CP_8859_2. Part 15,
    // or text that atoi reads as 0, falls through to CP_UNDEFINED.
    if (n >= 1 && n <= 9) return static_cast<OdCodePageId>(CP_8859_1 + n - 1);
  }
  return CP_UNDEFINED;
}

OdCodePageId odCodePageFromDwgNumber(int number) {
  // The limit is CP_ANSI and not CP_CNT, so 46 does not turn into CP_UTF8, which is no drawing
  // code page.
  if (number < 0 || number > CP_ANSI) return CP_UNDEFINED;
  return static_cast<OdCodePageId>(number);
}

int odWindowsCodePage(OdCodePageId id) {
  if (id < 0 || id >= CP_CNT) return 0;
  // The CP_ANSI row itself holds 0, so the number comes from the current ANSI page. CP_UNDEFINED
  // is not resolved here and gives 0.
  if (id == CP_ANSI) return kCodePages[odAnsiCodePage()].windows;
  return kCodePages[id].windows;
}

OdCodePageId odAnsiCodePage() { return static_cast<OdCodePageId>(g_ansiCodePage.load()); }

void odSetAnsiCodePage(OdCodePageId id) {
  // Other ids are ignored silently. Storing CP_ANSI would make resolve() return a placeholder that
  // has no converter name.
  if (id > CP_UNDEFINED && id < CP_CNT && id != CP_ANSI) g_ansiCodePage = id;
}

std::u16string odDecodeCodePage(const char* bytes, std::size_t length, OdCodePageId id) {
  std::u16string out;
  if (!bytes || length == 0) return out;
  // Plain ASCII reads the same in every code page we convert.
  bool ascii = true;
  for (std::size_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
  id = resolve(id);
  // UTF-16 is left out because its zero bytes also pass the ASCII test: "A" stored as 41 00 would
  // come out as two characters.
  if (ascii && id != CP_ANSI_1200) {
    out.resize(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
  }
  if (id == CP_UTF8) return odUtf8ToUtf16(bytes, length);
  if (id == CP_ASCII) {
    out.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      out[i] = c < 0x80 ? c : 0xFFFD;
    }
    return out;
  }
  static const char kBad[2] = {'\xFD', '\xFF'};  // U+FFFD little-endian
  bool ok = false;
  std::string raw = runIconv(id, true, bytes, length, kBad, 2, id == CP_ANSI_1200 ? 2 : 1, ok);
  if (!ok) {  // no converter: read as Latin-1 rather than lose the text
    out.resize(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
  }
  // Joins the little-endian pairs whatever the host byte order: 2D 4E becomes U+4E2D. The unsigned
  // casts keep a byte such as 0xFF from being sign-extended over the other half.
  out.resize(raw.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                   (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  return out;
}

std::string odEncodeCodePage(const std::u16string& text, OdCodePageId id) {
  std::string out;
  bool ascii = true;
  for (char16_t c : text)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  id = resolve(id);
  if (ascii && id != CP_ANSI_1200) {
    out.reserve(text.size());
    for (char16_t c : text) out += static_cast<char>(c);
    return out;
  }
  if (id == CP_UTF8) return odUtf16ToUtf8(text);
  if (id == CP_ASCII) {
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }
  std::string le;
  le.resize(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Low byte first, to match the "UTF-16LE" name given to iconv_open.
    le[2 * i] = static_cast<char>(text[i] & 0xFF);
    le[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  bool ok = false;
  out = runIconv(id, false, le.data(), le.size(), "?", 1, 2, ok);
  if (!ok) {
    // Mirrors the Latin-1 fallback of decoding, so bytes read that way are written back unchanged;
    // characters from U+0100 up become '?'.
    out.clear();
    for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

std::u16string odUtf8ToUtf16(const char* bytes, std::size_t length) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(length);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  while (i < length) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // The count of continuation bytes the lead byte announces: 0xE4 gives 2. A stray continuation
    // byte (0x80 to 0xBF) gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    // E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    char32_t cp = c & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      // The length test comes first, so a sequence cut off at the end is not read past the buffer.
      if (i + k >= length || (s[i + k] & 0xC0) != 0x80) {
        good = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Besides broken sequences this refuses overlong forms (C0 80 decodes to 0, below 0x80),
    // values past U+10FFFF and encoded surrogates.
    if (!good || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += u'\xFFFD';
      // Moves on by one byte only, so a valid character right after a bad lead is still found. C0
      // 80 therefore gives two U+FFFD.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += extra + 1;
  }
  return out;
}

std::string odUtf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The reverse of the split in odUtf8ToUtf16: D83D DE00 gives U+1F600. The extra ++i consumes
      // the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, so it is replaced.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // U+00E9 becomes C3 A9; the longer forms below cut off 6 bits per continuation byte in the
      // same way.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
