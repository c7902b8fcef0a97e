// The header variables section: the header description's DWG layout gives
// every value in file order with its code, the releases that store it and the
// default a writer gives it; the reader walks it to read, the writer to write.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/DwgSectionFrame.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/objects/DwgInFiler.h"
#include "sdk/dwg/objects/DwgValues.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdCodePage.h"

namespace dwg {

namespace {

using Code = OdDbDwgHeaderCode;
using VarDesc = OdDbDwgHeaderSlot;
using FlagPart = OdDbDwgHeaderFlagPart;

// Clearing the lowest set bit leaves zero only when no second bit is set: 0x200 & 0x1FF is 0,
// while 0x1F & 0x1E is 0x1E.
constexpr bool isOneBit(const FlagPart& p) { return (p.mask & (p.mask - 1)) == 0; }
// A part is taken for a lineweight by its mask alone, so a part with the mask 0x1F must hold a
// lineweight code and not a plain number.
constexpr bool isLineweight(const FlagPart& p) { return p.mask == 0x1F; }

std::int64_t unpackFlag(const FlagPart& p, std::int64_t flags) {
  // The mask is in place within the flags word, so it applies before the shift; packFlag shifts
  // first and masks last for the same reason.
  const std::int64_t raw = (flags & p.mask) >> p.shift;
  if (isLineweight(p)) return dwgLineweightOfCode(static_cast<int>(raw));
  if (isOneBit(p)) return (raw != 0) != p.inverted ? 1 : 0;
  return raw;
}

std::int64_t packFlag(const FlagPart& p, std::int64_t value) {
  std::int64_t raw = value;
  if (isLineweight(p))
    raw = dwgLineweightCodeOf(static_cast<int>(value));
  else if (isOneBit(p))
    raw = (value != 0) != p.inverted ? 1 : 0;
  // Masking last keeps an oversized value out of the neighbouring parts: with shift 5 and mask
  // 0x60, a value of 5 becomes 0xA0 and is cut to 0x20.
  return (raw << p.shift) & p.mask;
}

void addInt(DwgHeaderVars& h, const char* name, std::int64_t v) {
  DwgHeaderValue hv;
  hv.name = name;
  hv.kind = DwgHeaderValue::Kind::Int;
  hv.intValue = v;
  h.values.push_back(std::move(hv));
}

}  // namespace

void dwgExpandHeaderFlags(DwgHeaderVars& h, std::int64_t flags) {
  for (const FlagPart& p : oddbDwgHeaderFlagParts()) addInt(h, p.name, unpackFlag(p, flags));
}

std::int64_t dwgHeaderFlagsOf(const DwgHeaderVars& vars) {
  // The raw word wins over the parts. While FLAGS is in the list, as it is once a read has stored
  // it, changing a part has no effect on the result.
  if (const DwgHeaderValue* raw = vars.find("FLAGS")) return raw->intValue;
  std::int64_t flags = 0;
  for (const FlagPart& p : oddbDwgHeaderFlagParts()) {
    const DwgHeaderValue* v = vars.find(p.name);
    flags |= packFlag(p, v ? v->intValue : p.whenMissing);
  }
  return flags;
}

void forEachDwgHeaderFlagPart(const std::function<void(std::string_view)>& fn) {
  for (const FlagPart& p : oddbDwgHeaderFlagParts()) fn(p.name);
}

namespace {

// The kind names the member that fileValue fills for the same code, so a new code has to be added
// to both; codes not listed here are filed through intValue.
DwgHeaderValue::Kind kindOf(Code code) {
  switch (code) {
    case Code::kBD:
    case Code::kTime:
      return DwgHeaderValue::Kind::Double;
    case Code::kT:
      return DwgHeaderValue::Kind::Text;
    case Code::kH:
    case Code::kHandSeed:
    case Code::kPlotStyleHandle:
      return DwgHeaderValue::Kind::Handle;
    case Code::kCMC:
      return DwgHeaderValue::Kind::Color;
    case Code::kP2RD:
      return DwgHeaderValue::Kind::Point2d;
    case Code::kP3BD:
      return DwgHeaderValue::Kind::Point3d;
    default:
      return DwgHeaderValue::Kind::Int;
  }
}

bool storedIn(const VarDesc& d, DwgVersion version) { return d.releases.contains(dwgDbVersion(version)); }

// Table controls are referenced as their hard owner, the rest as hard pointers.
std::uint8_t handleCodeOf(std::string_view name) { return name.ends_with("_CONTROL") ? 3 : 5; }

// Files one value either way: the reader fills `v`, the writer stores it.
template <class Filer>
void fileValue(Filer& f, Code code, std::string_view name, DwgHeaderValue& v) {
  switch (code) {
    case Code::kB:
      f.b(v.intValue);
      break;
    case Code::kBS:
      f.bs(v.intValue);
      break;
    case Code::kBL:
      f.bl(v.intValue);
      break;
    case Code::kBLL:
      f.bll(v.intValue);
      break;
    case Code::kRC:
      f.rc(v.intValue);
      break;
    case Code::kBD:
      f.bd(v.x);
      break;
    case Code::kT:
      f.t(v.text, v.storedLength);
      break;
    case Code::kH:
    case Code::kPlotStyleHandle:
      // The code from the name is a fallback for the writer, which prefers an absolute stored
      // code; the reader ignores it. BLOCK_CONTROL would give 3, CLAYER 5.
      f.handle(handleCodeOf(name), v.handle, v.storedCode);
      break;
    case Code::kHandSeed:
      f.inlineHandle(v.handle);
      break;
    case Code::kCMC:
      f.cmc(v.color);
      v.intValue = v.color.index;
      break;
    case Code::kTime:
      f.time(v.x);
      break;
    case Code::kP2RD:
      f.rd2(v.x, v.y);
      break;
    case Code::kP3BD:
      f.bd3(v.x, v.y, v.z);
      break;
  }
}

// The section's layout for one release, walked by both directions: `value`
// gives the variable to file (the reader's is empty), `filed` receives it.
// The plot style handle is stored only when $CEPSNTYPE says "by handle" (3).
template <class Filer, class Value, class Filed>
void fileHeaderLayout(Filer& f, DwgVersion version, Value&& value, Filed&& filed) {
  // The handle's slot has to come after $CEPSNTYPE in the layout, since the type is remembered as
  // the walk passes it. A release without that variable leaves 0, and the handle is skipped.
  std::int64_t plotStyleType = 0;
  for (const VarDesc& d : oddbDwgHeaderLayout()) {
    if (!storedIn(d, version) || (d.writeOnly && f.skipsWriteOnly())) continue;
    if (d.code == Code::kPlotStyleHandle && plotStyleType != 3) continue;
    DwgHeaderValue v = value(d);
    fileValue(f, d.code, d.name, v);
    // Taken after filing, because a reader's value is known only then, and before the move below
    // empties it.
    if (v.name == "$CEPSNTYPE") plotStyleType = v.intValue;
    filed(std::move(v));
  }
}

// Both references may name the same reader: then handles come from the data in layout order,
// otherwise from a stream of their own.
struct HeaderReader {
  DwgBitReader& data;
  DwgBitReader& handles;

  bool skipsWriteOnly() const { return true; }

  void b(std::int64_t& v) { v = data.readB(); }
  void bs(std::int64_t& v) { v = data.readBS(); }
  void bl(std::int64_t& v) { v = data.readBL(); }
  void bll(std::int64_t& v) { v = static_cast<std::int64_t>(data.readBLL()); }
  void rc(std::int64_t& v) { v = data.readRC(); }
  void bd(double& v) { v = data.readBD(); }
  void t(std::u16string& v, std::uint16_t& storedLength) {
    DwgBitReader& source =
        data.version() >= DwgVersion::R2007 && data.stringStream() ? *data.stringStream() : data;
    // The length is read once for storedLength, then the position is put back so that readT meets
    // the length again. It has to come from the stream that holds the text, which from 2007 is the
    // string stream when one is set.
    const std::uint64_t at = source.position();
    storedLength = static_cast<std::uint16_t>(source.readBS());
    source.setPosition(at);
    v = data.readT();
  }
  void handle(std::uint8_t, std::uint64_t& v, std::int8_t& storedCode) {
    const DwgHandleRef ref = handles.readH();
    // The section has no handle of its own, so a relative reference is resolved from 0.
    v = ref.resolve(0);
    storedCode = static_cast<std::int8_t>(ref.code);
  }
  void inlineHandle(std::uint64_t& v) { v = data.readH().value; }
  void cmc(DwgColor& v) { v = data.readCMC(); }
  void time(double& v) {
    std::int32_t day = 0, ms = 0;
    data.readTimeBLL(day, ms);
    v = day + ms / 86400000.0;
  }
  void rd2(double& x, double& y) {
    DwgPoint2d p = data.read2RD();
    x = p.x;
    y = p.y;
  }
  void bd3(double& x, double& y, double& z) {
    DwgPoint3d p = data.read3BD();
    x = p.x;
    y = p.y;
    z = p.z;
  }
};

struct HeaderWriter {
  DwgBitWriter& data;
  DwgBitWriter& handles;
  bool keptTail = false;

  // The kept tail holds what the file had in their place.
  bool skipsWriteOnly() const { return keptTail; }

  void b(std::int64_t& v) { data.writeB(v != 0); }
  // The narrowing casts here keep the low bits: 70000 filed as a BS is stored as 4464.
  void bs(std::int64_t& v) { data.writeBS(static_cast<std::int16_t>(v)); }
  void bl(std::int64_t& v) { data.writeBL(static_cast<std::int32_t>(v)); }
  void bll(std::int64_t& v) { data.writeBLL(static_cast<std::uint64_t>(v)); }
  void rc(std::int64_t& v) { data.writeRC(static_cast<std::uint8_t>(v)); }
  void bd(double& v) { data.writeBD(v); }
  void t(std::u16string& v, std::uint16_t storedLength) {
    // Length is counted as the file counts it: UTF-16 units from 2007, bytes in the code page
    // before, where one character may take two.
    const std::size_t units = data.version() >= DwgVersion::R2007
                                  ? v.size()
                                  : dwgEncodeText(v, data.codePage()).size();
    // A stored length one above the text means the file counted a closing null, so "abc" with 4
    // gets its null back. A default has 0 and never matches.
    if (storedLength == units + 1)
      data.writeT(v + u'\0');
    else
      data.writeT(v);
  }
  void handle(std::uint8_t code, std::uint64_t& v, std::int8_t storedCode) {
    // An absolute code as stored; a relative one needs an object to count from.
    const bool absolute = storedCode >= 2 && storedCode <= 5;
    handles.writeHandle(absolute ? static_cast<std::uint8_t>(storedCode) : code, v);
  }
  void inlineHandle(std::uint64_t& v) { data.writeHandle(0, v); }
  void cmc(DwgColor& v) { data.writeCMC(v); }
  void time(double& v) {
    std::int32_t day = 0, ms = 0;
    dwgSplitJulian(v, day, ms);
    data.writeTimeBLL(day, ms);
  }
  void rd2(double& x, double& y) { data.write2RD(DwgPoint2d{x, y}); }
  void bd3(double& x, double& y, double& z) { data.write3BD(DwgPoint3d{x, y, z}); }
};

// The value the writer files for `d`: the one `vars` holds, in the kind the
// file stores, or the variable's default.
DwgHeaderValue valueToWrite(const VarDesc& d, const DwgHeaderVars& vars, std::uint64_t handseed) {
  const DwgHeaderValue* v = d.writeOnly ? nullptr : vars.find(d.name);
  DwgHeaderValue w;
  w.name = d.name;
  w.kind = kindOf(d.code);
  const bool isDouble = v && v->kind == DwgHeaderValue::Kind::Double;
  // Tested before the missing case, because the parts can be present without a raw FLAGS value.
  // intValue is set for every kind; the color case below uses it.
  if (w.name == "FLAGS")
    w.intValue = dwgHeaderFlagsOf(vars);
  else if (!v)
    w.intValue = std::llround(d.defaultValue);
  else
    w.intValue = isDouble ? std::llround(v->x) : v->intValue;
  switch (w.kind) {
    case DwgHeaderValue::Kind::Double:
      w.x = !v ? d.defaultValue : isDouble ? v->x : double(v->intValue);
      break;
    case DwgHeaderValue::Kind::Point2d:
    case DwgHeaderValue::Kind::Point3d:
      if (v) {
        w.x = v->x;
        w.y = v->y;
        w.z = v->z;
      }
      break;
    case DwgHeaderValue::Kind::Text:
      w.text = v ? v->text : std::u16string(d.defaultText);
      w.storedLength = v ? v->storedLength : 0;
      break;
    case DwgHeaderValue::Kind::Handle:
      if (v && v->kind == DwgHeaderValue::Kind::Handle) {
        w.handle = v->handle;
        w.storedCode = v->storedCode;
      }
      if (d.code == Code::kHandSeed && handseed) w.handle = handseed;
      break;
    case DwgHeaderValue::Kind::Color:
      // A value of another kind serves as a color index, so an integer 7 becomes index 7.
      if (v && v->kind == DwgHeaderValue::Kind::Color)
        w.color = v->color;
      else
        w.color.index = static_cast<std::int16_t>(w.intValue);
      break;
    case DwgHeaderValue::Kind::Int:
      break;
  }
  return w;
}

// At most a few hundred bits follow the last named variable; more is a
// damaged section, whose tail is not worth keeping.
constexpr std::uint64_t kMostTailBits = 4096;

// Has to run after the variables are read, since it takes whatever the reader has left. With 13
// bits left it stores two bytes, read as 8 bits and then 5.
void keepTail(DwgBitReader& in, DwgHeaderVars::KeptBits& tail) {
  const std::uint64_t left = in.remainingBits();
  if (!in.ok() || left > kMostTailBits) return;
  tail.bits = static_cast<std::uint32_t>(left);
  for (std::uint64_t done = 0; done < left; done += 8)
    tail.bytes.push_back(static_cast<std::uint8_t>(
        in.readBits(static_cast<unsigned>(std::min<std::uint64_t>(8, left - done)))));
}

void writeTail(DwgBitWriter& out, const DwgHeaderVars::KeptBits& tail) {
  // Stops at the shorter of the bit count and the bytes, so a count larger than the bytes never
  // reads past them.
  for (std::uint32_t done = 0, i = 0; done < tail.bits && i < tail.bytes.size(); done += 8, ++i)
    out.writeBits(tail.bytes[i], std::min<std::uint32_t>(8, tail.bits - done));
}

}  // namespace

// Lists the variables a read can give, including the plot style handle that a particular file may
// lack. Parts of FLAGS come from forEachDwgHeaderFlagPart.
void forEachDwgHeaderVar(DwgVersion version,
                         const std::function<void(std::string_view, DwgHeaderValue::Kind)>& fn) {
  for (const VarDesc& d : oddbDwgHeaderLayout())
    if (storedIn(d, version) && !d.writeOnly) fn(d.name, kindOf(d.code));
}

bool readDwgHeaderSection(const std::uint8_t* bytes, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  DwgSectionFrame frame =
      readDwgSectionFrame(bytes, size, sentinel::kHeaderBegin, sentinel::kHeaderEnd, file);
  // A frame that does not fit ends the read at once; for the later problems the return value of
  // report decides whether to go on.
  if (!frame.valid) {
    problems.report("header variables", "section size does not fit");
    return false;
  }
  if (!frame.sentinelOk && !problems.report("header variables", "begin sentinel missing", true))
    return false;
  if (!frame.crcOk && !problems.report("header variables", "CRC mismatch", true)) return false;

  const bool split = file.version >= DwgVersion::R2007;
  // From 2007 the streams' bit count leads the data.
  file.headerData.assign(bytes + frame.dataStart - (split ? 4 : 0), bytes + frame.dataEnd);
  DwgBitReader& data = frame.data;
  DwgBitReader& handles = split ? frame.handles : frame.data;
  // Set before the walk, because HeaderReader::t chooses its source by it; the pointer is into
  // frame, which has to outlive the reads.
  if (split) data.setStringStream(&frame.strings);

  DwgHeaderVars& out = file.header;
  out.values.clear();
  out.values.reserve(oddbDwgHeaderLayout().size() + 8);
  HeaderReader reader{data, handles};
  fileHeaderLayout(
      reader, file.version,
      [](const VarDesc& d) {
        DwgHeaderValue v;
        v.name = d.name;
        v.kind = kindOf(d.code);
        return v;
      },
      [&](DwgHeaderValue&& v) {
        // Name and value are used before the move into the list; the parts are expanded after it,
        // so they follow FLAGS.
        if (v.name == "$HANDSEED") file.handseed = v.handle;
        const bool isFlags = v.name == "FLAGS";
        const std::int64_t flags = v.intValue;
        out.values.push_back(std::move(v));
        if (isFlags) dwgExpandHeaderFlags(out, flags);
      });
  keepTail(data, out.dataTail);
  if (split) keepTail(handles, out.handleTail);
  // This entry comes from the file's code page number, not from the section. Widening char by char
  // holds for ASCII names.
  if (const char* cpName = odCodePageName(odCodePageFromDwgNumber(file.codePage));
      cpName && *cpName) {
    DwgHeaderValue cp;
    cp.name = "$DWGCODEPAGE";
    cp.kind = DwgHeaderValue::Kind::Text;
    for (const char* c = cpName; *c; ++c) cp.text.push_back(static_cast<char16_t>(*c));
    out.values.push_back(std::move(cp));
  }

  // Checked last, so the values read so far stay in file.header even when this returns false.
  if (!data.ok() || !handles.ok() || (split && !frame.strings.ok())) {
    if (!problems.report("header variables", "data shorter than the variable list", true))
      return false;
  }
  return true;
}

// Pass the same writer twice to mix handles into the data, or two writers to split them; the
// layout follows data.version().
void writeDwgHeaderVars(const DwgHeaderVars& vars, std::uint64_t handseed, DwgBitWriter& data,
                        DwgBitWriter& handles) {
  HeaderWriter writer{data, handles, vars.dataTail.bits > 0};
  fileHeaderLayout(
      writer, data.version(),
      [&](const VarDesc& d) { return valueToWrite(d, vars, handseed); },
      [](DwgHeaderValue&&) {});
  writeTail(data, vars.dataTail);
  if (&handles != &data) writeTail(handles, vars.handleTail);
}

}  // namespace dwg
