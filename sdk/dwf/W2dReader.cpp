// The 2-D graphics stream reader. Single-byte opcodes carry no length, so an unknown one
// ends the reading (what came before it is kept); extended opcodes are skipped by their
// parentheses or their size. Every operand is read through a bounded cursor.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sdk/db/OdCmColor.h"
#include "sdk/dwf/DwfError.h"
#include "sdk/dwf/DwfInflate.h"
#include "sdk/dwf/W2dDictionary.h"
#include "sdk/dwf/W2dGraphics.h"
#include "sdk/dwf/W2dLinePatterns.h"
#include "sdk/dwf/W2dPalette.h"

namespace dwf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAngleUnit = 2.0 * kPi / 65536.0;  // angles are 1/65536 of a turn
constexpr int kNewestMajorRevision = 6;
// Each compressed run copies the rest of its input into a new buffer, so their number is capped as
// well as their total size.
constexpr std::size_t kMaxCompressedRuns = 64;

// Ends the reading; what was read before stays.
struct Stop {
  std::string why;
};

// Being noreturn, it lets functions such as findClose end in a call to it without returning a
// value.
[[noreturn]] void stop(const std::string& why) { throw Stop{why}; }

// A zero byte counts as white space too, so zero padding between opcodes or operands is passed
// over.
bool isSpace(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

// A read position over bytes the cursor does not own, so the buffer must outlive it. The rule kept
// throughout is m_pos <= m_size: reads check the remaining length first and throw Stop when it is
// too short. A narrower m_size confines a cursor to the operands of one opcode.
class Cursor {
 public:
  Cursor(const std::uint8_t* data, std::size_t size, std::size_t pos = 0) : m_d(data), m_size(size), m_pos(pos) {}

  bool atEnd() const { return m_pos >= m_size; }
  std::size_t pos() const { return m_pos; }
  std::size_t size() const { return m_size; }
  const std::uint8_t* data() const { return m_d; }
  // A position past the end is clamped, which keeps the subtraction in need() from wrapping.
  void seek(std::size_t pos) { m_pos = std::min(pos, m_size); }

  std::uint8_t peek() const {
    if (atEnd()) stop("the graphics end inside an opcode");
    return m_d[m_pos];
  }
  void need(std::size_t n) const {
    // Compares with what is left instead of adding n to m_pos, so a huge n cannot overflow the
    // sum.
    if (m_size - m_pos < n) stop("the graphics end inside an opcode");
  }
  void skip(std::size_t n) {
    need(n);
    m_pos += n;
  }
  std::uint8_t u8() {
    need(1);
    return m_d[m_pos++];
  }
  std::uint16_t u16() {
    need(2);
    const std::uint16_t v = static_cast<std::uint16_t>(m_d[m_pos] | (m_d[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  // Little-endian: the loop starts at the highest byte, so 01 02 00 00 gives 513.
  std::uint32_t u32() {
    need(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_d[m_pos + static_cast<std::size_t>(i)];
    m_pos += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A count: one byte, or 0 and then 256 + a 16-bit value.
  int count() {
    // The result lies between 1 and 65791 (256 + 65535) and is never 0. The bytes 00 2C 01 give
    // 256 + 300 = 556.
    const int n = u8();
    return n != 0 ? n : 256 + u16();
  }

  void skipSpace() {
    while (!atEnd() && isSpace(m_d[m_pos])) ++m_pos;
  }
  void skipSpaceAndParens() {
    while (!atEnd() && (isSpace(m_d[m_pos]) || m_d[m_pos] == '(' || m_d[m_pos] == ')')) ++m_pos;
  }
  // White space is skipped even when c does not follow, so a false result can still move the
  // position.
  bool consume(std::uint8_t c) {
    skipSpace();
    if (atEnd() || m_d[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  bool hasMore() {
    skipSpace();
    return !atEnd();
  }

  // Reads an optional sign and at least one digit; a sign alone stops the reading. The position
  // ends on the first byte that is not a digit, which asciiPoint and asciiColor then test for a
  // comma.
  std::int64_t asciiInt() {
    skipSpace();
    bool negative = false;
    if (!atEnd() && (m_d[m_pos] == '+' || m_d[m_pos] == '-')) negative = m_d[m_pos++] == '-';
    if (atEnd() || m_d[m_pos] < '0' || m_d[m_pos] > '9') stop("a number was expected in the graphics");
    std::int64_t v = 0;
    while (!atEnd() && m_d[m_pos] >= '0' && m_d[m_pos] <= '9') {
      // Once v reaches 2^53, further digits are consumed but no longer added. The value therefore
      // stays below about 9.1e16 and cannot overflow 64 bits, and the position still lands behind
      // the whole number.
      if (v < (std::int64_t(1) << 53)) v = v * 10 + (m_d[m_pos] - '0');
      ++m_pos;
    }
    return negative ? -v : v;
  }
  // Clamps to plus or minus 2^30, so the cast to int cannot change the value.
  int asciiSmallInt() {
    const std::int64_t v = asciiInt();
    return static_cast<int>(std::clamp<std::int64_t>(v, -(std::int64_t(1) << 30), std::int64_t(1) << 30));
  }
  // Collects at most 63 characters that can belong to a number, then converts them independently
  // of the locale. A decimal comma is turned into a point, so "2,5" reads as 2.5.
  double asciiReal() {
    skipSpace();
    char text[64];
    std::size_t n = 0;
    while (!atEnd() && n < sizeof text - 1) {
      const char c = static_cast<char>(m_d[m_pos]);
      if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' || c == 'e' || c == 'E')) break;
      text[n++] = c == ',' ? '.' : c;
      ++m_pos;
    }
    double v = 0.0;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    const char* begin = text[0] == '+' ? text + 1 : text;
    const auto result = std::from_chars(begin, text + n, v);
    if (n == 0 || result.ec != std::errc() || !std::isfinite(v)) stop("a real number was expected in the graphics");
    return v;
  }
  // "x,y": absolute.
  LogicalPoint asciiPoint() {
    LogicalPoint p;
    p.x = static_cast<double>(asciiInt());
    if (atEnd() || m_d[m_pos] != ',') stop("a point was expected in the graphics");
    ++m_pos;
    p.y = static_cast<double>(asciiInt());
    return p;
  }
  // A word ended by white space or a parenthesis.
  std::string word() {
    skipSpace();
    std::string s;
    while (!atEnd() && !isSpace(m_d[m_pos]) && m_d[m_pos] != '(' && m_d[m_pos] != ')') s.push_back(static_cast<char>(m_d[m_pos++]));
    return s;
  }
  OdString string();

 private:
  const std::uint8_t* m_d;
  std::size_t m_size;
  std::size_t m_pos;
};

// Returns -1 for a byte that is not a hexadecimal digit, which the caller must test before using
// the value.
int hexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first byte selects the form: single quotes for 8-bit text, double quotes for hexadecimal, a
// brace for counted 16-bit units, and anything else for a bare word. At the end of the data peek()
// stops the reading, so callers with an optional text ask hasMore() first.
OdString Cursor::string() {
  skipSpace();
  std::u16string units;
  const std::uint8_t first = peek();
  if (first == '\'') {
    ++m_pos;
    for (;;) {
      std::uint8_t c = u8();
      if (c == '\'') break;
      // A backslash makes the next byte literal, so an escaped quote does not end the text.
      if (c == '\\') c = u8();
      units.push_back(static_cast<char16_t>(c));  // 8-bit text: each byte one code unit
    }
  } else if (first == '"') {
    ++m_pos;
    for (;;) {
      if (peek() == '"') {
        ++m_pos;
        break;
      }
      // Each code unit is four digits, highest first: 0041 is the letter A. The end quote is
      // looked for only between such groups.
      need(4);
      int v = 0;
      for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(m_d[m_pos + static_cast<std::size_t>(i)]);
        if (d < 0) stop("a text in hexadecimal is damaged");
        v = v * 16 + d;
      }
      m_pos += 4;
      units.push_back(static_cast<char16_t>(v));
    }
  } else if (first == '{') {
    ++m_pos;
    const std::int32_t n = i32();
    // The count is in 16-bit units, so it is checked against half the remaining bytes before the
    // loop begins.
    if (n < 0 || static_cast<std::size_t>(n) > (m_size - m_pos) / 2) stop("a text runs past the end of the graphics");
    for (std::int32_t i = 0; i < n; ++i) units.push_back(static_cast<char16_t>(u16()));
    if (u8() != '}') stop("a text is not closed");
  } else {
    // A bare word ends before white space or a parenthesis, and that byte stays unread for the
    // caller.
    while (!atEnd() && !isSpace(m_d[m_pos]) && m_d[m_pos] != ')' && m_d[m_pos] != '(')
      units.push_back(static_cast<char16_t>(m_d[m_pos++]));
  }
  return OdString(units.data(), static_cast<int>(units.size()));
}

// The position of the ')' that closes an extended ASCII opcode whose '(' and token
// were read; quoted texts and nested binary runs do not count.
std::size_t findClose(const Cursor& from) {
  const std::uint8_t* d = from.data();
  const std::size_t size = from.size();
  std::size_t pos = from.pos();
  // The opening parenthesis was already consumed by the caller, so the depth starts at 1.
  int depth = 1;
  while (pos < size) {
    const std::uint8_t c = d[pos];
    // Skips to the closing quote, taking a backslash and the byte after it together, so
    // parentheses and escaped quotes inside the text are not counted.
    if (c == '\'') {
      ++pos;
      while (pos < size && d[pos] != '\'') pos += d[pos] == '\\' ? 2 : 1;
      ++pos;
      continue;
    }
    if (c == '{') {
      // Five bytes are the brace and its 32-bit length. The binary data behind them may hold any
      // byte, including parentheses, so it is jumped over by length: a length of 10 moves the
      // position by 15.
      if (size - pos < 5) break;
      Cursor n(d, size, pos + 1);
      const std::int32_t skip = n.i32();
      // Without a positive length there is no way to tell where the binary data ends.
      if (skip <= 0) stop("an extended opcode holds data of unknown length");
      if (static_cast<std::size_t>(skip) > size - pos - 5) break;
      pos += 5 + static_cast<std::size_t>(skip);
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return pos;
    ++pos;
  }
  stop("an extended opcode is not closed");
}

// Interprets one stream as a state machine: attribute opcodes change members such as m_rendition,
// m_fill and the font fields, and drawable opcodes build a primitive that emit() stamps with the
// state of that moment. Opcode order therefore matters, and an attribute holds until it is set
// again. Use one Reader per stream, since nothing resets this state.
class Reader {
 public:
  // The default palette applies until the stream brings its own map. It is assigned directly and
  // not through setColorMap, so m_mapIsDrawingPalette stays false for it.
  explicit Reader(W2dGraphics& out) : m_out(out) { m_colorMap.assign(defaultW2dPalette().begin(), defaultW2dPalette().end()); }

  void read(const std::uint8_t* data, std::size_t size) {
    // Outside the try block, so a refused header does not end up as a mere warning.
    readHeader(data, size);
    // The header, such as "(W2D V06.00)", is exactly 12 bytes long.
    Cursor c(data, size, 12);
    try {
      readOpcodes(c);
    } catch (const Stop& s) {
      m_out.warnings.push_back(s.why);
    }
    // A missing end mark is reported only when nothing else was, because an earlier stop already
    // explains why the end was not reached.
    if (!m_out.reachedEnd && m_out.warnings.empty()) m_out.warnings.push_back("the graphics end without (EndOfDWF)");
  }

 private:
  void readHeader(const std::uint8_t* d, std::size_t size) {
    auto digit = [&](std::size_t i) { return d[i] >= '0' && d[i] <= '9'; };
    // The length test must come first: it makes the fixed indexes that follow valid, including
    // those in digit().
    if (size < 12 || d[0] != '(' || d[4] != ' ' || d[5] != 'V' || d[8] != '.' || d[11] != ')' || !digit(6) ||
        !digit(7) || !digit(9) || !digit(10) || !(std::memcmp(d + 1, "DWF", 3) == 0 || std::memcmp(d + 1, "W2D", 3) == 0))
      refuse("the graphics stream has no (W2D Vnn.nn) header");
    const int major = (d[6] - '0') * 10 + (d[7] - '0');
    const int minor = (d[9] - '0') * 10 + (d[10] - '0');
    // Only the major number is compared, so every minor revision of 6 is accepted.
    if (major > kNewestMajorRevision)
      refuse("graphics of revision " + std::to_string(major) + "." + std::to_string(minor) + " are newer than this reader");
    // V06.00 becomes 600 and V00.30 becomes 30; the revision tests in the opcodes compare against
    // this form.
    m_out.revision = major * 100 + minor;
  }

  void readOpcodes(Cursor& c);
  void readExtendedAscii(Cursor& c);
  void readExtendedBinary(Cursor& c);
  void readFont(Cursor& c);

  // Binary coordinates are offsets from the current point, which moves with each point read. From
  // (100, 50), the offsets 5 and -10 give (105, 40), and the next offsets start there. Skipping a
  // point without reading it would shift every relative point after it.
  LogicalPoint point16(Cursor& c) {
    m_x += c.i16();
    m_y += c.i16();
    return {static_cast<double>(m_x), static_cast<double>(m_y)};
  }
  LogicalPoint point32(Cursor& c) {
    m_x += c.i32();
    m_y += c.i32();
    return {static_cast<double>(m_x), static_cast<double>(m_y)};
  }
  // The count is checked against the remaining bytes, 8 or 4 per point, before memory is reserved,
  // so a damaged count cannot ask for a huge allocation.
  std::vector<LogicalPoint> points(Cursor& c, std::int64_t n, bool wide) {
    if (n < 0 || static_cast<std::uint64_t>(n) > (c.size() - c.pos()) / (wide ? 8 : 4))
      stop("the graphics end inside an opcode");
    std::vector<LogicalPoint> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) pts.push_back(wide ? point32(c) : point16(c));
    return pts;
  }
  // These points are absolute and leave the current point m_x, m_y as it was.
  std::vector<LogicalPoint> asciiPoints(Cursor& c, std::int64_t n) {
    // Each point takes at least three bytes ("x,y").
    if (n < 0 || n > static_cast<std::int64_t>((c.size() - c.pos()) / 3)) stop("a point count in the graphics is out of range");
    std::vector<LogicalPoint> pts;
    for (std::int64_t i = 0; i < n; ++i) pts.push_back(c.asciiPoint());
    return pts;
  }
  // Gouraud sets: a point and four colour bytes per vertex; the first colour is kept.
  std::vector<LogicalPoint> gouraudPoints(Cursor& c, bool wide, W2dRendition& rendition) {
    const int n = c.count();
    // Each vertex takes 8 or 4 bytes of point plus 4 of colour. The whole set is checked before
    // the first point moves the current position.
    c.need(static_cast<std::size_t>(n) * (wide ? 12 : 8));
    std::vector<LogicalPoint> pts;
    for (int i = 0; i < n; ++i) {
      pts.push_back(wide ? point32(c) : point16(c));
      const std::uint32_t color = colorBytes(c);
      // The colour goes into the caller's rendition, with index -1 marking a colour that does not
      // come from the map. Later colours are still read, to stay in step with the data.
      if (i == 0) {
        rendition.argb = color;
        rendition.colorIndex = -1;
      }
    }
    return pts;
  }
  // Packs four bytes as 0xAARRGGBB. The bytes 10 20 30 FF give 0xFF102030, but 0xFF302010 below
  // revision 33. The revision must therefore be known before any colour is read.
  std::uint32_t colorBytes(Cursor& c) {
    std::uint8_t b[4];
    for (auto& v : b) v = c.u8();
    if (m_out.revision < 33) std::swap(b[0], b[2]);  // older streams store B, G, R, A
    return (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[0]) << 16) | (std::uint32_t(b[1]) << 8) | b[2];
  }

  // The colour is looked up now and stored with its index, so a colour map that arrives later does
  // not alter a selection already made. Negative indexes are recorded as -1.
  void selectIndex(std::int64_t index) {
    m_rendition.colorIndex = static_cast<int>(std::clamp<std::int64_t>(index, -1, 1 << 20));
    m_rendition.mapIsDrawingPalette = m_mapIsDrawingPalette;
    m_rendition.argb = index >= 0 && static_cast<std::size_t>(index) < m_colorMap.size()
                           ? m_colorMap[static_cast<std::size_t>(index)]
                           : 0;  // outside the map: transparent black, as viewers do
  }
  // Replaces the map and finds out whether it equals the drawing's own indexed palette: it must
  // have 256 entries, and entries 1 to 255 must match in RGB. Alpha and entry 0 are left out of
  // the comparison. The current colour is not looked up again.
  void setColorMap(std::vector<std::uint32_t> map) {
    m_colorMap = std::move(map);
    m_mapIsDrawingPalette = m_colorMap.size() == 256;
    for (int i = 1; i < 256 && m_mapIsDrawingPalette; ++i)
      m_mapIsDrawingPalette = (m_colorMap[static_cast<std::size_t>(i)] & 0xFFFFFF) == OdCmColor::aciToRgb(i);
  }
  // An ASCII colour: R,G,B,A or an index into the current map.
  void asciiColor(Cursor& c) {
    const std::int64_t first = c.asciiInt();
    // A comma right after the first number means R,G,B,A; otherwise that number was an index. The
    // comma is only peeked at, since asciiRgba consumes it.
    if (c.atEnd() || c.peek() != ',') {
      selectIndex(first);
      return;
    }
    m_rendition.argb = asciiRgba(c, first);
    m_rendition.colorIndex = -1;
  }
  // The caller has already read the red value; each further value needs its comma. Values are
  // clamped to 0..255, so 300 becomes 255 and cannot spill into the neighbouring channel when
  // packed.
  std::uint32_t asciiRgba(Cursor& c, std::int64_t red) {
    std::int64_t v[4] = {red, 0, 0, 255};
    for (int i = 1; i < 4; ++i) {
      if (!c.consume(',')) stop("a colour in the graphics is damaged");
      v[i] = c.asciiInt();
    }
    for (auto& x : v) x = std::clamp<std::int64_t>(x, 0, 255);
    return (std::uint32_t(v[3]) << 24) | (std::uint32_t(v[0]) << 16) | (std::uint32_t(v[1]) << 8) | std::uint32_t(v[2]);
  }

  // Hands a drawable over with the current attributes, unless it is hidden.
  void emit(W2dPrimitive p) {
    // Hidden drawables are dropped only here, after their operands were read, so the cursor and
    // the current point advance just as for visible ones.
    if (!m_visible) return;
    p.rendition = m_rendition;
    m_out.primitives.push_back(std::move(p));
  }
  void emitPolyline(std::vector<LogicalPoint> pts, bool filled) {
    if (pts.empty()) return;
    W2dPrimitive p;
    // Two points cannot enclose an area, so a filled outline that short stays a polyline.
    p.kind = filled && pts.size() >= 3 ? W2dKind::kPolygon : W2dKind::kPolyline;
    p.points = std::move(pts);
    emit(std::move(p));
  }
  void emitTriangles(std::vector<LogicalPoint> pts) {
    if (pts.size() < 3) return;
    W2dPrimitive p;
    p.kind = W2dKind::kTriangleStrip;
    p.points = std::move(pts);
    emit(std::move(p));
  }
  void emitContours(std::vector<int> sizes, std::vector<LogicalPoint> pts) {
    // Contours of fewer than three points enclose nothing.
    W2dPrimitive p;
    p.kind = W2dKind::kContourSet;
    std::size_t at = 0;
    // The sizes must add up to no more than pts.size(); both callers read exactly their sum. With
    // sizes 4, 2, 3, points 0 to 3 and 6 to 8 are copied, while points 4 and 5 are passed over
    // because at still advances.
    for (int n : sizes) {
      if (n >= 3) {
        p.points.insert(p.points.end(), pts.begin() + static_cast<std::ptrdiff_t>(at),
                        pts.begin() + static_cast<std::ptrdiff_t>(at) + n);
        p.contourSizes.push_back(n);
      }
      at += static_cast<std::size_t>(n);
    }
    if (!p.contourSizes.empty()) emit(std::move(p));
  }
  void emitDots(std::vector<LogicalPoint> pts) {
    if (pts.empty()) return;
    W2dPrimitive p;
    p.kind = W2dKind::kDots;
    p.points = std::move(pts);
    emit(std::move(p));
  }
  // A circular arc counter-clockwise from start to end, in 1/65536 of a turn.
  void emitArc(LogicalPoint centre, double radius, std::uint32_t start, std::uint32_t end, bool full) {
    if (radius == 0.0) {  // drawn as a dot
      emitDots({centre});
      return;
    }
    // A negative radius draws nothing.
    if (!(radius > 0.0)) return;
    W2dPrimitive p;
    p.kind = W2dKind::kArc;
    p.points.push_back(centre);
    p.major = p.minor = radius;
    setSweep(p, start, end, full);
    emit(std::move(p));
  }
  void emitEllipse(LogicalPoint centre, double major, double minor, std::uint32_t start, std::uint32_t end,
                   std::uint32_t tilt, bool full) {
    if (major == 0.0 && minor == 0.0) {
      emitDots({centre});
      return;
    }
    if (major == 0.0 || minor == 0.0) {  // flattened to a line through the centre
      // The line follows the axis that is left: the tilt itself when minor is 0, or a quarter turn
      // further when major is 0.
      const double t = (tilt % 65536) * kAngleUnit + (major == 0.0 ? kPi / 2 : 0.0);
      const double r = major == 0.0 ? minor : major;
      emitPolyline({{centre.x - r * std::cos(t), centre.y - r * std::sin(t)}, {centre.x + r * std::cos(t), centre.y + r * std::sin(t)}}, false);
      return;
    }
    if (!(major > 0.0) || !(minor > 0.0)) return;
    W2dPrimitive p;
    p.kind = W2dKind::kEllipse;
    p.points.push_back(centre);
    p.major = major;
    p.minor = minor;
    p.tilt = (tilt % 65536) * kAngleUnit;
    setSweep(p, start, end, full);
    emit(std::move(p));
  }
  // Equal angles, after reduction to one turn, mean a full sweep, and startAngle and endAngle are
  // then left unset. Otherwise the end is made larger than the start: 49152 to 16384 becomes 49152
  // to 81920, that is 270 to 450 degrees.
  void setSweep(W2dPrimitive& p, std::uint32_t start, std::uint32_t end, bool full) {
    start %= 65536;
    end %= 65536;
    p.full = full || start == end;
    if (p.full) return;
    if (end <= start) end += 65536;
    p.startAngle = start * kAngleUnit;
    p.endAngle = end * kAngleUnit;
  }
  void emitText(LogicalPoint at, OdString text) {
    if (text.isEmpty()) return;
    W2dPrimitive p;
    p.kind = W2dKind::kText;
    p.points.push_back(at);
    p.text = std::move(text);
    p.fontName = m_fontName;
    p.height = m_fontHeight;
    p.rotation = m_fontRotation * kAngleUnit;
    // 1024 stands for normal width, so 512 gives 0.5. A stored 0 is taken as normal width, so text
    // does not collapse.
    p.widthScale = m_fontWidthScale > 0 ? m_fontWidthScale / 1024.0 : 1.0;
    p.oblique = m_fontOblique * kAngleUnit;
    emit(std::move(p));
  }
  void emitImage(LogicalPoint lowerLeft, LogicalPoint upperRight) {
    W2dPrimitive p;
    p.kind = W2dKind::kImage;
    p.points = {lowerLeft, upperRight};
    emit(std::move(p));
  }

  // 0x18 text lists: a count n + 1, then n counts.
  void skipCountList(Cursor& c) {
    // count() returns at least 1, so n is never negative and an empty list is stored as 1.
    const int n = c.count() - 1;
    for (int i = 0; i < n; ++i) c.count();
  }

  W2dGraphics& m_out;
  // Kept in 64 bits so that long chains of 32-bit offsets do not wrap.
  std::int64_t m_x = 0;  // the current point
  std::int64_t m_y = 0;
  W2dRendition m_rendition;
  std::vector<std::uint32_t> m_colorMap;
  // Copied into the rendition when an index is selected, to tell which palette that index refers
  // to.
  bool m_mapIsDrawingPalette = false;
  // Affects polylines only; dots, triangle strips and contour sets do not look at it.
  bool m_fill = false;
  bool m_visible = true;
  OdString m_fontName;
  double m_fontHeight = 0.0;
  std::uint32_t m_fontRotation = 0;
  std::uint32_t m_fontWidthScale = 1024;
  std::uint32_t m_fontOblique = 0;
  // The active cursor points into the newest of these buffers, so they must live as long as the
  // reading goes on.
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> m_inflated;  // inputs after decompression
  // Decompressed bytes over all runs, so that the runs share one limit of kMaxInflated.
  std::size_t m_inflatedTotal = 0;
};

// Reads one opcode per round until the data or the stream ends. The cursor is passed by reference
// because readExtendedBinary may replace it with one over decompressed data, and the loop then
// simply carries on in there. Each case must consume exactly its operands, or the next round would
// take operand bytes for an opcode.
void Reader::readOpcodes(Cursor& c) {
  for (;;) {
    c.skipSpace();
    if (c.atEnd()) return;
    const std::uint8_t op = c.u8();
    switch (op) {
      case '(':
        readExtendedAscii(c);
        if (m_out.reachedEnd) return;
        break;
      case '{':
        readExtendedBinary(c);
        break;
      // Drawables.
      case 0x0C: emitPolyline(points(c, 2, false), false); break;
      case 'l': emitPolyline(points(c, 2, true), false); break;
      case 'L': emitPolyline(asciiPoints(c, 2), false); break;
      case 0x10: emitPolyline(points(c, c.count(), false), m_fill); break;
      case 'p': emitPolyline(points(c, c.count(), true), m_fill); break;
      case 'P': emitPolyline(asciiPoints(c, c.asciiInt()), m_fill); break;
      case 0x14: emitTriangles(points(c, c.count(), false)); break;
      case 't': emitTriangles(points(c, c.count(), true)); break;
      case 'T': emitTriangles(asciiPoints(c, c.asciiInt())); break;
      case 0x0B:
      case 'k': {
        const int n = c.count();
        std::vector<int> sizes;
        // 64 bits are needed: 65791 contours of 65791 points make 4328455681, more than 32 bits
        // hold. points() then rejects a total that the data cannot contain.
        std::int64_t total = 0;
        for (int i = 0; i < n; ++i) {
          sizes.push_back(c.count());
          total += sizes.back();
        }
        emitContours(std::move(sizes), points(c, total, op == 'k'));
        break;
      }
      case 0x07:
      case 'g':
      case 0x11:
      case 'q': {
        // The vertex colour is placed in m_rendition because emit() copies from there; afterwards
        // the previous colour is restored, so it does not leak into later drawables.
        const W2dRendition saved = m_rendition;
        std::vector<LogicalPoint> pts = gouraudPoints(c, op == 'g' || op == 'q', m_rendition);
        if (op == 0x07 || op == 'g')
          emitTriangles(std::move(pts));
        else
          emitPolyline(std::move(pts), false);
        m_rendition = saved;
        break;
      }
      case 0x12: {
        const LogicalPoint centre = point16(c);
        emitArc(centre, c.u16(), 0, 0, true);
        break;
      }
      case 'r': {
        const LogicalPoint centre = point32(c);
        emitArc(centre, c.i32(), 0, 0, true);
        break;
      }
      case 'R': {
        const LogicalPoint centre = c.asciiPoint();
        emitArc(centre, static_cast<double>(c.asciiInt()), 0, 0, true);
        break;
      }
      case 0x92: {
        const LogicalPoint centre = point32(c);
        const double radius = c.i32();
        std::uint32_t start = c.u16();
        std::uint32_t end = c.u16();
        if (m_out.revision <= 30) {  // older convention: equal angles draw nothing
          if (start == end) break;
          // Here the end angle is raised by one unit: 0 to 65535 becomes 0 to 65536, which
          // setSweep reduces to equal angles and so a full circle.
          ++end;
        }
        emitArc(centre, radius, start, end, false);
        break;
      }
      case 'e': {
        const LogicalPoint centre = point32(c);
        const double major = c.i32();
        const double minor = c.i32();
        const std::uint32_t start = c.u16();
        const std::uint32_t end = c.u16();
        emitEllipse(centre, major, minor, start, end, c.u16(), false);
        break;
      }
      case 'E': {
        const LogicalPoint centre = c.asciiPoint();
        // The two radii are written as a pair "major,minor", so the point reader serves for them.
        const LogicalPoint radii = c.asciiPoint();
        emitEllipse(centre, radii.x, radii.y, 0, 0, 0, true);
        break;
      }
      case 0x8D: emitDots(points(c, c.count(), false)); break;
      case 'm': emitDots(points(c, c.count(), true)); break;
      case 'M': emitDots(asciiPoints(c, c.asciiInt())); break;
      case 'x': {
        const LogicalPoint at = point32(c);
        emitText(at, c.string());
        break;
      }
      case 0x18: {
        // The anchor is taken before the text box below moves the current point.
        const LogicalPoint at = point32(c);
        OdString text = c.string();
        skipCountList(c);  // overscore
        skipCountList(c);  // underscore
        for (int i = 0; i < 4; ++i) point32(c);  // the text box, chained like all points
        // From revision 6.00 on, one more list follows and has to be consumed to reach the next
        // opcode.
        if (m_out.revision >= 600) skipCountList(c);
        emitText(at, std::move(text));
        break;
      }
      // Attributes.
      case 'c': selectIndex(c.u8()); break;
      case 'C': selectIndex(c.asciiInt()); break;
      case 0x03:
        m_rendition.argb = colorBytes(c);
        m_rendition.colorIndex = -1;
        break;
      case 'F': m_fill = true; break;
      case 'f': m_fill = false; break;
      case 'V': m_visible = true; break;
      case 'v': m_visible = false; break;
      case 0x17: m_rendition.lineWeight = std::max<std::int32_t>(0, c.i32()); break;
      case 0xAC: m_rendition.layer = c.count(); break;
      case 0xCC: {
        const int n = c.count();
        // Numbers outside the known patterns fall back to solid.
        m_rendition.linePattern = linePatternName(n) ? n : kSolidLinePattern;
        break;
      }
      case 0x06: readFont(c); break;
      // Sets the current point outright instead of adding to it; later binary points count from
      // here.
      case 'O':
        m_x = c.i32();
        m_y = c.i32();
        break;
      // This and the next few opcodes have no effect on the output, but their operands are read so
      // that the next opcode is found.
      case 'G':
      case 'S': c.asciiInt(); break;
      case 's':
      case 'N': c.i32(); break;
      case 'n': c.i16(); break;
      case 0x0E: break;
      // With no length to skip by, going on would mean guessing. The opcode byte was already
      // consumed, hence pos() - 1; after a compressed run that position counts within the
      // decompressed buffer.
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", op);
        stop(std::string("unknown opcode ") + hex + " in the graphics at byte " + std::to_string(c.pos() - 1) +
             "; the rest of the sheet is not read");
      }
    }
  }
}

// A bit mask says which fields follow, and they are stored in ascending order of their bits, so
// the order of these lines is the layout of the data. Fields that are absent keep their earlier
// values.
void Reader::readFont(Cursor& c) {
  const std::uint16_t fields = c.u16();
  // A field with an unknown bit has an unknown size, so whatever follows it could not be located.
  if (fields & ~0x07FFu) stop("a font opcode has fields this reader does not know");
  if (fields & 0x0001) m_fontName = c.string();
  if (fields & 0x0002) c.u8();  // charset
  if (fields & 0x0004) c.u8();  // pitch
  if (fields & 0x0008) c.u8();  // family
  if (fields & 0x0010) c.u8();  // style
  if (fields & 0x0020) m_fontHeight = std::max<std::int32_t>(0, c.i32());
  if (fields & 0x0040) m_fontRotation = c.u16();
  if (fields & 0x0080) m_fontWidthScale = c.u16();
  if (fields & 0x0100) c.u16();  // spacing
  if (fields & 0x0200) m_fontOblique = c.u16();
  if (fields & 0x0400) c.i32();  // flags
}

void Reader::readExtendedAscii(Cursor& c) {
  const std::string token = c.word();
  // Handled before the search for the closing parenthesis, so the end mark counts even if the data
  // stops right after the word.
  if (token == "EndOfDWF") {
    m_out.reachedEnd = true;
    return;
  }
  const std::size_t close = findClose(c);
  // The operands get a cursor of their own that ends before the closing parenthesis, while c moves
  // past it at once. A handler may thus leave operands unread, and none can read into the next
  // opcode.
  Cursor a(c.data(), close, c.pos());  // the operands
  c.seek(close + 1);
  if (token == "Color") {
    asciiColor(a);
  } else if (token == "ColorMap") {
    const std::int64_t n = a.asciiInt();
    // Checked before the loop; 256 is also the size setColorMap needs for its palette comparison.
    if (n < 1 || n > 256) stop("a colour map has " + std::to_string(n) + " entries");
    std::vector<std::uint32_t> map;
    for (std::int64_t i = 0; i < n; ++i) map.push_back(asciiRgba(a, a.asciiInt()));
    setColorMap(std::move(map));
  } else if (token == "Layer") {
    const int number = a.asciiSmallInt();
    // The name is optional. The first name given for a number is kept, and later ones do not
    // replace it.
    if (a.hasMore()) {
      OdString name = a.string();
      if (!m_out.layerNames.count(number)) m_out.layerNames[number] = name;
    }
    m_rendition.layer = number;
  } else if (token == "LineWeight") {
    m_rendition.lineWeight = std::max(0, a.asciiSmallInt());
  } else if (token == "LinePattern") {
    const int n = linePatternNumber(a.string().toUtf8());
    m_rendition.linePattern = n ? n : kSolidLinePattern;
  } else if (token == "Units") {
    if (a.hasMore() && a.peek() != '(') a.string();  // the label is a display hint
    // Read into a local array first, so a damaged matrix stops the reading without leaving half of
    // it in m_out.units.
    double u[16];
    for (double& v : u) {
      a.skipSpaceAndParens();
      v = a.asciiReal();
    }
    std::copy(u, u + 16, m_out.units);
    m_out.hasUnits = true;
  } else if (token == "PlotInfo") {
    a.word();          // show / hide
    a.asciiInt();      // rotation
    const std::string units = a.word();
    double v[6];
    for (double& x : v) x = a.asciiReal();
    double m[9];
    for (double& x : m) {
      // The matrix may be grouped with parentheses, which are treated like white space here.
      a.skipSpaceAndParens();
      x = a.asciiReal();
    }
    std::copy(m, m + 9, m_out.plotMatrix);
    m_out.plotLeft = v[2];
    m_out.plotBottom = v[3];
    m_out.plotUnits = units;
    m_out.hasPlotInfo = true;
  } else if (token == "Title") {
    if (a.hasMore()) m_out.title = a.string();
  } else if (token == "Contour") {
    const std::int64_t n = a.asciiInt();
    // 65791 is also the largest value count() can return, so both forms of contour set share the
    // same limit.
    if (n < 0 || n > 65791) stop("a contour set has " + std::to_string(n) + " contours");
    std::vector<int> sizes;
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      sizes.push_back(static_cast<int>(std::clamp<std::int64_t>(a.asciiInt(), 0, 65791)));
      total += sizes.back();
    }
    emitContours(std::move(sizes), asciiPoints(a, total));
  } else if (token == "Circle") {
    const LogicalPoint centre = a.asciiPoint();
    const double radius = static_cast<double>(a.asciiInt());
    // Without angles the circle is complete.
    if (a.hasMore()) {
      const LogicalPoint angles = a.asciiPoint();
      emitArc(centre, radius, static_cast<std::uint32_t>(angles.x), static_cast<std::uint32_t>(angles.y), false);
    } else {
      emitArc(centre, radius, 0, 0, true);
    }
  } else if (token == "Ellipse") {
    const LogicalPoint centre = a.asciiPoint();
    const LogicalPoint radii = a.asciiPoint();
    if (a.hasMore()) {
      const LogicalPoint angles = a.asciiPoint();
      const std::int64_t tilt = a.hasMore() ? a.asciiInt() : 0;
      emitEllipse(centre, radii.x, radii.y, static_cast<std::uint32_t>(angles.x), static_cast<std::uint32_t>(angles.y),
                  static_cast<std::uint32_t>(tilt), false);
    } else {
      emitEllipse(centre, radii.x, radii.y, 0, 0, 0, true);
    }
  } else if (token == "Text") {
    const LogicalPoint at = a.asciiPoint();
    emitText(at, a.string());
  } else if (token == "Image" || token == "Group4PNGImage") {
    a.string();     // format
    a.asciiInt();   // identifier
    a.asciiPoint(); // columns, rows
    // Read in a separate statement because the order in which function arguments are evaluated is
    // not fixed, and this corner comes first in the data.
    const LogicalPoint lowerLeft = a.asciiPoint();
    emitImage(lowerLeft, a.asciiPoint());
  } else if (token == "Font") {
    // Each option is a parenthesised group of its own, such as (Height 200). It gets its own
    // cursor, and a moves past the group before the value is read, so unknown keys are skipped
    // whole.
    while (a.consume('(')) {
      const std::string key = a.word();
      const std::size_t end = findClose(a);
      Cursor o(a.data(), end, a.pos());
      a.seek(end + 1);
      // Negative angles wrap to the matching positive one: -16384 becomes 49152, because 2^32 is a
      // multiple of 65536.
      if (key == "Name") m_fontName = o.string();
      else if (key == "Height") m_fontHeight = std::max(0, o.asciiSmallInt());
      else if (key == "Rotation") m_fontRotation = static_cast<std::uint32_t>(o.asciiSmallInt()) % 65536;
      else if (key == "Widthscale") m_fontWidthScale = static_cast<std::uint32_t>(std::max(0, o.asciiSmallInt()));
      else if (key == "Oblique") m_fontOblique = static_cast<std::uint32_t>(o.asciiSmallInt()) % 65536;
    }
  }
  // Every other token (metadata, views, viewports, line styles, ...) draws nothing.
}

void Reader::readExtendedBinary(Cursor& c) {
  const std::int32_t size = c.i32();
  const std::uint16_t opcode = c.u16();
  // Tested before the size check below, because the size field is not used for this opcode: the
  // decompressor reports how much it consumed.
  if (opcode == 0x0011) {  // zlib: the rest of the stream comes out of it
    if (m_inflated.size() >= kMaxCompressedRuns) stop("too many compressed runs in the graphics");
    std::size_t consumed = 0;
    std::vector<std::uint8_t> plain =
        inflateZlib(c.data() + c.pos(), c.size() - c.pos(), w2dZlibDictionary(), kMaxInflated - m_inflatedTotal, consumed);
    m_inflatedTotal += plain.size();
    Cursor after(c.data(), c.size(), c.pos() + consumed);
    if (after.atEnd() || after.u8() != '}') stop("a compressed run of the graphics is not closed");
    auto next = std::make_unique<std::vector<std::uint8_t>>(std::move(plain));
    // Whatever followed the run is appended behind the decompressed bytes, so the opcode loop
    // needs no stack of inputs. The old buffer is still alive during this copy, since m_inflated
    // keeps it.
    next->insert(next->end(), c.data() + after.pos(), c.data() + c.size());
    c = Cursor(next->data(), next->size());
    m_inflated.push_back(std::move(next));
    return;
  }
  if (opcode == 0x0010 || opcode == 0x0123)
    stop("the graphics use the older LZ compression, which this reader does not read");
  // The size counts the two opcode bytes, the operands and the closing brace, so 3 is the least
  // possible. A size of 10 means 7 operand bytes and the brace.
  if (size < 3 || static_cast<std::size_t>(size - 2) > c.size() - c.pos())
    stop("an extended binary opcode of the graphics has a bad size");
  const std::size_t end = c.pos() + static_cast<std::size_t>(size - 2);
  if (c.data()[end - 1] != '}') stop("an extended binary opcode of the graphics is not closed");
  // The operand cursor ends before the brace, and c is already moved past it, so operands left
  // unread here do no harm to what follows.
  Cursor d(c.data(), end - 1, c.pos());
  c.seek(end);
  switch (opcode) {
    case 0x0001: {
      int n = d.u8();
      // The count is a single byte, so 0 stands for 256.
      if (n == 0) n = 256;
      std::vector<std::uint32_t> map;
      for (int i = 0; i < n; ++i) map.push_back(colorBytes(d));
      setColorMap(std::move(map));
      break;
    }
    case 0x0002: case 0x0003: case 0x0004: case 0x0005: case 0x0006:
    case 0x0007: case 0x0008: case 0x0009: case 0x000C: case 0x000D: {
      d.u16();  // columns
      d.u16();  // rows
      // Reading the corners moves the current point, as with any binary point. The image data
      // behind them is left unread.
      const LogicalPoint lowerLeft = point32(d);
      emitImage(lowerLeft, point32(d));
      break;
    }
    default:
      break;  // fonts, guids, directories, ...: nothing to draw
  }
}

}  // namespace

// A Stop is caught inside read(), so data damaged after the header still yields the primitives
// gathered up to there, along with a warning. A caller should look at warnings to tell a partial
// sheet from a complete one.
W2dGraphics readW2d(const std::uint8_t* data, std::size_t size) {
  W2dGraphics out;
  Reader reader(out);
  reader.read(data, size);
  return out;
}

}  // namespace dwf
