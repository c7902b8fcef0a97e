// Field order of the non-graphical objects: table controls and records,
// dictionaries, xrecords, layouts, groups and the small objects around them.

#include "sdk/dwg/objects/DwgRecipes.h"

#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/objects/DwgValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dwg {
namespace {

using V = DwgVersion;

// ---- table controls ------------------------------------------------------

void controlEntries(DwgFieldReader& f, int extraCountCode = 0) {
  std::size_t n = static_cast<std::size_t>(std::max<std::int32_t>(0, f.bl(70)));
  int extra = (extraCountCode && f.since(V::R2000)) ? f.rc() : 0;
  DwgLinks& l = f.record().links;
  for (std::size_t i = 0; i < n && f.handlesLeft(); ++i)
    l.entries.push_back(f.h());
  for (int i = 0; i < extra && f.handlesLeft(); ++i)
    l.extra.push_back(f.h());
}

void plainControl(DwgFieldReader& f) { controlEntries(f); }

void blockControl(DwgFieldReader& f) {
  controlEntries(f);
  f.record().links.modelSpace = f.h();
  f.record().links.paperSpace = f.h();
}

void linetypeControl(DwgFieldReader& f) {
  controlEntries(f);
  f.record().links.byBlock = f.h();
  f.record().links.byLayer = f.h();
}

void dimstyleControl(DwgFieldReader& f) { controlEntries(f, 71); }

// ---- table records -------------------------------------------------------

// Name and xref bits common to every record; the xref block handle comes
// first in the record's own handles.
void recordPrefix(DwgFieldReader& f) {
  DwgRecord& r = f.record();
  r.name = f.t();
  if (f.before(V::R2007)) {
    f.b(); // referenced
    f.bs(); // xref index + 1
    if (f.b())
      r.tableFlags |= 16;
  } else {
    if (f.bs() & 0x100)
      r.tableFlags |= 16;
  }
  f.h(); // xref block
}

void blockHeader(DwgFieldReader& f) {
  recordPrefix(f);
  DwgRecord& r = f.record();
  DwgLinks& l = r.links;
  bool anonymous = f.b();
  bool hasAttributes = f.b();
  bool isXref = f.b();
  bool isOverlay = f.b();
  if (f.since(V::R2000))
    f.b(); // unloaded
  r.tableFlags |= (anonymous ? 1 : 0) | (hasAttributes ? 2 : 0) | (isXref ? 4 : 0) | (isOverlay ? 8 : 0);
  bool listsEntities = !isXref && !isOverlay;
  std::int64_t owned = (f.since(V::R2004) && listsEntities) ? f.bl() : 0;
  f.bd3(10);
  f.t(1);
  std::size_t inserts = 0;
  if (f.since(V::R2000)) {
    while (f.data().remainingBits() >= 8 && f.rc() != 0)
      ++inserts;
    f.t(4);
    std::int32_t preview = f.bl();
    if (preview > 0)
      f.bytes(static_cast<std::size_t>(preview), 310);
  }
  if (f.since(V::R2007)) {
    f.bs(70);
    f.b(280);
    f.rc(281);
  }
  l.blockEntity = f.h();
  if (listsEntities) {
    if (f.before(V::R2004)) {
      l.first = f.h();
      l.last = f.h();
    } else {
      for (std::int64_t i = 0; i < owned && f.handlesLeft(); ++i)
        l.owned.push_back(f.h());
    }
  }
  l.endBlock = f.h();
  if (f.since(V::R2000)) {
    for (std::size_t i = 0; i < inserts && f.handlesLeft(); ++i)
      f.h();
    l.layout = f.h();
  }
}

void layer(DwgFieldReader& f) {
  recordPrefix(f);
  DwgRecord& r = f.record();
  bool off = false;
  if (f.before(V::R2000)) {
    bool frozen = f.b();
    off = f.b();
    bool frozenInNew = f.b();
    bool locked = f.b();
    r.tableFlags |= (frozen ? 1 : 0) | (frozenInNew ? 2 : 0) | (locked ? 4 : 0);
  } else {
    int w = f.bs();
    off = (w & 2) != 0;
    r.tableFlags |= ((w & 1) ? 1 : 0) | ((w & 4) ? 2 : 0) | ((w & 8) ? 4 : 0);
    f.putInt(290, (w & 16) ? 1 : 0);
    f.putInt(370, dwgLineweightOfCode((w & 0x3E0) >> 5));
  }
  DwgColor c = f.cmc();
  std::size_t first = r.fields.size();
  f.putColor(62, c);
  // DXF shows an off layer as a negative colour index.
  std::int64_t aci = r.fields[first].i;
  if (aci < 0)
    off = true;
  r.fields[first].i = off ? -std::abs(aci == 0 ? 7 : aci) : std::abs(aci);
  if (f.since(V::R2000))
    f.h(390);
  if (f.since(V::R2007))
    f.h(347);
  f.h(6);
  if (f.since(V::R2013) && f.handlesLeft())
    f.h(348);
}

void textStyle(DwgFieldReader& f) {
  recordPrefix(f);
  DwgRecord& r = f.record();
  if (f.b())
    r.tableFlags |= 1;
  if (f.b())
    r.tableFlags |= 4;
  f.bd(40);
  f.bd(41);
  f.angle(50);
  f.rc(71);
  f.bd(42);
  f.t(3);
  f.t(4);
}

void linetype(DwgFieldReader& f) {
  recordPrefix(f);
  f.t(3);
  f.bd(40);
  f.rc(72);
  int dashes = f.rc(73);
  struct Dash {
    double length, xOffset, yOffset, scale, rotation;
    int shape, flags;
  };
  std::vector<Dash> list;
  bool anyText = false;
  for (int i = 0; i < dashes && f.ok(); ++i) {
    Dash d;
    d.length = f.bd();
    d.shape = f.bs();
    d.xOffset = f.rd();
    d.yOffset = f.rd();
    d.scale = f.bd();
    d.rotation = f.bd();
    d.flags = f.bs();
    anyText = anyText || (d.flags & 2);
    list.push_back(d);
  }
  std::vector<std::uint8_t> textArea;
  if (f.before(V::R2007))
    textArea = f.bytes(256);
  else if (anyText)
    textArea = f.bytes(512);
  for (const Dash& d : list) {
    f.putReal(49, d.length);
    f.putInt(74, d.flags);
    f.putInt(75, (d.flags & 4) ? d.shape : 0);
    f.h(340);
    f.putReal(46, d.scale);
    f.putAngle(50, d.rotation);
    f.putReal(44, d.xOffset);
    f.putReal(45, d.yOffset);
    if ((d.flags & 2) && d.shape >= 0 && static_cast<std::size_t>(d.shape) < textArea.size()) {
      std::u16string s;
      if (f.before(V::R2007)) {
        std::string bytes;
        for (std::size_t i = d.shape; i < textArea.size() && textArea[i]; ++i)
          bytes.push_back(static_cast<char>(textArea[i]));
        s = dwgDecodeText(bytes, f.data().codePage());
      } else {
        for (std::size_t i = d.shape & ~std::size_t(1); i + 1 < textArea.size(); i += 2) {
          char16_t c = static_cast<char16_t>(textArea[i] | (textArea[i + 1] << 8));
          if (!c)
            break;
          s.push_back(c);
        }
      }
      f.putText(9, s);
    }
  }
}

// The four view-mode bits of VIEW and VPORT, as DXF 71.
int viewModeBits(DwgFieldReader& f) {
  int v = 0;
  if (f.b())
    v |= 1;
  if (f.b())
    v |= 2;
  if (f.b())
    v |= 4;
  if (!f.b())
    v |= 16;
  return v;
}

void renderSettings2007(DwgFieldReader& f) {
  f.b(292);
  f.rc(282);
  f.bd(141);
  f.bd(142);
  f.cmc(63);
}

void view(DwgFieldReader& f) {
  recordPrefix(f);
  DwgRecord& r = f.record();
  f.bd(40);
  f.bd(41);
  f.rd2(10);
  f.bd3(12);
  f.bd3(11);
  f.angle(50);
  f.bd(42);
  f.bd(43);
  f.bd(44);
  f.putInt(71, viewModeBits(f));
  if (f.since(V::R2000))
    f.rc(281);
  if (f.since(V::R2007)) {
    renderSettings2007(f);
    f.h(332);
    f.h(348);
    f.h(361);
  }
  if (f.b())
    r.tableFlags |= 1;
  if (f.since(V::R2000)) {
    bool associated = f.b(72);
    if (associated) {
      f.bd3(110);
      f.bd3(111);
      f.bd3(112);
      f.bd(146);
      f.bs(79);
      f.h(346);
      f.h(345);
    }
  }
  if (f.since(V::R2007)) {
    f.b(73);
    f.h(334);
  }
}

void ucs(DwgFieldReader& f) {
  recordPrefix(f);
  f.bd3(10);
  f.bd3(11);
  f.bd3(12);
  if (f.since(V::R2000)) {
    f.bd(146);
    f.bs(79);
    std::size_t n = f.count(f.bs(), 8);
    for (std::size_t i = 0; i < n; ++i) {
      f.bs(71);
      f.bd3(13);
    }
    f.h(346);
    f.h();
  }
}

void vport(DwgFieldReader& f) {
  recordPrefix(f);
  double height = f.bd(40);
  double aspectTimesHeight = f.bd();
  f.putReal(41, height != 0.0 ? aspectTimesHeight / height : 0.0);
  f.rd2(12);
  f.bd3(17);
  f.bd3(16);
  f.angle(51);
  f.bd(42);
  f.bd(43);
  f.bd(44);
  int mode = viewModeBits(f);
  if (f.since(V::R2000))
    f.rc(281);
  if (f.since(V::R2007)) {
    renderSettings2007(f);
    f.h(332);
    f.h(348);
    f.h(361);
  }
  f.rd2(10);
  f.rd2(11);
  if (f.b())
    mode |= 8;
  f.putInt(71, mode);
  f.bs(72);
  f.b(73);
  int icon = f.b() ? 1 : 0;
  if (f.b())
    icon |= 2;
  f.putInt(74, icon);
  f.b(76);
  f.rd2(15);
  f.b(75);
  f.b(77);
  f.bs(78);
  f.angle(50);
  f.rd2(13);
  f.rd2(14);
  if (f.since(V::R2000)) {
    f.b();
    f.b(65);
    f.bd3(110);
    f.bd3(111);
    f.bd3(112);
    f.bd(146);
    f.bs(79);
    f.h(345);
    f.h(346);
  }
  if (f.since(V::R2007)) {
    f.bs(60);
    f.bs(61);
  }
}

void appId(DwgFieldReader& f) {
  recordPrefix(f);
  f.rc(71);
}

void dimstyle(DwgFieldReader& f) {
  recordPrefix(f);
  f.h(340);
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
      f.cmc(); // DIMTFILLCLR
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
      f.bd();
      f.t();
      f.bd();
      f.t();
    }
    f.bs(371);
    f.bs(372);
    for (int code : {341, 342, 343, 344})
      f.h(code);
    if (f.since(V::R2007))
      for (int code : {345, 346, 347})
        f.h(code);
  }
  if (f.b())
    f.record().tableFlags |= 1;
}

void viewportEntityHeader(DwgFieldReader& f) {
  recordPrefix(f);
  f.b();
  f.h();
  f.h();
}

// ---- dictionaries ----------------------------------------------------------

void dictionaryEntries(DwgFieldReader& f, std::size_t n) {
  DwgLinks& l = f.record().links;
  for (std::size_t i = 0; i < n && f.ok(); ++i)
    l.names.push_back(f.t());
  for (std::size_t i = 0; i < l.names.size() && f.handlesLeft(); ++i)
    l.entries.push_back(f.h());
  l.entries.resize(l.names.size(), 0);
}

// Names of `n` entries read from `at` end exactly where the data stream ends?
bool namesEndExactly(DwgFieldReader& f, std::uint64_t at, std::size_t n) {
  DwgBitReader& d = f.data();
  d.setPosition(at);
  for (std::size_t i = 0; i < n && d.ok(); ++i)
    d.readT();
  bool exact = d.ok() && d.position() == d.endBit();
  d.clearErrors();
  d.setPosition(at);
  return exact;
}

void dictionaryBody(DwgFieldReader& f, bool withDefault) {
  std::size_t n = f.count(f.bl(), 2);
  if (f.since(V::R2000) || withDefault) {
    f.bs(281);
    f.rc(280);
  } else if (f.version() == V::R14) {
    f.rc(280);
  } else if (n > 0 && f.before(V::R2007)) {
    // R13 writers differ on the hard-owner byte: take the reading whose
    // names end exactly at the end of the data.
    std::uint64_t at = f.data().position();
    if (!namesEndExactly(f, at, n) && namesEndExactly(f, at + 8, n))
      f.rc(280);
  }
  dictionaryEntries(f, n);
}

void dictionary(DwgFieldReader& f) { dictionaryBody(f, false); }

void dictionaryWithDefault(DwgFieldReader& f) {
  dictionaryBody(f, true);
  f.record().links.defaultEntry = f.h(340);
}

// XRECORD data: RS group code, then a value whose form the code decides.
void xrecord(DwgFieldReader& f) {
  std::int32_t size = f.bl();
  std::vector<std::uint8_t> data = f.bytes(static_cast<std::size_t>(size < 0 ? 0 : size));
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
  bool unicode = f.since(V::R2007);
  // The cloning flag follows the data in DWG but precedes it in DXF, where
  // the data may hold 280 groups of its own: file it first.
  std::size_t flagAt = f.record().fields.size();
  while (need(2)) {
    int code = static_cast<std::int16_t>(u16());
    bool okItem = true;
    auto isString = [](int c) {
      return (c >= 0 && c <= 4) || (c >= 6 && c <= 9) || (c >= 100 && c <= 102) || (c >= 300 && c <= 309) ||
             (c >= 410 && c <= 419) || (c >= 430 && c <= 439) || (c >= 470 && c <= 479) || c == 999 ||
             (c >= 1000 && c <= 1003) || (c >= 1005 && c <= 1009);
    };
    if (isString(code)) {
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
          ++pos; // code page byte
          std::string bytes(reinterpret_cast<const char*>(data.data() + pos), len);
          pos += len;
          f.putText(code, dwgDecodeText(bytes, f.data().codePage()));
        }
      }
    } else if ((code >= 10 && code <= 39) || (code >= 1010 && code <= 1013)) {
      if (!need(24)) {
        okItem = false;
      } else {
        DwgPoint3d p;
        raw(&p.x, 8);
        raw(&p.y, 8);
        raw(&p.z, 8);
        f.putPoint(code, p);
      }
    } else if ((code >= 40 && code <= 59) || (code >= 110 && code <= 149) || (code >= 460 && code <= 469) ||
               (code >= 1040 && code <= 1042)) {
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
    } else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 279) ||
               (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || code == 1070) {
      if (!need(2))
        okItem = false;
      else
        f.putInt(code, static_cast<std::int16_t>(u16()));
    } else if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
               code == 1071) {
      if (!need(4)) {
        okItem = false;
      } else {
        std::int32_t v;
        raw(&v, 4);
        f.putInt(code, v);
      }
    } else if (code >= 160 && code <= 169) {
      if (!need(8)) {
        okItem = false;
      } else {
        std::int64_t v;
        raw(&v, 8);
        f.putInt(code, v);
      }
    } else if ((code >= 280 && code <= 299)) {
      if (!need(1))
        okItem = false;
      else
        f.putInt(code, data[pos++]);
    } else if ((code >= 310 && code <= 319) || code == 1004) {
      if (!need(1) || !need(1 + data[pos])) {
        okItem = false;
      } else {
        std::size_t len = data[pos++];
        f.putBinary(code, std::vector<std::uint8_t>(data.begin() + pos, data.begin() + pos + len));
        pos += len;
      }
    } else if ((code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 5 || code == 105) {
      if (!need(8)) {
        okItem = false;
      } else {
        std::uint64_t h;
        raw(&h, 8);
        f.putHandle(code, h);
      }
    } else {
      okItem = false; // unknown code: the rest of the area cannot be walked
    }
    if (!okItem)
      break;
  }
  if (f.since(V::R2000)) {
    f.bs(280);
    auto& fields = f.record().fields;
    std::rotate(fields.begin() + static_cast<std::ptrdiff_t>(flagAt), fields.end() - 1, fields.end());
  }
  while (f.handlesLeft())
    f.record().links.extra.push_back(f.h());
}

void dictionaryVar(DwgFieldReader& f) {
  f.rc(280);
  f.t(1);
}

// ---- layouts and plot settings --------------------------------------------

void plotSettingsPart(DwgFieldReader& f) {
  f.putText(100, u"AcDbPlotSettings"); // group 1 means another field in each part
  f.t(1);
  f.t(2);
  f.bs(70);
  for (int code : {40, 41, 42, 43, 44, 45})
    f.bd(code);
  f.t(4);
  DwgPoint3d origin = f.bd2();
  f.putReal(46, origin.x);
  f.putReal(47, origin.y);
  f.bs(72);
  f.bs(73);
  f.bs(74);
  DwgPoint3d windowMin = f.bd2();
  f.putReal(48, windowMin.x);
  f.putReal(49, windowMin.y);
  DwgPoint3d windowMax = f.bd2();
  f.putReal(140, windowMax.x);
  f.putReal(141, windowMax.y);
  if (f.before(V::R2004))
    f.t(6);
  f.bd(142);
  f.bd(143);
  f.t(7);
  f.bs(75);
  f.bd(147);
  DwgPoint3d imageOrigin = f.bd2();
  f.putReal(148, imageOrigin.x);
  f.putReal(149, imageOrigin.y);
  if (f.since(V::R2004)) {
    f.bs(76);
    f.bs(77);
    f.bs(78);
    f.h(6);
  }
  if (f.since(V::R2007))
    f.h(333);
}

void plotSettings(DwgFieldReader& f) { plotSettingsPart(f); }

void layout(DwgFieldReader& f) {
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
  std::int64_t viewports = f.since(V::R2004) ? f.bl() : 0;
  DwgLinks& l = f.record().links;
  l.blockRecord = f.h(330);
  f.h(331);
  f.h(346);
  f.h(345);
  for (std::int64_t i = 0; i < viewports && f.handlesLeft(); ++i)
    l.entries.push_back(f.h());
}

// ---- other objects ---------------------------------------------------------

void group(DwgFieldReader& f) {
  f.t(300);
  f.bs(70);
  f.bs(71);
  std::int32_t n = f.bl();
  for (std::int32_t i = 0; i < n && f.handlesLeft(); ++i)
    f.record().links.entries.push_back(f.h(340));
}

void mlineStyle(DwgFieldReader& f) {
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
      int index = f.bs();
      f.putText(6, index == 32767 ? u"BYLAYER" : index == 32766 ? u"BYBLOCK" : u"");
    } else {
      f.h(6);
    }
  }
}

void placeholder(DwgFieldReader&) {}

void scale(DwgFieldReader& f) {
  f.bs(70);
  f.t(300);
  f.bd(140);
  f.bd(141);
  f.b(290);
}

void imageDef(DwgFieldReader& f) {
  f.bl(90);
  f.rd2(10);
  f.t(1);
  f.b(280);
  f.rc(281);
  f.rd2(11);
}

void imageDefReactor(DwgFieldReader& f) { f.bl(90); }

constexpr DwgNamedRecipe kObjectRecipes[] = {
    {"BLOCK_CONTROL", blockControl},
    {"LAYER_CONTROL", plainControl},
    {"STYLE_CONTROL", plainControl},
    {"LTYPE_CONTROL", linetypeControl},
    {"VIEW_CONTROL", plainControl},
    {"UCS_CONTROL", plainControl},
    {"VPORT_CONTROL", plainControl},
    {"APPID_CONTROL", plainControl},
    {"DIMSTYLE_CONTROL", dimstyleControl},
    {"VX_CONTROL", plainControl},
    {"BLOCK_RECORD", blockHeader},
    {"LAYER", layer},
    {"STYLE", textStyle},
    {"LTYPE", linetype},
    {"VIEW", view},
    {"UCS", ucs},
    {"VPORT", vport},
    {"APPID", appId},
    {"DIMSTYLE", dimstyle},
    {"VX_TABLE_RECORD", viewportEntityHeader},
    {"DICTIONARY", dictionary},
    {"ACDBDICTIONARYWDFLT", dictionaryWithDefault},
    {"XRECORD", xrecord},
    {"DICTIONARYVAR", dictionaryVar},
    {"ACDBPLACEHOLDER", placeholder},
    {"LAYOUT", layout},
    {"PLOTSETTINGS", plotSettings},
    {"GROUP", group},
    {"MLINESTYLE", mlineStyle},
    {"SCALE", scale},
    {"IMAGEDEF", imageDef},
    {"IMAGEDEF_REACTOR", imageDefReactor},
    {"ACAD_PROXY_OBJECT", dwgProxyRecipe},
};

} // namespace

const DwgNamedRecipe* dwgObjectRecipeList(std::size_t& count) {
  count = std::size(kObjectRecipes);
  return kObjectRecipes;
}

} // namespace dwg
