/*
 * Turns the bit-coded values of one DWG object into the groups of its record, one call per stored
 * value. Each call reads first and files second, so calls must come in the stored order, and a
 * code of 0 still consumes its bits while filing nothing. Coded values go to the record's fields
 * and named ones to its kept list. When the record has forms, texts, colours and handles also
 * leave their stored shape there in reading order, which is how the writing side finds them again
 * by position.
 */
#include "sdk/dwg/objects/DwgFieldReader.h"

#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/objects/DwgDxfColor.h"

#include <utility>

namespace dwg {

bool DwgFieldReader::b(int code) {
  bool v = m_data.readB();
  if (code)
    putInt(code, v ? 1 : 0);
  return v;
}

int DwgFieldReader::bs(int code) {
  int v = m_data.readBS();
  if (code)
    putInt(code, v);
  return v;
}

std::int32_t DwgFieldReader::bl(int code) {
  std::int32_t v = m_data.readBL();
  if (code)
    putInt(code, v);
  return v;
}

double DwgFieldReader::bd(int code) {
  double v = m_data.readBD();
  if (code)
    putReal(code, v);
  return v;
}

// Reads the same bits as bd(); only the kind of the group differs, so that whoever takes it can
// tell radians from a plain real.
double DwgFieldReader::angle(int code) {
  double v = m_data.readBD();
  if (code)
    putAngle(code, v);
  return v;
}

int DwgFieldReader::rc(int code) {
  int v = m_data.readRC();
  if (code)
    putInt(code, v);
  return v;
}

int DwgFieldReader::rs(int code) {
  int v = m_data.readRS();
  if (code)
    putInt(code, v);
  return v;
}

std::int32_t DwgFieldReader::rl(int code) {
  std::int32_t v = m_data.readRL();
  if (code)
    putInt(code, v);
  return v;
}

double DwgFieldReader::rd(int code) {
  double v = m_data.readRD();
  if (code)
    putReal(code, v);
  return v;
}

// The stored bits may say no more than "same as `def`" or replace some of its bytes, so a wrong
// `def` gives a wrong value without any error.
double DwgFieldReader::dd(double def, int code) {
  double v = m_data.readDD(def);
  if (code)
    putReal(code, v);
  return v;
}

double DwgFieldReader::bt(int code) {
  double v = m_data.readBT();
  if (code)
    putReal(code, v);
  return v;
}

DwgPoint3d DwgFieldReader::be(int code) {
  DwgPoint3d v = m_data.readBE();
  if (code)
    putPoint(code, v);
  return v;
}

// Only x and y are stored; `z` comes from the caller and travels along in the result and in the
// group, which is still marked as a two-coordinate point.
DwgPoint3d DwgFieldReader::rd2(int code, double z) {
  DwgPoint2d p = m_data.read2RD();
  DwgPoint3d v{p.x, p.y, z};
  if (code)
    putPoint2d(code, v);
  return v;
}

DwgPoint3d DwgFieldReader::bd2(int code) {
  DwgPoint2d p = m_data.read2BD();
  DwgPoint3d v{p.x, p.y, 0.0};
  if (code)
    putPoint2d(code, v);
  return v;
}

DwgPoint3d DwgFieldReader::bd3(int code) {
  DwgPoint3d v = m_data.read3BD();
  if (code)
    putPoint(code, v);
  return v;
}

DwgPoint3d DwgFieldReader::rd3(int code) {
  DwgPoint3d v = m_data.read3RD();
  if (code)
    putPoint(code, v);
  return v;
}

std::u16string DwgFieldReader::t(int code) {
  std::u16string v = readText();
  if (code)
    putText(code, v);
  return v;
}

// The stored length (BS) is kept: some writers count a terminating NUL, and
// a few leave bytes after it, which are kept too.
std::u16string DwgFieldReader::readText() {
  // From 2007 the length and the characters both come from the string stream when there is one;
  // before, both lie in the data stream.
  bool wide = m_version >= DwgVersion::R2007;
  DwgBitReader& source = wide && m_data.stringStream() ? *m_data.stringStream() : m_data;
  // As an unsigned count a stored -1 means 65535 characters, not a negative length.
  auto length = static_cast<std::uint16_t>(source.readBS());
  DwgStoredForms* forms = m_rec.forms;
  // Taken before the push below, this is the text's own position among all texts read, and ties a
  // raw text to its length.
  auto index = forms ? static_cast<std::uint32_t>(forms->textLengths.size()) : 0u;
  if (forms)
    forms->textLengths.push_back(length);
  unsigned unitBits = wide ? 16 : 8;
  // Checked before anything is allocated: 300 wide characters need 4800 bits. The length is
  // already filed by now, so a failed text still holds its position.
  if (std::uint64_t(length) * unitBits > source.remainingBits()) {
    source.skipBits(source.remainingBits() + 1); // marks the overrun
    return {};
  }
  if (wide) {
    std::u16string s(length, u'\0');
    for (auto& c : s)
      c = static_cast<char16_t>(static_cast<std::uint16_t>(source.readRS()));
    // The text ends at its first NUL. "AB" with a counted NUL (length 3) needs only its length to
    // be restored, while "A", NUL, "B" has a character after the NUL and is kept raw as well.
    std::size_t nul = s.find(u'\0');
    if (nul != std::u16string::npos) {
      if (nul + 1 < s.size()) {
        std::string units;
        for (char16_t c : s) {
          // Raw texts are byte strings, so each unit is split low byte first: 0x0141 becomes 0x41,
          // 0x01. The writer joins them in the same order.
          units.push_back(static_cast<char>(c & 0xFF));
          units.push_back(static_cast<char>(c >> 8));
        }
        if (forms)
          forms->rawTexts.emplace_back(index, std::move(units));
      }
      s.resize(nul);
    }
    return s;
  }
  std::string bytes(length, '\0');
  source.readBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), length);
  std::size_t nul = bytes.find('\0');
  bool afterNul = nul != std::string::npos && nul + 1 < bytes.size();
  // Texts with \U+ or \M+ escapes keep their bytes too, since decoding and encoding again need not
  // give the same spelling.
  if (forms && (afterNul || bytes.find("\\U+") != std::string::npos || bytes.find("\\M+") != std::string::npos))
    forms->rawTexts.emplace_back(index, bytes);
  if (nul != std::string::npos)
    bytes.resize(nul);
  return dwgDecodeText(bytes, m_data.codePage());
}

DwgColor DwgFieldReader::cmc(int code) {
  DwgColor c = m_data.readCMC();
  if (m_rec.forms)
    m_rec.forms->colors.push_back(c);
  if (code)
    putColor(code, c);
  return c;
}

// The read through code 0 consumes the colour and records its form without filing a coded group;
// the whole colour is then kept by name.
DwgColor DwgFieldReader::cmc(const char* name) {
  DwgColor c = cmc(0);
  keep(name, dwgKeptColor(c));
  return c;
}

std::u16string DwgFieldReader::t(const char* name) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Text;
  g.s = readText();
  std::u16string v = g.s;
  keep(name, std::move(g));
  return v;
}

namespace {

// The kind stays at the group's default, as in keepInt().
DwgGroup intGroup(std::int64_t v) {
  DwgGroup g;
  g.i = v;
  return g;
}

DwgGroup realGroup(double v) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Real;
  g.p.x = v;
  return g;
}

} // namespace

bool DwgFieldReader::b(const char* name) {
  bool v = m_data.readB();
  keep(name, intGroup(v ? 1 : 0));
  return v;
}

int DwgFieldReader::bs(const char* name) {
  int v = m_data.readBS();
  keep(name, intGroup(v));
  return v;
}

std::int32_t DwgFieldReader::bl(const char* name) {
  std::int32_t v = m_data.readBL();
  keep(name, intGroup(v));
  return v;
}

// The unnamed default matters only in writing; here a value is always read, and the parameter just
// lets one recipe text serve both directions.
double DwgFieldReader::bd(const char* name, double) {
  double v = m_data.readBD();
  keep(name, realGroup(v));
  return v;
}

int DwgFieldReader::rc(const char* name) {
  int v = m_data.readRC();
  keep(name, intGroup(v));
  return v;
}

DwgPoint3d DwgFieldReader::bd3(const char* name, const DwgPoint3d&) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Point;
  g.p = m_data.read3BD();
  DwgPoint3d v = g.p;
  keep(name, std::move(g));
  return v;
}

std::uint64_t DwgFieldReader::h(const char* name, std::uint8_t) {
  std::uint64_t v = h();
  DwgGroup g;
  g.kind = DwgGroup::Kind::Handle;
  g.i = static_cast<std::int64_t>(v);
  keep(name, std::move(g));
  return v;
}

// The bits as bytes (the last one padded with zeros), their count in `i`.
void DwgFieldReader::keepBits(const char* name, std::uint64_t startBit, std::uint64_t endBit) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Binary;
  // An empty run, or one in a stream that has failed, still leaves a group under the name, with no
  // bytes.
  if (endBit > startBit && m_data.ok()) {
    // Works on a copy, so the recipe goes on from the end of the run and not from inside it.
    DwgBitReader copy = m_data;
    copy.setPosition(startBit);
    std::uint64_t n = endBit - startBit;
    g.i = static_cast<std::int64_t>(n);
    g.bin.reserve(static_cast<std::size_t>((n + 7) / 8));
    for (; n >= 8; n -= 8)
      g.bin.push_back(static_cast<std::uint8_t>(copy.readBits(8)));
    // A run of 13 bits gives one whole byte, then its last 5 bits moved up by 3; the count in `i`
    // tells how many bits of the last byte are real.
    if (n)
      g.bin.push_back(static_cast<std::uint8_t>(copy.readBits(static_cast<unsigned>(n)) << (8 - n)));
  }
  keep(name, std::move(g));
}

// Only x and y are overwritten, so a z set in the local beforehand survives.
DwgPoint3d DwgFieldReader::rd2(DwgPoint3d* v) {
  DwgPoint2d p = m_data.read2RD();
  v->x = p.x;
  v->y = p.y;
  return *v;
}

DwgPoint3d DwgFieldReader::bd2(DwgPoint3d* v) {
  DwgPoint2d p = m_data.read2BD();
  v->x = p.x;
  v->y = p.y;
  return *v;
}

std::vector<std::uint8_t> DwgFieldReader::bytes(std::size_t n, int code) {
  // A size beyond the stream is cut to the whole bytes left: with 20 bits remaining, 2 bytes are
  // read and the stream is marked malformed.
  if (n * 8 > m_data.remainingBits()) {
    m_data.markMalformed();
    n = m_data.remainingBits() / 8;
  }
  std::vector<std::uint8_t> v = m_data.readBytes(n);
  if (code)
    putBinary(code, v);
  return v;
}

std::uint64_t DwgFieldReader::h(int code) {
  DwgHandleRef ref = m_handles.readH();
  m_lastHandleCode = ref.code;
  if (m_rec.forms)
    m_rec.forms->handles.push_back(ref);
  // Relative references count from the record's own handle, so that must be set before the recipe
  // runs.
  std::uint64_t v = ref.resolve(m_rec.handle);
  if (code)
    putHandle(code, v);
  return v;
}

std::size_t DwgFieldReader::count(std::int64_t n, unsigned minBitsEach) {
  if (n <= 0)
    return 0;
  // With 100 bits left and 6 per item at most 16 items fit, so a claimed 1000 comes back as 16. A
  // minimum of 0 is treated as one bit per item.
  std::uint64_t limit = minBitsEach ? m_data.remainingBits() / minBitsEach : m_data.remainingBits();
  if (static_cast<std::uint64_t>(n) > limit) {
    m_data.markMalformed();
    return static_cast<std::size_t>(limit);
  }
  return static_cast<std::size_t>(n);
}

// Each value is made in its place at the end of the record's list (a list
// reused from record to record seldom grows).
DwgGroup& DwgFieldReader::file(int code, DwgGroup::Kind kind) {
  // The reference holds only until the next group is filed, which may move the list.
  DwgGroup& g = m_rec.fields.emplace_back();
  g.code = code;
  g.kind = kind;
  return g;
}

void DwgFieldReader::putInt(int code, std::int64_t v) { file(code, DwgGroup::Kind::Int).i = v; }

void DwgFieldReader::putReal(int code, double v) { file(code, DwgGroup::Kind::Real).p.x = v; }

void DwgFieldReader::putAngle(int code, double radians) { file(code, DwgGroup::Kind::Angle).p.x = radians; }

void DwgFieldReader::putPoint(int code, const DwgPoint3d& p) { file(code, DwgGroup::Kind::Point).p = p; }

// A point DXF gives with two coordinates (see DwgRecord.h).
void DwgFieldReader::putPoint2d(int code, const DwgPoint3d& p) {
  putPoint(code, p);
  // Relies on putPoint() having just appended the group, so that back() is this point.
  m_rec.fields.back().i = 2;
}

void DwgFieldReader::putText(int code, std::u16string s) { file(code, DwgGroup::Kind::Text).s = std::move(s); }

void DwgFieldReader::putHandle(int code, std::uint64_t h) {
  file(code, DwgGroup::Kind::Handle).i = static_cast<std::int64_t>(h);
}

void DwgFieldReader::putBinary(int code, std::vector<std::uint8_t> bytes) {
  file(code, DwgGroup::Kind::Binary).bin = std::move(bytes);
}

// A colour goes out the way DXF carries it: the index under `code` (62, 63, ...),
// a true colour under 420 + (code - 62) and a name under 430 + (code - 62).
void DwgFieldReader::putColor(int code, const DwgColor& c) {
  DwgDxfColor d = dwgDxfColorOf(c);
  putInt(code, d.index);
  // Code 63 has offset 1 and files its true colour under 421 and its name under 431. A code
  // outside 62 to 71 files the index alone.
  int offset = code - 62;
  if (d.hasTrueColor && offset >= 0 && offset < 10)
    putInt(420 + offset, d.trueColor);
  if (!d.name.empty() && offset >= 0 && offset < 10)
    putText(430 + offset, d.name);
}

} // namespace dwg
