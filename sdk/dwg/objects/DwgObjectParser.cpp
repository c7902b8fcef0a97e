/*
 * Parses one record of the object data into a DwgRecord. The data is read strictly in stream
 * order: type, own handle, extended data, common data and then the type's fields. A second reader
 * over the same bits starts at the handle stream, and from R2007 a third one supplies the strings.
 * Flags and counts met in the common data decide which handles are taken later, so both streams
 * must be walked in step. The type's own part goes to a recipe found by name and version; without
 * one, the record keeps only its common part.
 */
#include "sdk/dwg/objects/DwgObjectParser.h"

#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgFieldReader.h"
#include "sdk/dwg/objects/DwgRecipes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace dwg {

using V = DwgVersion;

// Maps the fixed type numbers to a name and an entity flag by a linear scan. Numbers missing from
// the table, such as 9 or 54, come back with an empty name, which parseDwgObject takes as an
// unknown type. The names are literals, so the returned view stays valid.
DwgFixedTypeName dwgFixedTypeName(int type) {
  struct Row {
    int type;
    std::string_view name;
    bool entity;
  };
  static constexpr Row kRows[] = {
      {1, "TEXT", true},
      {2, "ATTRIB", true},
      {3, "ATTDEF", true},
      {4, "BLOCK", true},
      {5, "ENDBLK", true},
      {6, "SEQEND", true},
      {7, "INSERT", true},
      {8, "MINSERT", true},
      {10, "VERTEX_2D", true},
      {11, "VERTEX_3D", true},
      {12, "VERTEX_MESH", true},
      {13, "VERTEX_PFACE", true},
      {14, "VERTEX_PFACE_FACE", true},
      {15, "POLYLINE_2D", true},
      {16, "POLYLINE_3D", true},
      {17, "ARC", true},
      {18, "CIRCLE", true},
      {19, "LINE", true},
      {20, "DIMENSION_ORDINATE", true},
      {21, "DIMENSION_LINEAR", true},
      {22, "DIMENSION_ALIGNED", true},
      {23, "DIMENSION_ANG3PT", true},
      {24, "DIMENSION_ANG2LN", true},
      {25, "DIMENSION_RADIUS", true},
      {26, "DIMENSION_DIAMETER", true},
      {27, "POINT", true},
      {28, "3DFACE", true},
      {29, "POLYLINE_PFACE", true},
      {30, "POLYLINE_MESH", true},
      {31, "SOLID", true},
      {32, "TRACE", true},
      {33, "SHAPE", true},
      {34, "VIEWPORT", true},
      {35, "ELLIPSE", true},
      {36, "SPLINE", true},
      {37, "REGION", true},
      {38, "3DSOLID", true},
      {39, "BODY", true},
      {40, "RAY", true},
      {41, "XLINE", true},
      {42, "DICTIONARY", false},
      {43, "OLEFRAME", true},
      {44, "MTEXT", true},
      {45, "LEADER", true},
      {46, "TOLERANCE", true},
      {47, "MLINE", true},
      {48, "BLOCK_CONTROL", false},
      {49, "BLOCK_RECORD", false},
      {50, "LAYER_CONTROL", false},
      {51, "LAYER", false},
      {52, "STYLE_CONTROL", false},
      {53, "STYLE", false},
      {56, "LTYPE_CONTROL", false},
      {57, "LTYPE", false},
      {60, "VIEW_CONTROL", false},
      {61, "VIEW", false},
      {62, "UCS_CONTROL", false},
      {63, "UCS", false},
      {64, "VPORT_CONTROL", false},
      {65, "VPORT", false},
      {66, "APPID_CONTROL", false},
      {67, "APPID", false},
      {68, "DIMSTYLE_CONTROL", false},
      {69, "DIMSTYLE", false},
      {70, "VX_CONTROL", false},
      {71, "VX_TABLE_RECORD", false},
      {72, "GROUP", false},
      {73, "MLINESTYLE", false},
      {74, "OLE2FRAME", true},
      {75, "DUMMY", false},
      {76, "LONG_TRANSACTION", false},
      {77, "LWPOLYLINE", true},
      {78, "HATCH", true},
      {79, "XRECORD", false},
      {80, "ACDBPLACEHOLDER", false},
      {81, "VBA_PROJECT", false},
      {82, "LAYOUT", false},
      {498, "ACAD_PROXY_ENTITY", true},
      {499, "ACAD_PROXY_OBJECT", false},
  };
  for (const Row& r : kRows)
    if (r.type == type)
      return {r.name, r.entity};
  return {};
}

namespace {

// A bound on the room taken ahead for one record's groups (1.5 MB): records
// whose data is mostly one long value (a modeler body, proxy data) file few
// groups, and longer lists still grow from there in a few steps.
constexpr std::uint64_t kMostGroupsReserved = 1u << 14;

// Class names become plain ASCII so that they can be compared with recipe names; each UTF-16 unit
// from 0x80 up turns into one question mark.
std::string narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s)
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Extended data: per application a BS byte count, the APPID handle and the
// items. The items are byte-aligned inside the counted area.
void readExtendedData(DwgBitReader& r, DwgRecord& rec) {
  // A zero size ends the list; the bound of 4096 applications ends it as well if that zero never
  // comes.
  for (int apps = 0; apps < 4096; ++apps) {
    // The cast to 16 bits without sign keeps sizes above 32767 positive: a stored 0x9000 is 36864
    // bytes, not a negative count.
    int size = static_cast<std::uint16_t>(r.readBS());
    if (size == 0 || !r.ok())
      return;
    std::uint64_t app = r.readH().value;
    // Checked before readBytes, so that a damaged size cannot ask for more than the record holds.
    // Multiplying in 64 bits avoids overflow.
    if (static_cast<std::uint64_t>(size) * 8 > r.remainingBits()) {
      r.markMalformed();
      return;
    }
    // The whole counted area is taken out of the stream at once. Whatever happens to the items
    // inside it, the reader already stands at the next application.
    std::vector<std::uint8_t> area = r.readBytes(static_cast<std::size_t>(size));
    DwgGroup head;
    // Each application's items follow a 1001 group, which here holds the APPID handle rather than
    // the name. Items belong to the nearest 1001 group before them in rec.eed.
    head.code = 1001;
    head.kind = DwgGroup::Kind::Handle;
    head.i = static_cast<std::int64_t>(app);
    rec.eed.push_back(head);
    std::size_t pos = 0;
    auto need = [&](std::size_t n) { return pos + n <= area.size(); };
    while (need(1)) {
      int code = area[pos++];
      DwgGroup g;
      // The item byte is the group code less 1000: 0 gives 1000 (string), 70 gives 1070 (16-bit
      // integer).
      g.code = 1000 + code;
      bool okItem = true;
      switch (code) {
      case 0: // string
        if (r.version() >= V::R2007) {
          if (!need(2)) {
            okItem = false;
            break;
          }
          // The length counts UTF-16 units, low byte first: bytes 05 00 mean 5 units, so 10 bytes
          // must follow.
          std::size_t len = area[pos] | (area[pos + 1] << 8);
          pos += 2;
          if (!need(len * 2)) {
            okItem = false;
            break;
          }
          for (std::size_t i = 0; i < len; ++i, pos += 2)
            g.s.push_back(static_cast<char16_t>(area[pos] | (area[pos + 1] << 8)));
        } else {
          if (!need(3)) {
            okItem = false;
            break;
          }
          std::size_t len = area[pos];
          // length, then the code page as a big-endian RS (kept for writing back)
          if (rec.forms)
            rec.forms->eedCodePages.push_back(static_cast<std::uint16_t>(area[pos + 1] << 8 | area[pos + 2]));
          pos += 3;
          if (!need(len)) {
            okItem = false;
            break;
          }
          g.s = dwgDecodeText(std::string_view(reinterpret_cast<const char*>(area.data() + pos), len), r.codePage());
          pos += len;
        }
        g.kind = DwgGroup::Kind::Text;
        break;
      case 2: // control string
        if (!need(1)) {
          okItem = false;
          break;
        }
        g.kind = DwgGroup::Kind::Text;
        g.s = area[pos++] ? u"}" : u"{";
        break;
      case 3: // layer handle
      case 5: // entity handle
        if (!need(8)) {
          okItem = false;
          break;
        }
        g.kind = DwgGroup::Kind::Handle;
        // The eight bytes are stored with the highest first, unlike the numbers of the other
        // items: seven zero bytes and then 2A give handle 0x2A.
        for (int i = 0; i < 8; ++i)
          g.i = (g.i << 8) | area[pos++];
        break;
      case 4: // binary chunk
      {
        // The first test guards the read of the count byte in the second, which asks for that byte
        // and its payload together: a count of 20 needs 21 bytes.
        if (!need(1) || !need(1 + area[pos])) {
          okItem = false;
          break;
        }
        std::size_t len = area[pos++];
        g.kind = DwgGroup::Kind::Binary;
        g.bin.assign(area.begin() + static_cast<std::ptrdiff_t>(pos),
                     area.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
        break;
      }
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        if (!need(24)) {
          okItem = false;
          break;
        }
        g.kind = DwgGroup::Kind::Point;
        // The items have no alignment inside the area, so the doubles are copied out bytewise
        // instead of being read through a cast pointer.
        std::memcpy(&g.p.x, area.data() + pos, 8);
        std::memcpy(&g.p.y, area.data() + pos + 8, 8);
        std::memcpy(&g.p.z, area.data() + pos + 16, 8);
        pos += 24;
        break;
      case 40:
      case 41:
      case 42:
        if (!need(8)) {
          okItem = false;
          break;
        }
        g.kind = DwgGroup::Kind::Real;
        std::memcpy(&g.p.x, area.data() + pos, 8);
        pos += 8;
        break;
      case 70:
        if (!need(2)) {
          okItem = false;
          break;
        }
        g.kind = DwgGroup::Kind::Int;
        // Going through int16 restores the sign: bytes FF FF give -1, not 65535.
        g.i = static_cast<std::int16_t>(area[pos] | (area[pos + 1] << 8));
        pos += 2;
        break;
      case 71:
        if (!need(4)) {
          okItem = false;
          break;
        }
        {
          std::int32_t v;
          std::memcpy(&v, area.data() + pos, 4);
          g.kind = DwgGroup::Kind::Int;
          g.i = v;
        }
        pos += 4;
        break;
      default:
        okItem = false; // unknown item: the rest of this application's data is skipped
        break;
      }
      if (!okItem)
        break;
      rec.eed.push_back(std::move(g));
    }
  }
}

// Common entity data (data stream part); returns false when it ran past the end.
void readEntityCommon(DwgBitReader& r, DwgRecord& rec, std::uint64_t& r13HandleStart, std::uint64_t objectStart) {
  // The order of the reads below is the order in the stream, and a field absent from a version
  // takes no bits. A read added, dropped or moved shifts everything after it, including the type's
  // own fields.
  DwgEntityCommon& e = rec.ent;
  V v = r.version();
  e.hasGraphics = r.readB();
  if (e.hasGraphics) {
    std::uint64_t size = v >= V::R2010 ? r.readBLL() : static_cast<std::uint32_t>(r.readRL());
    if (size * 8 > r.remainingBits()) {
      r.markMalformed();
      return;
    }
    e.graphics = r.readBytes(static_cast<std::size_t>(size));
  }
  if (v < V::R2000)
    r13HandleStart = objectStart + static_cast<std::uint32_t>(r.readRL());
  e.entityMode = r.readBB();
  std::int32_t reactors = r.readBL();
  // Only the count is known here. The zeros are places that the handle pass fills in, and the
  // clamp to 0..65536 keeps a damaged count from driving a huge allocation.
  rec.reactors.assign(static_cast<std::size_t>(reactors < 0 ? 0 : std::min<std::int32_t>(reactors, 1 << 16)), 0);
  if (v >= V::R2004)
    rec.xdictionary = r.readB() ? 0 : 1; // 1: present (its handle follows later)
  else
    rec.xdictionary = 1;
  if (v >= V::R2013)
    e.hasDataStoreData = r.readB();
  bool linetypeByLayer = false;
  if (v < V::R2000)
    linetypeByLayer = r.readB();
  if (v < V::R2004)
    e.noLinks = r.readB();
  e.color = r.readENC();
  e.linetypeScale = r.readBD();
  // Older versions store a single by-layer bit, which is translated to the two-bit flags: 0 for by
  // layer, 3 for an explicit linetype. readEntityHandles can then test for 3 whatever the version.
  if (v >= V::R2000)
    e.linetypeFlags = r.readBB();
  else
    e.linetypeFlags = linetypeByLayer ? 0 : 3;
  if (v >= V::R2007) {
    e.materialFlags = r.readBB();
    e.shadowFlags = r.readRC();
  }
  if (v >= V::R2000)
    e.plotStyleFlags = r.readBB();
  if (v >= V::R2010) {
    e.visualStyleBits = (r.readB() ? 1 : 0) | (r.readB() ? 2 : 0) | (r.readB() ? 4 : 0);
  }
  e.invisibility = r.readBS();
  if (v >= V::R2000)
    e.lineweightCode = r.readRC();
}

// A reference of the common handles; its stored form is kept for re-encoding.
std::uint64_t readCommonHandle(DwgBitReader& h, DwgRecord& rec) {
  // Resolving needs the record's own handle, so rec.handle must be set before the first call. The
  // unresolved reference is what goes into forms.
  DwgHandleRef ref = h.readH();
  if (rec.forms)
    rec.forms->handles.push_back(ref);
  return ref.resolve(rec.handle);
}

// Takes the common handles of an entity in stream order, guided by what readEntityCommon left in
// rec.ent. A handle must be read exactly when its flag announces it; otherwise all later ones, the
// recipe's included, are off by one.
void readEntityHandles(DwgBitReader& h, DwgRecord& rec, V v) {
  DwgEntityCommon& e = rec.ent;
  std::uint64_t self = rec.handle;
  // The owner is stored only in mode 0. In the other modes rec.owner is left as it was.
  if (e.entityMode == 0)
    rec.owner = readCommonHandle(h, rec);
  for (auto& reactor : rec.reactors)
    reactor = readCommonHandle(h, rec);
  // Until here the field is a mere flag of 0 or 1; now the handle itself replaces it.
  if (rec.xdictionary)
    rec.xdictionary = readCommonHandle(h, rec);
  // Layer and linetype come before the entity links in versions older than R2000 and after them
  // from R2000 on, hence the two similar blocks.
  if (v < V::R2000) {
    e.layer = readCommonHandle(h, rec);
    if (e.linetypeFlags == 3)
      e.linetype = readCommonHandle(h, rec);
  }
  if (v < V::R2004) {
    if (!e.noLinks) {
      e.prevEntity = readCommonHandle(h, rec);
      e.nextEntity = readCommonHandle(h, rec);
    } else {
      // Without stored links the neighbours in the drawing order are the adjacent handles: entity
      // 0x50 has 0x4F before it and 0x51 after it.
      e.prevEntity = self - 1;
      e.nextEntity = self + 1;
    }
  }
  if (v >= V::R2004 && e.color.hasColorHandle)
    e.colorBook = readCommonHandle(h, rec);
  if (v >= V::R2000) {
    e.layer = readCommonHandle(h, rec);
    if (e.linetypeFlags == 3)
      e.linetype = readCommonHandle(h, rec);
  }
  if (v >= V::R2007 && e.materialFlags == 3)
    e.material = readCommonHandle(h, rec);
  if (v >= V::R2000 && e.plotStyleFlags == 3)
    e.plotStyle = readCommonHandle(h, rec);
  // One handle follows for each bit set, lowest bit first. With bits 1 and 4 set, two handles are
  // read, and both are kept under the same name.
  if (v >= V::R2010)
    for (int bit = 1; bit <= 4; bit <<= 1)
      if (e.visualStyleBits & bit) {
        DwgGroup g;
        g.kind = DwgGroup::Kind::Handle;
        g.i = static_cast<std::int64_t>(readCommonHandle(h, rec));
        rec.kept.push_back({"visualStyle", std::move(g)});
      }
}

// What follows the last handle the recipe read, so that writing the record
// again gives back its padding as it was.
void keepTailBits(const DwgBitReader& handles, std::uint64_t endBit, DwgRecord& rec) {
  // Does nothing when forms are not collected, when the handles ran out, or when no bits or more
  // than 64 are left, since the rest has to fit one 64-bit value.
  std::uint64_t at = handles.position();
  if (!rec.forms || handles.overrun() || at >= endBit || endBit - at > 64)
    return;
  // Reading from a copy leaves the position of the caller's handle reader unchanged.
  DwgBitReader tail = handles;
  rec.forms->tailBitCount = static_cast<int>(endBit - at);
  rec.forms->tailBits = tail.readBits(static_cast<unsigned>(rec.forms->tailBitCount));
}

// Where the type's own fields begin, so that a recipe that does not know the
// variant it meets can leave the record as if the type had no recipe.
struct RecipeStart {
  std::uint64_t data, handles, strings;
  std::size_t fields, kept, formHandles, formColors, formTexts, formRawTexts;
  DwgLinks links;

  // Must be built after the common part is read and before the recipe runs, since the sizes taken
  // here are what restore cuts back to. Without forms their sizes count as 0 and are not used.
  RecipeStart(const DwgRecord& rec, const DwgBitReader& d, const DwgBitReader& h, const DwgBitReader& s)
      : data(d.position()), handles(h.position()), strings(s.position()), fields(rec.fields.size()),
        kept(rec.kept.size()), formHandles(rec.forms ? rec.forms->handles.size() : 0),
        formColors(rec.forms ? rec.forms->colors.size() : 0),
        formTexts(rec.forms ? rec.forms->textLengths.size() : 0),
        formRawTexts(rec.forms ? rec.forms->rawTexts.size() : 0), links(rec.links) {}

  // The lists are cut back to their old length, which removes what the recipe appended while the
  // common handles recorded earlier stay. The links are put back from a full copy. A new list that
  // recipes append to needs its size saved and restored here too.
  void restore(DwgRecord& rec, DwgBitReader& d, DwgBitReader& h, DwgBitReader& s) const {
    d.setPosition(data);
    h.setPosition(handles);
    s.setPosition(strings);
    rec.fields.resize(fields);
    rec.kept.resize(kept);
    if (rec.forms) {
      rec.forms->handles.resize(formHandles);
      rec.forms->colors.resize(formColors);
      rec.forms->textLengths.resize(formTexts);
      rec.forms->rawTexts.resize(formRawTexts);
    }
    rec.links = links;
    rec.recipeName.clear();
    rec.known = false;
  }
};

} // namespace

// For callers that need only the record; the stream positions are dropped on return.
DwgParseResult parseDwgObject(const DwgFile& file, const DwgObjectLocation& where, DwgRecord& rec) {
  DwgObjectStreams streams;
  return parseDwgObject(file, where, rec, streams);
}

// Extended data and stored forms are appended to rec, and known and overrun are not reset at the
// start, so a record used again must be cleared by the caller first. On an early return rec holds
// whatever was read up to that point.
DwgParseResult parseDwgObject(const DwgFile& file, const DwgObjectLocation& where, DwgRecord& rec,
                              DwgObjectStreams& streams, const DwgRecipeAliases* aliases) {
  DwgParseResult result;
  V v = file.version;
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objects(), where.offset, v);
  if (!env.valid) {
    result.status = DwgParseStatus::BadRecord;
    result.detail = "record does not fit the object data";
    return result;
  }
  // A CRC mismatch is only noted; parsing goes on, and the checks below decide whether the record
  // is usable.
  rec.badCrc = !env.crcOk;
  DwgBitReader& data = streams.data;
  data = dwgObjectReader(file.objects(), env, v, file.codePage);
  const std::uint64_t start = env.dataStartBit();
  rec.type = data.readObjectType();
  // Where the handles start depends on the version: from R2010 the envelope knows it, in R2000 to
  // R2007 an offset from the record's start follows the type, and before R2000 the offset lies
  // inside the common data. In that last case this value is provisional and is replaced further
  // down.
  std::uint64_t handleStart = env.dataEndBit();
  if (v >= V::R2000 && v < V::R2010)
    handleStart = start + static_cast<std::uint32_t>(data.readRL());
  else if (v >= V::R2010)
    handleStart = env.handleStreamStartBit();
  DwgHandleRef own = data.readH();
  rec.handle = own.value;
  // The record must carry the very handle the map lists for this offset, stored with code 0. This
  // catches map entries that point at some other record.
  if (!data.ok() || own.code != 0 || rec.handle != where.handle) {
    result.status = DwgParseStatus::Damaged;
    result.detail = "own handle does not match the object map";
    return result;
  }

  // What kind of object: fixed types by number, the rest by class.
  if (rec.type >= 500) {
    // Types from 500 up are not fixed; their meaning comes from the file's own class list, so the
    // same number can be another class in another file.
    const DwgClassDef* cls = file.classForType(rec.type);
    if (!cls) {
      result.status = DwgParseStatus::Damaged;
      result.detail = "type " + std::to_string(rec.type) + " has no class";
      return result;
    }
    rec.dxfName = narrow(cls->dxfName);
    rec.isEntity = cls->isEntity();
  } else {
    DwgFixedTypeName t = dwgFixedTypeName(rec.type);
    if (t.dxfName.empty()) {
      result.status = DwgParseStatus::Damaged;
      result.detail = "unknown object type " + std::to_string(rec.type);
      return result;
    }
    rec.dxfName = std::string(t.dxfName);
    rec.isEntity = t.isEntity;
  }

  readExtendedData(data, rec);

  std::uint64_t r13HandleStart = 0;
  if (rec.isEntity) {
    readEntityCommon(data, rec, r13HandleStart, start);
  } else {
    if (v < V::R2000)
      r13HandleStart = start + static_cast<std::uint32_t>(data.readRL());
    std::int32_t reactors = data.readBL();
    rec.reactors.assign(static_cast<std::size_t>(reactors < 0 ? 0 : std::min<std::int32_t>(reactors, 1 << 16)), 0);
    rec.xdictionary = 1;
    if (v >= V::R2004)
      rec.xdictionary = data.readB() ? 0 : 1;
    if (v >= V::R2013)
      rec.ent.hasDataStoreData = data.readB();
  }
  if (v < V::R2000)
    handleStart = r13HandleStart;
  // The handle start must lie between the current position and the end of the record. The steps
  // below rely on this, for it becomes the end of the data reader and is subtracted from without
  // further checks.
  if (!data.ok() || handleStart > env.dataEndBit() || handleStart < data.position()) {
    result.status = DwgParseStatus::Damaged;
    result.detail = "common data runs past the object";
    return result;
  }

  DwgBitReader& handles = streams.handles;
  // Copying the data reader carries over its settings; only the range differs, running from the
  // handle start to the end of the record.
  handles = data;
  handles.setStringStream(nullptr);
  handles.setEndBit(env.dataEndBit());
  handles.setPosition(handleStart);
  DwgBitReader& strings = streams.strings;
  std::uint64_t dataEnd = handleStart; // where the type's own data should end
  if (v >= V::R2007) {
    strings = dwgStringStreamOf(data, start, handleStart);
    // The data reader now holds a pointer into streams, so streams must stay where it is for as
    // long as data is used.
    data.setStringStream(&strings);
    // The fields end where the strings begin or, without strings, one bit before the handles: with
    // handles at bit 900 a recipe that stops at 899 has read everything.
    dataEnd = strings.size() > 0 ? strings.position() : handleStart - 1;
  }
  // From here a recipe that reads too far runs into this end instead of taking handle bits for
  // fields.
  data.setEndBit(handleStart);

  if (rec.isEntity) {
    // Common handles come first in the stream. Reading them now leaves the handle reader at the
    // first handle of the type itself, where the recipe goes on.
    readEntityHandles(handles, rec, v);
  } else {
    rec.owner = readCommonHandle(handles, rec);
    for (auto& reactor : rec.reactors)
      reactor = readCommonHandle(handles, rec);
    if (rec.xdictionary)
      rec.xdictionary = readCommonHandle(handles, rec);
  }
  if (handles.overrun() || handles.malformed()) {
    result.status = DwgParseStatus::Damaged;
    result.detail = "common handles run past the object";
    return result;
  }

  // An alias changes only which recipe is looked up; rec.dxfName keeps the name from the file. The
  // view points into rec.dxfName or the alias map, so neither may change while it is in use.
  std::string_view recipeName = rec.dxfName;
  if (aliases) {
    auto alias = aliases->find(rec.dxfName);
    if (alias != aliases->end())
      recipeName = alias->second;
  }
  if (DwgRecipe recipe = dwgRecipeFor(recipeName, v)) {
    rec.recipeName = std::string(recipeName);
    // Room for the groups a record of this size files, at about one per 64
    // bits, so that a long list (vertices, xrecord data) is not moved again
    // and again while it grows; a list reused from record to record keeps it.
    if (handleStart > data.position()) {
      // For example, 6400 bits left give room for 108 groups; the cap of 16384 takes effect at
      // about a million bits.
      const std::uint64_t expected = (handleStart - data.position()) / 64 + 8;
      rec.fields.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, kMostGroupsReserved)));
    }
    // Taken before the recipe moves the readers, so that a caller can find where the type's own
    // part began in both streams. They are not set when there is no recipe.
    streams.fieldsData = data.position();
    streams.fieldsHandles = handles.position();
    const RecipeStart before(rec, data, handles, strings);
    DwgFieldReader fields(data, handles, rec);
    recipe(fields);
    if (fields.cannotReadLayout()) {
      // A layout the recipe does not know is not damage: the record goes back to its common part,
      // and the status is left alone.
      before.restore(rec, data, handles, strings);
      return result;
    }
    // Set before the checks below, so a record whose fields run out still counts as known, with
    // overrun telling it apart.
    rec.known = true;
    // Signed on purpose: 0 means the recipe used up the data, a positive value counts bits left
    // over, and a negative one shows that it read on into the strings, as -8 for an end at 700 and
    // a position of 708.
    rec.unreadDataBits = static_cast<std::int64_t>(dataEnd) - static_cast<std::int64_t>(data.position());
    keepTailBits(handles, env.dataEndBit(), rec);
    // The string reader is consulted only from R2007, because for older versions it is not set up
    // here and may hold the state of an earlier record.
    if (!data.ok() || handles.malformed() || (v >= V::R2007 && !strings.ok())) {
      rec.overrun = true;
      result.status = DwgParseStatus::Damaged;
      result.detail = "fields of " + rec.dxfName + " run past the object";
    }
  }
  return result;
}

} // namespace dwg
