// Field order of the non-graphical objects: table controls and records,
// dictionaries, xrecords, layouts, groups and the small objects around them.
//
// Each recipe is a template over DwgFieldReader and DwgFieldWriter: reading, it
// files the values of one object; writing, it takes them back from the record
// and encodes them in the same order. Values the stored bits hold but no DXF
// group carries are kept in the record by name, so that a record that was read
// writes back the bits it came from.

#include "sdk/dwg/objects/DwgRecipes.h"

#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/objects/DwgValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dwg {
namespace {

using V = DwgVersion;

// ---- values kept by name ---------------------------------------------------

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

DwgGroup handleGroup(std::uint64_t v) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Handle;
  g.i = static_cast<std::int64_t>(v);
  return g;
}

DwgGroup textGroup(std::u16string s) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Text;
  g.s = std::move(s);
  return g;
}

DwgGroup binaryGroup(std::vector<std::uint8_t> bytes) {
  DwgGroup g;
  g.kind = DwgGroup::Kind::Binary;
  g.bin = std::move(bytes);
  return g;
}

// The n-th value kept under `name`; null when there are fewer.
const DwgGroup* keptValue(const DwgRecord& r, std::string_view name, std::size_t nth = 0) {
  for (const DwgNamedValue& k : r.kept)
    if (k.name == name && nth-- == 0)
      return &k.value;
  return nullptr;
}

std::size_t keptCount(const DwgRecord& r, std::string_view name) {
  return static_cast<std::size_t>(
      std::count_if(r.kept.begin(), r.kept.end(), [&](const DwgNamedValue& k) { return k.name == name; }));
}

// The n-th filed group of a code, whether or not the writer has used it.
const DwgGroup* filedGroup(const DwgRecord& r, int code, std::size_t nth = 0) {
  for (const DwgGroup& g : r.fields)
    if (g.code == code && nth-- == 0)
      return &g;
  return nullptr;
}

// Reading keeps a value; writing has it already.
template <class F>
void keep(F& f, const char* name, DwgGroup g) {
  if constexpr (!F::kWriting)
    f.record().kept.push_back({name, std::move(g)});
}

// Writing: the kept integer (the n-th of its name), or `fallback`; reading: `fallback`.
template <class F>
std::int64_t keptInt(F& f, const char* name, std::size_t nth, std::int64_t fallback) {
  if constexpr (F::kWriting) {
    if (const DwgGroup* g = keptValue(f.record(), name, nth))
      return g->i;
  }
  return fallback;
}

// A handle no DXF group carries, kept by name.
template <class F>
void keptHandle(F& f, const char* name, std::size_t nth, std::uint8_t defaultCode) {
  std::uint64_t v = static_cast<std::uint64_t>(keptInt(f, name, nth, 0));
  f.h(&v, defaultCode);
  keep(f, name, handleGroup(v));
}

template <class F>
void keptText(F& f, const char* name) {
  std::u16string v;
  if constexpr (F::kWriting) {
    if (const DwgGroup* g = keptValue(f.record(), name))
      v = g->s;
  }
  f.t(&v);
  keep(f, name, textGroup(std::move(v)));
}

// ---- links and flags -------------------------------------------------------

// One structural handle of the record's links.
template <class F>
std::uint64_t link(F& f, std::uint64_t DwgLinks::*member, std::uint8_t defaultCode) {
  return f.h(&(f.record().links.*member), defaultCode);
}

// A list of handles: reading, `n` of them while the stream has any; writing,
// every one the list holds.
template <class F, class List>
void handleList(F& f, List& list, std::size_t n, std::uint8_t defaultCode) {
  if constexpr (F::kWriting) {
    for (std::uint64_t h : list)
      f.h(&h, defaultCode);
  } else {
    for (std::size_t i = 0; i < n && f.handlesLeft(); ++i)
      list.push_back(f.h());
  }
}

// A bit of the table record's DXF 70 flags.
template <class F>
bool flagBit(F& f, int mask) {
  bool v = (f.record().tableFlags & mask) != 0;
  f.b(&v);
  if constexpr (!F::kWriting) {
    if (v)
      f.record().tableFlags |= mask;
  }
  return v;
}

// A count that the writer takes from the size of what follows.
template <class F>
std::int32_t countBL(F& f, std::size_t writerCount) {
  std::int32_t n = static_cast<std::int32_t>(writerCount);
  f.bl(&n);
  return n;
}

// ---- table controls ------------------------------------------------------

template <class F>
void controlEntries(F& f, bool withExtras = false) {
  auto& l = f.record().links;
  std::size_t n = static_cast<std::size_t>(std::max<std::int32_t>(0, f.bl(70)));
  int extra = static_cast<int>(l.extra.size());
  if (withExtras && f.since(V::R2000))
    f.rc(&extra);
  else
    extra = 0;
  handleList(f, l.entries, n, 2);
  handleList(f, l.extra, static_cast<std::size_t>(extra), 3);
}

template <class F>
void plainControl(F& f) {
  controlEntries(f);
}

template <class F>
void blockControl(F& f) {
  controlEntries(f);
  link(f, &DwgLinks::modelSpace, 3);
  link(f, &DwgLinks::paperSpace, 3);
}

template <class F>
void linetypeControl(F& f) {
  controlEntries(f);
  link(f, &DwgLinks::byBlock, 3);
  link(f, &DwgLinks::byLayer, 3);
}

template <class F>
void dimstyleControl(F& f) {
  controlEntries(f, true);
}

// ---- table records -------------------------------------------------------

// Name and xref bits common to every record; the xref block handle comes
// first in the record's own handles.
template <class F>
void recordPrefix(F& f) {
  f.t(&f.record().name);
  if (f.before(V::R2007)) {
    // Files mark ordinary records referenced; a new record is too.
    bool referenced = keptInt(f, "referenced", 0, 1) != 0;
    f.b(&referenced);
    keep(f, "referenced", intGroup(referenced));
    f.bs("xrefIndex");
    flagBit(f, 16);
  } else {
    int word = static_cast<int>(keptInt(f, "xrefWord", 0, 0) & ~0x100);
    if (f.record().tableFlags & 16)
      word |= 0x100;
    f.bs(&word);
    keep(f, "xrefWord", intGroup(word));
    if constexpr (!F::kWriting) {
      if (word & 0x100)
        f.record().tableFlags |= 16;
    }
  }
  keptHandle(f, "xrefBlock", 0, 5);
}

template <class F>
void blockHeader(F& f) {
  recordPrefix(f);
  auto& l = f.record().links;
  flagBit(f, 1); // anonymous
  flagBit(f, 2); // has attribute definitions
  bool isXref = flagBit(f, 4);
  bool isOverlay = flagBit(f, 8);
  if (f.since(V::R2000))
    f.b("unloaded");
  bool listsEntities = !isXref && !isOverlay;
  std::int32_t owned = static_cast<std::int32_t>(l.owned.size());
  if (f.since(V::R2004) && listsEntities)
    f.bl(&owned);
  else
    owned = 0;
  f.bd3(10);
  f.t(1);
  std::size_t inserts = 0;
  if (f.since(V::R2000)) {
    // One non-zero byte per insert handle below, then a zero byte.
    if constexpr (F::kWriting) {
      inserts = keptCount(f.record(), "insert");
      for (std::size_t i = 0; i < inserts; ++i) {
        int mark = static_cast<int>(keptInt(f, "insertMark", i, 1));
        if (mark == 0)
          mark = 1;
        f.rc(&mark);
      }
      int end = 0;
      f.rc(&end);
    } else {
      while (f.data().remainingBits() >= 8) {
        int mark = f.rc();
        if (mark == 0)
          break;
        keep(f, "insertMark", intGroup(mark));
        ++inserts;
      }
    }
    f.t(4);
    const DwgGroup* preview = F::kWriting ? filedGroup(f.record(), 310) : nullptr;
    std::int32_t size = preview ? static_cast<std::int32_t>(preview->bin.size()) : 0;
    f.bl(&size);
    if (size > 0)
      f.bytes(static_cast<std::size_t>(size), 310);
  }
  if (f.since(V::R2007)) {
    f.bs(70);
    f.b(280);
    f.rc(281);
  }
  link(f, &DwgLinks::blockEntity, 3);
  if (listsEntities) {
    if (f.before(V::R2004)) {
      link(f, &DwgLinks::first, 4);
      link(f, &DwgLinks::last, 4);
    } else {
      handleList(f, l.owned, static_cast<std::size_t>(std::max<std::int32_t>(0, owned)), 3);
    }
  }
  link(f, &DwgLinks::endBlock, 3);
  if (f.since(V::R2000)) {
    for (std::size_t i = 0; i < inserts && f.handlesLeft(); ++i)
      keptHandle(f, "insert", i, 4);
    link(f, &DwgLinks::layout, 5);
  }
}

template <class F>
void layer(F& f) {
  recordPrefix(f);
  auto& r = f.record();
  // DXF shows an off layer as a negative colour index.
  const DwgGroup* colour = F::kWriting ? filedGroup(r, 62) : nullptr;
  bool off = colour && colour->i < 0;
  bool frozen = (r.tableFlags & 1) != 0;
  bool frozenInNew = (r.tableFlags & 2) != 0;
  bool locked = (r.tableFlags & 4) != 0;
  if (f.before(V::R2000)) {
    f.b(&frozen);
    f.b(&off);
    f.b(&frozenInNew);
    f.b(&locked);
  } else {
    // Flags, plotting and the lineweight code share one word; bits above them
    // are kept as stored, and so is a lineweight code that still means the
    // lineweight (codes 24-28 read as ByLayer, like 29).
    int word = static_cast<int>(keptInt(f, "layerWord", 0, 0));
    if constexpr (F::kWriting) {
      bool plots = (f.has(290) ? f.takeInt(290) : 1) != 0;
      int lineweight = static_cast<int>(f.has(370) ? f.takeInt(370) : -3);
      int code = (word & 0x3E0) >> 5;
      if (dwgLineweightOfCode(code) != lineweight)
        code = dwgLineweightCodeOf(lineweight);
      word = (word & ~0x3FF) | (frozen ? 1 : 0) | (off ? 2 : 0) | (frozenInNew ? 4 : 0) | (locked ? 8 : 0) |
             (plots ? 16 : 0) | (code << 5);
    }
    f.bs(&word);
    keep(f, "layerWord", intGroup(word));
    frozen = (word & 1) != 0;
    off = (word & 2) != 0;
    frozenInNew = (word & 4) != 0;
    locked = (word & 8) != 0;
    f.putInt(290, (word & 16) ? 1 : 0);
    f.putInt(370, dwgLineweightOfCode((word & 0x3E0) >> 5));
  }
  if constexpr (F::kWriting) {
    f.cmc(62);
  } else {
    r.tableFlags |= (frozen ? 1 : 0) | (frozenInNew ? 2 : 0) | (locked ? 4 : 0);
    DwgColor c = f.cmc();
    std::size_t first = r.fields.size();
    f.putColor(62, c);
    std::int64_t aci = r.fields[first].i;
    if (aci < 0)
      off = true;
    r.fields[first].i = off ? -std::abs(aci == 0 ? 7 : aci) : std::abs(aci);
  }
  if (f.since(V::R2000))
    f.h(390, 5);
  if (f.since(V::R2007))
    f.h(347, 5);
  f.h(6, 5);
  bool material = F::kWriting ? f.has(348) : f.handlesLeft();
  if (f.since(V::R2013) && material)
    f.h(348, 5);
}

template <class F>
void textStyle(F& f) {
  recordPrefix(f);
  flagBit(f, 1); // shape file
  flagBit(f, 4); // vertical
  f.bd(40);
  f.bd(41);
  f.angle(50);
  f.rc(71);
  f.bd(42);
  f.t(3);
  f.t(4);
}

// One dash of a linetype, in DWG order; DXF files it in another.
struct Dash {
  double length = 0.0, xOffset = 0.0, yOffset = 0.0, scale = 1.0, rotation = 0.0;
  int shape = 0, flags = 0;
  std::u16string text;
  bool hasText = false;
};

constexpr int kDashText = 2, kDashShape = 4;

// The text of a dash at `offset` in the text area: 8-bit in the code page
// before 2007, UTF-16 after.
bool textAt(const std::vector<std::uint8_t>& area, int offset, bool unicode, int codePage, std::u16string& out) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= area.size())
    return false;
  out.clear();
  if (!unicode) {
    std::string bytes;
    for (std::size_t i = static_cast<std::size_t>(offset); i < area.size() && area[i]; ++i)
      bytes.push_back(static_cast<char>(area[i]));
    out = dwgDecodeText(bytes, codePage);
  } else {
    for (std::size_t i = static_cast<std::size_t>(offset) & ~std::size_t(1); i + 1 < area.size(); i += 2) {
      char16_t c = static_cast<char16_t>(area[i] | (area[i + 1] << 8));
      if (!c)
        break;
      out.push_back(c);
    }
  }
  return true;
}

// Writing: the text area a record kept, while every text dash still finds its
// text at its kept offset; otherwise a new area with the texts one after the
// other (their offsets go into the dashes). `fits` turns false when the texts
// need more room than the area has.
std::vector<std::uint8_t> textAreaFor(std::vector<Dash>& dashes, const DwgGroup* kept, std::size_t size,
                                      bool unicode, int codePage, bool& fits) {
  bool keptFits = kept && kept->bin.size() == size;
  for (const Dash& d : dashes) {
    std::u16string s;
    if (keptFits && (d.flags & kDashText) && d.hasText)
      keptFits = textAt(kept->bin, d.shape, unicode, codePage, s) && s == d.text;
  }
  if (keptFits)
    return kept->bin;
  std::vector<std::uint8_t> area(size, 0);
  std::size_t at = 0;
  for (Dash& d : dashes) {
    if (!(d.flags & kDashText))
      continue;
    std::string bytes;
    if (unicode) {
      for (char16_t c : d.text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
    } else {
      bytes = dwgEncodeText(d.text, codePage);
    }
    std::size_t terminator = unicode ? 2 : 1;
    if (at + bytes.size() + terminator > size) {
      d.shape = 0;
      fits = false;
      continue;
    }
    std::copy(bytes.begin(), bytes.end(), area.begin() + static_cast<std::ptrdiff_t>(at));
    d.shape = static_cast<int>(at);
    at += bytes.size() + terminator;
  }
  return area;
}

template <class F>
void linetype(F& f) {
  recordPrefix(f);
  f.t(3);
  f.bd(40);
  f.rc(72);
  const bool unicode = f.since(V::R2007);
  const int codePage = f.data().codePage();
  int n = f.rc(73);
  std::vector<Dash> dashes;
  std::vector<std::uint8_t> area;
  if constexpr (F::kWriting) {
    const DwgRecord& r = f.record();
    const DwgGroup* keptArea = keptValue(r, "textArea");
    dashes.resize(static_cast<std::size_t>(std::max(n, 0)));
    std::size_t texts = 0;
    bool anyText = false;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
      Dash& d = dashes[i];
      d.length = f.takeReal(49);
      d.flags = static_cast<int>(f.takeInt(74));
      d.shape = static_cast<int>(f.takeInt(75));
      d.scale = f.takeReal(46, 1.0);
      d.rotation = f.takeReal(50);
      d.xOffset = f.takeReal(44);
      d.yOffset = f.takeReal(45);
      // A shape dash stores its number (75); any other its kept value, for a
      // text dash the offset of its text.
      if (!(d.flags & kDashShape))
        d.shape = static_cast<int>(keptInt(f, "dashShape", i, 0));
      anyText = anyText || (d.flags & kDashText);
      bool filed = (d.flags & kDashText) &&
                   (!keptArea || (d.shape >= 0 && static_cast<std::size_t>(d.shape) < keptArea->bin.size()));
      if (const DwgGroup* g = filed ? filedGroup(r, 9, texts) : nullptr) {
        d.text = g->s;
        d.hasText = true;
        ++texts;
      }
    }
    std::size_t areaSize = !unicode ? 256 : anyText ? 512 : 0;
    bool fits = true;
    if (areaSize)
      area = textAreaFor(dashes, keptArea, areaSize, unicode, codePage, fits);
    if (!fits)
      f.data().markOverflow();
  }
  bool anyText = false;
  for (std::size_t i = 0; F::kWriting ? i < dashes.size() : (i < static_cast<std::size_t>(std::max(n, 0)) && f.ok());
       ++i) {
    if constexpr (!F::kWriting)
      dashes.emplace_back();
    Dash& d = dashes[i];
    f.bd(&d.length);
    f.bs(&d.shape);
    f.rd(&d.xOffset);
    f.rd(&d.yOffset);
    f.bd(&d.scale);
    f.bd(&d.rotation);
    f.bs(&d.flags);
    keep(f, "dashShape", intGroup(d.shape));
    anyText = anyText || (d.flags & kDashText);
  }
  // The texts of the dashes share one area of fixed size (from 2007 only when a
  // dash has text).
  std::size_t areaSize = !unicode ? 256 : anyText ? 512 : 0;
  if constexpr (F::kWriting) {
    f.data().writeBytes(area);
  } else if (areaSize) {
    area = f.bytes(areaSize);
    keep(f, "textArea", binaryGroup(area));
  }
  for (const Dash& d : dashes) {
    f.putReal(49, d.length);
    f.putInt(74, d.flags);
    f.putInt(75, (d.flags & kDashShape) ? d.shape : 0);
    f.h(340, 5);
    f.putReal(46, d.scale);
    f.putAngle(50, d.rotation);
    f.putReal(44, d.xOffset);
    f.putReal(45, d.yOffset);
    if constexpr (!F::kWriting) {
      std::u16string s;
      if ((d.flags & kDashText) && textAt(area, d.shape, unicode, codePage, s))
        f.putText(9, s);
    }
  }
}

// The four view-mode bits of VIEW and VPORT, as DXF 71 holds them.
template <class F>
int viewModeBits(F& f, int mode) {
  bool perspective = (mode & 1) != 0, frontClip = (mode & 2) != 0, backClip = (mode & 4) != 0;
  bool frontAtEye = (mode & 16) == 0;
  f.b(&perspective);
  f.b(&frontClip);
  f.b(&backClip);
  f.b(&frontAtEye);
  return (perspective ? 1 : 0) | (frontClip ? 2 : 0) | (backClip ? 4 : 0) | (frontAtEye ? 0 : 16);
}

template <class F>
void renderSettings2007(F& f) {
  f.b(292);
  f.rc(282);
  f.bd(141);
  f.bd(142);
  f.cmc(63);
}

template <class F>
void view(F& f) {
  recordPrefix(f);
  f.bd(40);
  f.bd(41);
  f.rd2(10);
  f.bd3(12);
  f.bd3(11);
  f.angle(50);
  f.bd(42);
  f.bd(43);
  f.bd(44);
  f.putInt(71, viewModeBits(f, static_cast<int>(f.takeInt(71))));
  if (f.since(V::R2000))
    f.rc(281);
  if (f.since(V::R2007)) {
    renderSettings2007(f);
    f.h(332, 5);
    f.h(348, 5);
    f.h(361, 3);
  }
  flagBit(f, 1); // paper space view
  if (f.since(V::R2000)) {
    bool associated = f.b(72);
    if (associated) {
      f.bd3(110);
      f.bd3(111);
      f.bd3(112);
      f.bd(146);
      f.bs(79);
      f.h(346, 5);
      f.h(345, 5);
    }
  }
  if (f.since(V::R2007)) {
    f.b(73);
    f.h(334, 4);
  }
}

template <class F>
void ucs(F& f) {
  recordPrefix(f);
  f.bd3(10);
  f.bd3(11);
  f.bd3(12);
  if (f.since(V::R2000)) {
    f.bd(146);
    f.bs(79);
    int n = static_cast<int>(f.countOf(13));
    f.bs(&n);
    std::size_t origins = f.count(n, 8);
    for (std::size_t i = 0; i < origins; ++i) {
      f.bs(71);
      f.bd3(13);
    }
    f.h(346, 5);
    keptHandle(f, "namedUcs", 0, 5);
  }
}

template <class F>
void vport(F& f) {
  recordPrefix(f);
  double height = f.bd(40);
  // DWG stores the width (aspect ratio times height); DXF the aspect ratio.
  double width = 0.0;
  if constexpr (F::kWriting) {
    double aspect = f.takeReal(41);
    width = aspect * height;
    const DwgGroup* kept = keptValue(f.record(), "viewWidth");
    if (kept && (height != 0.0 ? kept->p.x / height : 0.0) == aspect)
      width = kept->p.x;
  }
  f.bd(&width);
  keep(f, "viewWidth", realGroup(width));
  f.putReal(41, height != 0.0 ? width / height : 0.0);
  f.rd2(12);
  f.bd3(17);
  f.bd3(16);
  f.angle(51);
  f.bd(42);
  f.bd(43);
  f.bd(44);
  int mode = static_cast<int>(f.takeInt(71));
  int bits = viewModeBits(f, mode);
  if constexpr (!F::kWriting)
    mode = bits;
  if (f.since(V::R2000))
    f.rc(281);
  if (f.since(V::R2007)) {
    renderSettings2007(f);
    f.h(332, 5);
    f.h(348, 5);
    f.h(361, 3);
  }
  f.rd2(10);
  f.rd2(11);
  bool fastZoom = (mode & 8) != 0;
  f.b(&fastZoom);
  if (fastZoom)
    mode |= 8;
  f.putInt(71, mode);
  f.bs(72);
  f.b(73);
  int icon = static_cast<int>(f.takeInt(74));
  bool iconOn = (icon & 1) != 0, iconAtOrigin = (icon & 2) != 0;
  f.b(&iconOn);
  f.b(&iconAtOrigin);
  f.putInt(74, (iconOn ? 1 : 0) | (iconAtOrigin ? 2 : 0));
  f.b(76);
  f.rd2(15);
  f.b(75);
  f.b(77);
  f.bs(78);
  f.angle(50);
  f.rd2(13);
  f.rd2(14);
  if (f.since(V::R2000)) {
    f.b("ucsPerViewport");
    f.b(65);
    f.bd3(110);
    f.bd3(111);
    f.bd3(112);
    f.bd(146);
    f.bs(79);
    f.h(345, 5);
    f.h(346, 5);
  }
  if (f.since(V::R2007)) {
    f.bs(60);
    f.bs(61);
  }
}

template <class F>
void appId(F& f) {
  recordPrefix(f);
  f.rc(71);
}

template <class F>
void dimstyle(F& f) {
  recordPrefix(f);
  f.h(340, 5);
  if (f.before(V::R2000)) {
    for (int code : {71, 72, 73, 74, 75, 76, 170, 172, 173, 174, 175})
      f.b(code);
    f.rc(171);
    f.rc(78);
    f.b(281);
    f.b(282);
    f.rc(283);
    f.rc(280);
    f.rc(287);
    f.b(288);
    for (int code : {284, 285, 286, 77})
      f.rc(code);
    for (int code : {270, 275, 271, 272, 273, 274})
      f.bs(code);
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147})
      f.bd(code);
    for (int code : {3, 4, 5, 6, 7})
      f.t(code);
    for (int code : {176, 177, 178})
      f.cmc(code);
  } else {
    f.t(3);
    f.t(4);
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48})
      f.bd(code);
    if (f.since(V::R2007)) {
      f.bd(49);
      f.bd(50);
      f.bs(69);
      f.cmc(); // the text fill colour, which DXF files under the record's own 70
    }
    for (int code : {71, 72, 73, 74, 75, 76})
      f.b(code);
    for (int code : {77, 78, 79})
      f.bs(code);
    if (f.since(V::R2007))
      f.bs(90);
    for (int code : {140, 141, 142, 143, 144, 145, 146, 147, 148})
      f.bd(code);
    f.b(170);
    f.bs(171);
    for (int code : {172, 173, 174, 175})
      f.b(code);
    for (int code : {176, 177, 178})
      f.cmc(code);
    for (int code : {179, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280})
      f.bs(code);
    f.b(281);
    f.b(282);
    for (int code : {283, 284, 285, 286})
      f.bs(code);
    f.b(288);
    f.bs(289);
    if (f.since(V::R2007))
      f.b(290);
    if (f.since(V::R2010)) {
      f.b(294);
      f.bd("altMzf");
      keptText(f, "altMzs");
      f.bd("mzf");
      keptText(f, "mzs");
    }
    f.bs(371);
    f.bs(372);
    for (int code : {341, 342, 343, 344})
      f.h(code, 5);
    if (f.since(V::R2007))
      for (int code : {345, 346, 347})
        f.h(code, 5);
  }
  flagBit(f, 1);
}

template <class F>
void viewportEntityHeader(F& f) {
  recordPrefix(f);
  f.b("viewportOn");
  keptHandle(f, "viewport", 0, 4);
  keptHandle(f, "previousHeader", 0, 5);
}

// ---- dictionaries ----------------------------------------------------------

// Names of `n` entries read from `at` end exactly where the data stream ends?
bool namesEndExactly(DwgBitReader& d, std::uint64_t at, std::size_t n) {
  d.setPosition(at);
  for (std::size_t i = 0; i < n && d.ok(); ++i)
    d.readT();
  bool exact = d.ok() && d.position() == d.endBit();
  d.clearErrors();
  d.setPosition(at);
  return exact;
}

template <class F>
void dictionaryBody(F& f, bool withDefault) {
  auto& l = f.record().links;
  std::size_t n = f.count(countBL(f, l.names.size()), 2);
  if (f.since(V::R2000) || withDefault) {
    f.bs(281);
    f.rc(280);
  } else if (f.version() == V::R14) {
    f.rc(280);
  } else if (n > 0 && f.before(V::R2007)) {
    // R13 writers differ on the hard-owner byte: take the reading whose
    // names end exactly at the end of the data.
    if constexpr (F::kWriting) {
      if (f.has(280))
        f.rc(280);
    } else {
      std::uint64_t at = f.data().position();
      if (!namesEndExactly(f.data(), at, n) && namesEndExactly(f.data(), at + 8, n))
        f.rc(280);
    }
  }
  if constexpr (F::kWriting) {
    // Each entry is held as the dictionary holds it (an R13 record says by its entries'
    // codes alone that it owns them); otherwise as the hard-owner flag says.
    const DwgGroup* hardOwner = filedGroup(f.record(), 280);
    const std::uint8_t code = hardOwner && hardOwner->i ? 3 : 2;
    for (const std::u16string& name : l.names)
      f.t(&name);
    for (std::size_t i = 0; i < l.entries.size(); ++i)
      f.h(&l.entries[i], i < l.entryCodes.size() ? l.entryCodes[i] : code);
  } else {
    for (std::size_t i = 0; i < n && f.ok(); ++i)
      l.names.push_back(f.t());
    for (std::size_t i = 0; i < l.names.size() && f.handlesLeft(); ++i) {
      l.entries.push_back(f.h());
      l.entryCodes.push_back(f.lastHandleCode());
    }
    l.entries.resize(l.names.size(), 0);
    l.entryCodes.resize(l.names.size(), 2);
  }
}

template <class F>
void dictionary(F& f) {
  dictionaryBody(f, false);
}

template <class F>
void dictionaryWithDefault(F& f) {
  dictionaryBody(f, true);
  std::uint64_t def = f.h(340, 5);
  if constexpr (!F::kWriting)
    f.record().links.defaultEntry = def;
}

// ---- xrecords --------------------------------------------------------------

// How an xrecord stores the value of a group code.
enum class XrecordValue { Text, Point, Real, Int16, Int32, Int64, Int8, Binary, Handle, Unknown };

XrecordValue xrecordValueOf(int c) {
  if ((c >= 0 && c <= 4) || (c >= 6 && c <= 9) || (c >= 100 && c <= 102) || (c >= 300 && c <= 309) ||
      (c >= 410 && c <= 419) || (c >= 430 && c <= 439) || (c >= 470 && c <= 479) || c == 999 ||
      (c >= 1000 && c <= 1003) || (c >= 1005 && c <= 1009))
    return XrecordValue::Text;
  if ((c >= 10 && c <= 39) || (c >= 1010 && c <= 1013))
    return XrecordValue::Point;
  if ((c >= 40 && c <= 59) || (c >= 110 && c <= 149) || (c >= 460 && c <= 469) || (c >= 1040 && c <= 1042))
    return XrecordValue::Real;
  if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 370 && c <= 389) ||
      (c >= 400 && c <= 409) || c == 1070)
    return XrecordValue::Int16;
  if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
    return XrecordValue::Int32;
  if (c >= 160 && c <= 169)
    return XrecordValue::Int64;
  if (c >= 280 && c <= 299)
    return XrecordValue::Int8;
  if ((c >= 310 && c <= 319) || c == 1004)
    return XrecordValue::Binary;
  if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 5 || c == 105)
    return XrecordValue::Handle;
  return XrecordValue::Unknown;
}

// Decodes the xrecord data area into groups. What follows an item that does
// not decode (an unknown code, a value cut short) is kept as it stands, so
// that writing the record again keeps it.
template <class F>
void decodeXrecordData(F& f, const std::vector<std::uint8_t>& data, bool unicode) {
  std::size_t pos = 0;
  auto need = [&](std::size_t n) { return pos + n <= data.size(); };
  auto u16 = [&]() {
    std::uint16_t v = static_cast<std::uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return v;
  };
  auto raw = [&](void* out, std::size_t n) {
    std::memcpy(out, data.data() + pos, n);
    pos += n;
  };
  bool codePageKept = false;
  std::size_t itemStart = 0;
  while (need(2)) {
    itemStart = pos;
    int code = static_cast<std::int16_t>(u16());
    bool okItem = true;
    switch (xrecordValueOf(code)) {
    case XrecordValue::Text:
      if (!need(2)) {
        okItem = false;
      } else {
        std::size_t len = u16();
        if (unicode) {
          if (!need(len * 2)) {
            okItem = false;
          } else {
            std::u16string s;
            for (std::size_t i = 0; i < len; ++i)
              s.push_back(static_cast<char16_t>(u16()));
            f.putText(code, s);
          }
        } else if (!need(1 + len)) {
          okItem = false;
        } else {
          if (!codePageKept) {
            keep(f, "textCodePage", intGroup(data[pos]));
            codePageKept = true;
          }
          ++pos;
          std::string bytes(reinterpret_cast<const char*>(data.data() + pos), len);
          pos += len;
          f.putText(code, dwgDecodeText(bytes, f.data().codePage()));
        }
      }
      break;
    case XrecordValue::Point:
      if (!need(24)) {
        okItem = false;
      } else {
        DwgPoint3d p;
        raw(&p.x, 8);
        raw(&p.y, 8);
        raw(&p.z, 8);
        f.putPoint(code, p);
      }
      break;
    case XrecordValue::Real:
      if (!need(8)) {
        okItem = false;
      } else {
        double d;
        raw(&d, 8);
        if (code >= 50 && code <= 58)
          f.putAngle(code, d); // DXF carries these in degrees
        else
          f.putReal(code, d);
      }
      break;
    case XrecordValue::Int16:
      if (!need(2))
        okItem = false;
      else
        f.putInt(code, static_cast<std::int16_t>(u16()));
      break;
    case XrecordValue::Int32:
      if (!need(4)) {
        okItem = false;
      } else {
        std::int32_t v;
        raw(&v, 4);
        f.putInt(code, v);
      }
      break;
    case XrecordValue::Int64:
      if (!need(8)) {
        okItem = false;
      } else {
        std::int64_t v;
        raw(&v, 8);
        f.putInt(code, v);
      }
      break;
    case XrecordValue::Int8:
      if (!need(1))
        okItem = false;
      else
        f.putInt(code, data[pos++]);
      break;
    case XrecordValue::Binary:
      if (!need(1) || !need(1 + data[pos])) {
        okItem = false;
      } else {
        std::size_t len = data[pos++];
        f.putBinary(code, std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(pos),
                                                    data.begin() + static_cast<std::ptrdiff_t>(pos + len)));
        pos += len;
      }
      break;
    case XrecordValue::Handle:
      if (!need(8)) {
        okItem = false;
      } else {
        std::uint64_t h;
        raw(&h, 8);
        f.putHandle(code, h);
      }
      break;
    case XrecordValue::Unknown:
      okItem = false; // the rest of the area cannot be walked
      break;
    }
    if (!okItem) {
      pos = itemStart;
      break;
    }
  }
  if (pos < data.size())
    keep(f, "undecodedData",
         binaryGroup(std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end())));
}

void putLE(std::vector<std::uint8_t>& out, const void* v, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(v);
  out.insert(out.end(), b, b + n);
}

// The xrecord data area of `groups`, as decodeXrecordData reads it. `fits`
// turns false for a value longer than its item can say.
std::vector<std::uint8_t> encodeXrecordData(const DwgRecord& r, std::size_t from, bool unicode, int codePage,
                                            bool& fits) {
  std::vector<std::uint8_t> out;
  const DwgGroup* keptCodePage = keptValue(r, "textCodePage");
  std::uint8_t textCodePage = static_cast<std::uint8_t>(keptCodePage ? keptCodePage->i : codePage);
  for (std::size_t i = from; i < r.fields.size(); ++i) {
    const DwgGroup& g = r.fields[i];
    XrecordValue form = xrecordValueOf(g.code);
    if (form == XrecordValue::Unknown)
      continue; // nothing reads it back
    std::int16_t code = static_cast<std::int16_t>(g.code);
    putLE(out, &code, 2);
    switch (form) {
    case XrecordValue::Text: {
      if (unicode) {
        fits = fits && g.s.size() <= 0xFFFF;
        std::uint16_t len = static_cast<std::uint16_t>(std::min<std::size_t>(g.s.size(), 0xFFFF));
        putLE(out, &len, 2);
        for (std::size_t k = 0; k < len; ++k) {
          std::uint16_t c = g.s[k];
          putLE(out, &c, 2);
        }
      } else {
        std::string bytes = dwgEncodeText(g.s, codePage);
        fits = fits && bytes.size() <= 0xFFFF;
        bytes.resize(std::min<std::size_t>(bytes.size(), 0xFFFF));
        std::uint16_t len = static_cast<std::uint16_t>(bytes.size());
        putLE(out, &len, 2);
        out.push_back(textCodePage);
        out.insert(out.end(), bytes.begin(), bytes.end());
      }
      break;
    }
    case XrecordValue::Point:
      putLE(out, &g.p.x, 8);
      putLE(out, &g.p.y, 8);
      putLE(out, &g.p.z, 8);
      break;
    case XrecordValue::Real:
      putLE(out, &g.p.x, 8);
      break;
    case XrecordValue::Int16: {
      std::int16_t v = static_cast<std::int16_t>(g.i);
      putLE(out, &v, 2);
      break;
    }
    case XrecordValue::Int32: {
      std::int32_t v = static_cast<std::int32_t>(g.i);
      putLE(out, &v, 4);
      break;
    }
    case XrecordValue::Int64:
      putLE(out, &g.i, 8);
      break;
    case XrecordValue::Int8:
      out.push_back(static_cast<std::uint8_t>(g.i));
      break;
    case XrecordValue::Binary: {
      fits = fits && g.bin.size() <= 0xFF;
      std::size_t len = std::min<std::size_t>(g.bin.size(), 0xFF);
      out.push_back(static_cast<std::uint8_t>(len));
      out.insert(out.end(), g.bin.begin(), g.bin.begin() + static_cast<std::ptrdiff_t>(len));
      break;
    }
    case XrecordValue::Handle: {
      std::uint64_t h = static_cast<std::uint64_t>(g.i);
      putLE(out, &h, 8);
      break;
    }
    case XrecordValue::Unknown:
      break;
    }
  }
  if (const DwgGroup* rest = keptValue(r, "undecodedData"))
    out.insert(out.end(), rest->bin.begin(), rest->bin.end());
  return out;
}

// XRECORD data: RS group code, then a value whose form the code decides.
template <class F>
void xrecord(F& f) {
  const bool unicode = f.since(V::R2007);
  // The cloning flag follows the data in DWG but precedes it in DXF, where
  // the data may hold 280 groups of its own: it is filed first.
  const bool hasCloning = f.since(V::R2000);
  std::vector<std::uint8_t> data;
  int cloning = 0;
  if constexpr (F::kWriting) {
    const DwgRecord& r = f.record();
    // A record built in DXF order may open with its subclass marker.
    std::size_t from = 0;
    if (!r.fields.empty() && r.fields[0].code == 100 && r.fields[0].s == u"AcDbXrecord")
      from = 1;
    if (hasCloning && from < r.fields.size() && r.fields[from].code == 280)
      cloning = static_cast<int>(r.fields[from++].i);
    bool fits = true;
    data = encodeXrecordData(r, from, unicode, f.data().codePage(), fits);
    if (!fits)
      f.data().markOverflow();
  }
  std::int32_t size = countBL(f, data.size());
  if constexpr (F::kWriting) {
    f.data().writeBytes(data);
  } else {
    data = f.bytes(static_cast<std::size_t>(size < 0 ? 0 : size));
    std::size_t flagAt = f.record().fields.size();
    decodeXrecordData(f, data, unicode);
    if (hasCloning) {
      f.bs(280);
      auto& fields = f.record().fields;
      std::rotate(fields.begin() + static_cast<std::ptrdiff_t>(flagAt), fields.end() - 1, fields.end());
    }
  }
  if constexpr (F::kWriting) {
    if (hasCloning)
      f.bs(&cloning);
    for (std::uint64_t h : f.record().links.extra)
      f.h(&h, 4);
  } else {
    while (f.handlesLeft())
      f.record().links.extra.push_back(f.h());
  }
}

template <class F>
void dictionaryVar(F& f) {
  f.rc(280);
  f.t(1);
}

// ---- layouts and plot settings --------------------------------------------

// Two DXF reals of one 2BD.
template <class F>
void pairOfReals(F& f, int codeX, int codeY) {
  DwgPoint3d p{f.takeReal(codeX), f.takeReal(codeY), 0.0};
  f.bd2(&p);
  f.putReal(codeX, p.x);
  f.putReal(codeY, p.y);
}

template <class F>
void plotSettingsPart(F& f) {
  f.putText(100, u"AcDbPlotSettings"); // group 1 means another field in each part
  f.t(1);
  f.t(2);
  f.bs(70);
  for (int code : {40, 41, 42, 43, 44, 45})
    f.bd(code);
  f.t(4);
  pairOfReals(f, 46, 47); // plot origin
  f.bs(72);
  f.bs(73);
  f.bs(74);
  pairOfReals(f, 48, 49);   // window corner
  pairOfReals(f, 140, 141); // the opposite corner
  if (f.before(V::R2004))
    f.t(6);
  f.bd(142);
  f.bd(143);
  f.t(7);
  f.bs(75);
  f.bd(147);
  pairOfReals(f, 148, 149); // paper image origin
  if (f.since(V::R2004)) {
    f.bs(76);
    f.bs(77);
    f.bs(78);
    f.h(6, 5);
  }
  if (f.since(V::R2007))
    f.h(333, 4);
}

template <class F>
void plotSettings(F& f) {
  plotSettingsPart(f);
}

template <class F>
void layout(F& f) {
  plotSettingsPart(f);
  f.putText(100, u"AcDbLayout");
  f.t(1);
  f.bs(71);
  f.bs(70);
  f.bd3(12);
  f.rd2(10);
  f.rd2(11);
  f.bd3(13);
  f.bd3(16);
  f.bd3(17);
  f.bd(146);
  f.bs(76);
  f.bd3(14);
  f.bd3(15);
  auto& l = f.record().links;
  std::int32_t viewports = static_cast<std::int32_t>(l.entries.size());
  if (f.since(V::R2004))
    f.bl(&viewports);
  else
    viewports = 0;
  std::uint64_t block = f.h(330, 5);
  if constexpr (!F::kWriting)
    l.blockRecord = block;
  f.h(331, 4);
  f.h(346, 5);
  f.h(345, 5);
  handleList(f, l.entries, static_cast<std::size_t>(std::max<std::int32_t>(0, viewports)), 4);
}

// ---- other objects ---------------------------------------------------------

template <class F>
void group(F& f) {
  f.t(300);
  f.bs(70);
  f.bs(71);
  auto& l = f.record().links;
  std::int32_t n = countBL(f, l.entries.size());
  if constexpr (F::kWriting) {
    for (std::size_t i = 0; i < l.entries.size(); ++i)
      f.h(340, 4);
  } else {
    for (std::int32_t i = 0; i < n && f.handlesLeft(); ++i)
      l.entries.push_back(f.h(340));
  }
}

constexpr int kLinetypeByLayer = 32767, kLinetypeByBlock = 32766;

template <class F>
void mlineStyle(F& f) {
  f.t(2);
  f.t(3);
  f.bs(70);
  f.cmc(62);
  f.angle(51);
  f.angle(52);
  int lines = f.rc(71);
  for (int i = 0; i < lines && f.ok(); ++i) {
    f.bd(49);
    f.cmc(62);
    if (f.before(V::R2018)) {
      // The index of the line's linetype; DXF names only ByLayer and ByBlock.
      int index = 0;
      if constexpr (F::kWriting) {
        const DwgGroup* name = filedGroup(f.record(), 6, static_cast<std::size_t>(i));
        std::u16string text = name ? name->s : std::u16string();
        int stored = static_cast<int>(keptInt(f, "linetypeIndex", static_cast<std::size_t>(i), 0));
        index = text == u"BYLAYER" ? kLinetypeByLayer : text == u"BYBLOCK" ? kLinetypeByBlock : stored;
        if (text.empty() && (stored == kLinetypeByLayer || stored == kLinetypeByBlock))
          index = 0;
      }
      f.bs(&index);
      keep(f, "linetypeIndex", intGroup(index));
      f.putText(6, index == kLinetypeByLayer ? u"BYLAYER" : index == kLinetypeByBlock ? u"BYBLOCK" : u"");
    } else {
      f.h(6, 5);
    }
  }
}

template <class F>
void placeholder(F&) {}

template <class F>
void scale(F& f) {
  f.putText(100, u"AcDbScale");
  f.bs(70);
  f.t(300);
  f.bd(140);
  f.bd(141);
  f.b(290);
}

template <class F>
void imageDef(F& f) {
  f.bl(90);
  f.rd2(10);
  f.t(1);
  f.b(280);
  f.rc(281);
  f.rd2(11);
}

template <class F>
void imageDefReactor(F& f) {
  f.putText(100, u"AcDbRasterImageDefReactor");
  f.bl(90);
  // DXF names the image again after the class version; DWG has it as owner.
  f.putHandle(330, f.record().owner);
}

constexpr DwgNamedRecipe kObjectRecipes[] = {
    DWG_TWO_WAY_RECIPE("BLOCK_CONTROL", blockControl),
    DWG_TWO_WAY_RECIPE("LAYER_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("STYLE_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("LTYPE_CONTROL", linetypeControl),
    DWG_TWO_WAY_RECIPE("VIEW_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("UCS_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("VPORT_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("APPID_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("DIMSTYLE_CONTROL", dimstyleControl),
    DWG_TWO_WAY_RECIPE("VX_CONTROL", plainControl),
    DWG_TWO_WAY_RECIPE("BLOCK_RECORD", blockHeader),
    DWG_TWO_WAY_RECIPE("LAYER", layer),
    DWG_TWO_WAY_RECIPE("STYLE", textStyle),
    DWG_TWO_WAY_RECIPE("LTYPE", linetype),
    DWG_TWO_WAY_RECIPE("VIEW", view),
    DWG_TWO_WAY_RECIPE("UCS", ucs),
    DWG_TWO_WAY_RECIPE("VPORT", vport),
    DWG_TWO_WAY_RECIPE("APPID", appId),
    DWG_TWO_WAY_RECIPE("DIMSTYLE", dimstyle),
    DWG_TWO_WAY_RECIPE("VX_TABLE_RECORD", viewportEntityHeader),
    DWG_TWO_WAY_RECIPE("DICTIONARY", dictionary),
    DWG_TWO_WAY_RECIPE("ACDBDICTIONARYWDFLT", dictionaryWithDefault),
    DWG_TWO_WAY_RECIPE("XRECORD", xrecord),
    DWG_TWO_WAY_RECIPE("DICTIONARYVAR", dictionaryVar),
    DWG_TWO_WAY_RECIPE("ACDBPLACEHOLDER", placeholder),
    DWG_TWO_WAY_RECIPE("LAYOUT", layout),
    DWG_TWO_WAY_RECIPE("PLOTSETTINGS", plotSettings),
    DWG_TWO_WAY_RECIPE("GROUP", group),
    DWG_TWO_WAY_RECIPE("MLINESTYLE", mlineStyle),
    DWG_TWO_WAY_RECIPE("SCALE", scale),
    DWG_TWO_WAY_RECIPE("IMAGEDEF", imageDef),
    DWG_TWO_WAY_RECIPE("IMAGEDEF_REACTOR", imageDefReactor),
    {"ACAD_PROXY_OBJECT", static_cast<DwgRecipe>(&dwgProxyRecipe), static_cast<DwgWriteRecipe>(&dwgProxyRecipe)},
};

} // namespace

const DwgNamedRecipe* dwgObjectRecipeList(std::size_t& count) {
  count = std::size(kObjectRecipes);
  return kObjectRecipes;
}

} // namespace dwg
