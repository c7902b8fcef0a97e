/*
 * Walks the entity records of the blocks and entities sections and turns them into DXF groups in
 * r.blocks and r.entities. For each record readHead checks the length against its section, then
 * EntityDecoder reads the common fields, the fields of its kind and any extended data, undoing its
 * output if the record proves damaged. Both walkers step by the stored length, so one bad entity
 * costs only itself while a bad length ends the section. readBlocksSection has to run before
 * readEntitiesSection, because it settles the block names that inserts and dimensions use, and
 * both share the set of handles already seen.
 */
#include "sdk/dwg/preR13/PreR13Entities.h"

#include <string>
#include <unordered_set>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"

namespace dwg::preR13 {

namespace {

// The values are the low seven bits of a record's first byte, so the order is part of the file
// format: INSERT, for example, is 14. dxfNameOf indexes its table by the same numbers, and a kind
// added or moved here must move there too.
enum Kind : int {
  kLine = 1,
  kPoint,
  kCircle,
  kShape,
  kRepeat,
  kEndRep,
  kText,
  kArc,
  kTrace,
  kLoad,
  kSolid,
  kBlock,
  kEndBlk,
  kInsert,
  kAttDef,
  kAttrib,
  kSeqEnd,
  kJump,
  kPolyline,
  kVertex,
  k3dLine,
  k3dFace,
  kDimension,
  kViewport,
};

// Null means that no DXF record of that name is written: LOAD and JUMP have empty slots, and
// numbers outside 1 to 24 are unknown. Callers tell these cases apart by testing the kind as well.
const char* dxfNameOf(int kind) {
  static const char* kNames[] = {
      nullptr, "LINE",     "POINT",  "CIRCLE", "SHAPE",  "REPEAT",    "ENDREP",  "TEXT",   "ARC",
      "TRACE", nullptr,    "SOLID",  "BLOCK",  "ENDBLK", "INSERT",    "ATTDEF",  "ATTRIB", "SEQEND",
      nullptr, "POLYLINE", "VERTEX", "3DLINE", "3DFACE", "DIMENSION", "VIEWPORT"};
  return kind > 0 && kind <= kViewport ? kNames[kind] : nullptr;
}

// One record as stored: where it is and what its head says.
struct Head {
  std::size_t at = 0;
  int kind = 0;
  bool erased = false;
  // Says which common fields follow: 0x01 color, 0x02 linetype, 0x04 elevation, 0x08 thickness,
  // 0x20 handle, 0x40 the extra byte. 0x80 on an INSERT or POLYLINE becomes group 66, which
  // announces the attributes or vertices that come after it.
  int flag = 0;
  std::size_t length = 0;
};

// What a decoded record tells the section walkers.
struct Decoded {
  int kind = 0;
  // False for a record that was damaged and left out. The walkers still see it in a recovery and
  // step over it by its length.
  bool ok = false;
  std::string blockName;  // BLOCK: the name it carries
  std::uint32_t jumpTarget = 0;
};

// One decoder serves a whole section and writes to the stream it was given. Between records it
// keeps nothing but the place for messages, the reported flag and the last block's base point.
class EntityDecoder {
 public:
  EntityDecoder(Reading& r, DxfGroupStream& out, bool paperSpaceAllowed)
      : r_(r), out_(out), paperSpaceAllowed_(paperSpaceAllowed) {}

  // Reads the record at h.at (its length already checked against its section) and writes
  // its DXF record; a damaged record writes nothing.
  Decoded decode(const Head& h) {
    Decoded d;
    d.kind = h.kind;
    where_ =
        std::string(dxfNameOf(h.kind) ? dxfNameOf(h.kind) : "entity") + " at " + hexOffset(h.at);
    std::size_t body = h.length;
    if (r_.since(Release::AC1009)) {
      // From AC1009 on, the last two bytes of a record are a CRC over all the bytes before them,
      // head included. They are then taken off the body, so that a field running too long fails
      // instead of reading the CRC as data. readHead has already required at least 10 bytes, which
      // keeps the subtraction from wrapping.
      Bytes crc(r_.data + h.at + h.length - 2, 2);
      if (crc.rsu() != dwgCrc16(kDwgCrc16Seed, r_.data + h.at, h.length - 2)) {
        r_.damage(where_, "CRC mismatch", "entity left out");
        return d;
      }
      body -= 2;
    }
    Bytes b(r_.data + h.at, body);
    b.skip(4);
    // A JUMP has no layer, options or other common fields; its target address follows the four
    // head bytes directly. It must therefore leave before fields() reads those bytes as a layer
    // and option bits.
    if (h.kind == kJump) {
      d.jumpTarget = b.rl();
      d.ok = !b.failed();
      if (!d.ok) r_.damage(where_, "record shorter than its fields", "entity left out");
      return d;
    }
    // Groups go out while the record is still being read, so a short record is noticed only after
    // part of it is written. Rolling back to this mark keeps half an entity out of the image.
    std::size_t mark = out_.mark();
    bool written = fields(h, b, d);
    if (!written || b.failed() || b.malformed()) {
      out_.rollback(mark);
      // fail() has already named the exact problem, and a second, vaguer message for the same
      // record would count the damage twice.
      if (!problemReported_)
        r_.damage(where_, b.malformed() ? "value out of range" : "record shorter than its fields",
                  "entity left out");
      problemReported_ = false;
      return d;
    }
    d.ok = true;
    return d;
  }

 private:
  bool since1006() const { return r_.since(Release::AC1006); }

  void fail(const std::string& what, const std::string& done) {
    r_.damage(where_, what, done);
    problemReported_ = true;
  }

  bool fields(const Head& h, Bytes& b, Decoded& d) {
    const int flag = h.flag;
    // Layer and options are in every record read here; the rest are present by flag bit, in
    // exactly this order. Each one has to be consumed even when its value goes unused, or all the
    // later fields shift.
    int layer = b.rs();
    int opts = b.rsu();
    int extra = (flag & 0x40) ? b.rc() : 0;
    std::size_t eedAt = 0, eedSize = 0;
    if (extra & 0x02) {
      // The extended data sits ahead of the geometry but DXF wants it after the entity's own
      // groups. Its place is noted and skipped here, and it is decoded last.
      eedSize = b.rsu();
      eedAt = b.pos();
      b.skip(eedSize);
    }
    int color = (flag & 0x01) ? b.rc() : -1;
    int ltype = -1;
    if (flag & 0x02) ltype = r_.since(Release::AC1009) ? b.rsu() : b.rc();
    // From AC1006 on, these four kinds store a Z with each point. For them bit 0x04 means that the
    // Z values are absent, not that an elevation follows, so reading one here would swallow the
    // first coordinate.
    const bool flat = since1006() && (h.kind == kLine || h.kind == kPoint || h.kind == k3dLine ||
                                      h.kind == k3dFace);
    double elevation = ((flag & 0x04) && !flat) ? b.rd() : 0.0;
    double thickness = (flag & 0x08) ? b.rd() : 0.0;
    std::uint64_t handle = 0;
    bool hasHandle = false;
    if ((flag & 0x20) && r_.since(Release::AC1009)) {
      int n = b.rc();
      // The handle is gathered in 64 bits, so a ninth byte would push the first one out. Zero
      // bytes would give handle 0.
      if (n < 1 || n > 8) {
        fail("handle of " + std::to_string(n) + " bytes", "entity left out");
        return false;
      }
      handle = b.handleBE(n);
      hasHandle = true;
    }
    bool paper = false;
    if (extra & 0x04) {
      // The two bytes are consumed whether or not paper space is allowed; only the group 67 mark
      // depends on it.
      b.rs();  // the VX entry of its viewport
      paper = paperSpaceAllowed_;
    }
    // A short record reads as zeros, so it stops here before those zeros are looked up as if they
    // were real indexes.
    if (b.failed()) return false;

    const char* name = dxfNameOf(h.kind);
    if (h.kind == kLoad) return true;  // loads a shape file: nothing of the drawing
    if (!name) {
      fail("unknown entity kind " + std::to_string(h.kind), "entity left out");
      return false;
    }
    out_.text(0, name);
    if (hasHandle) {
      // The set spans both sections, so an entity that repeats a handle from a block definition is
      // caught too. The first holder keeps the handle.
      if (!r_.handlesSeen.insert(handle).second)
        r_.damage(where_, "handle used twice", "entity kept without its handle");
      else
        out_.hexHandle(5, handle);
    }
    std::string layerName = r_.nameOf(TableKind::Layer, layer);
    if (layerName.empty()) {
      r_.damage(where_, "layer " + std::to_string(layer) + " does not exist", "layer 0");
      layerName = "0";
    }
    out_.text(8, layerName);
    if (ltype >= 0) {
      // AC1009 stores the linetype in two bytes with 0x7FFE for BYBLOCK and 0x7FFF for BYLAYER;
      // earlier releases use one byte with 255 for BYBLOCK. BYLAYER writes nothing, since that is
      // what DXF assumes when group 6 is absent. The same holds for a linetype that does not
      // exist.
      bool byBlock = r_.since(Release::AC1009) ? ltype == 0x7FFE : ltype == 255;
      bool byLayer = r_.since(Release::AC1009) && ltype == 0x7FFF;
      if (byBlock) {
        out_.text(6, "BYBLOCK");
      } else if (!byLayer) {
        std::string lt = r_.nameOf(TableKind::Ltype, ltype);
        if (lt.empty())
          r_.damage(where_, "linetype " + std::to_string(ltype) + " does not exist", "BYLAYER");
        else
          out_.text(6, lt);
      }
    }
    if (color >= 0) out_.integer(62, color);
    if (flag & 0x08) out_.real(39, thickness);
    if (paper) out_.integer(67, 1);

    if (!kindFields(h, b, d, opts, elevation)) return false;
    if (b.failed() || b.malformed()) return false;
    if (eedSize) extendedData(eedAt, eedSize, b);
    return true;
  }

  // Optional values: present when their bit of `opts` is set.
  struct Opts {
    int bits;
    bool has(int bit) const { return (bits & bit) != 0; }
  };

  Point3 flatPoint(Bytes& b, double z) { return b.rd2(z); }

  bool styleIndex(Bytes& b) {
    int i = b.rc();
    std::string s = r_.nameOf(TableKind::Style, i);
    // Without group 7 a DXF reader falls back to STANDARD. If the index itself could not be read,
    // the message is left to decode(), which reports the short record.
    if (s.empty() && !b.failed()) {
      r_.damage(where_, "text style " + std::to_string(i) + " does not exist", "STANDARD");
      return true;
    }
    if (!s.empty()) out_.text(7, s);
    return true;
  }

  bool blockIndex(Bytes& b, bool required) {
    int i = b.rs();
    const TableEntry* e = r_.entry(TableKind::Block, i);
    if (!e) {
      if (b.failed()) return false;
      // An INSERT means nothing without its block and is dropped, while a DIMENSION can stand on
      // its own points and just loses group 2.
      if (required) {
        fail("block " + std::to_string(i) + " does not exist", "entity left out");
        return false;
      }
      r_.damage(where_, "block " + std::to_string(i) + " does not exist", "no block");
      return true;
    }
    out_.text(2, blockNameOf(r_, i));
    return true;
  }

  // Text and attribute options, which share their meaning but not their bits.
  void textOptions(Bytes& b, Opts o, double z, int rotation, int width, int oblique, int style,
                   int generation, int halign, int align, int extrusion, int valign,
                   int valignCode) {
    // The values are stored in this order for both TEXT and attributes, so the sequence of reads
    // must not change. The callers pass the bit for each option.
    if (o.has(rotation)) out_.angle(50, b.rd());
    if (o.has(width)) out_.real(41, b.rd());
    if (o.has(oblique)) out_.angle(51, b.rd());
    if (o.has(style)) styleIndex(b);
    if (o.has(generation)) out_.integer(71, b.rc());
    if (o.has(halign)) out_.integer(72, b.rc());
    if (o.has(align)) out_.point(11, flatPoint(b, z));
    if (o.has(extrusion)) out_.point(210, b.rd3());
    if (o.has(valign)) out_.integer(valignCode, b.rc());
  }

  Point3 point3Or2(Bytes& b, bool three, double z) { return three ? b.rd3() : b.rd2(z); }

  bool kindFields(const Head& h, Bytes& b, Decoded& d, int optBits, double z) {
    Opts o{optBits};
    const bool flag2d = (h.flag & 0x04) != 0;
    switch (h.kind) {
      case kLine:
      case k3dLine:
        if (since1006()) {
          bool three = !flag2d;
          out_.point(10, point3Or2(b, three, 0.0));
          out_.point(11, point3Or2(b, three, 0.0));
        } else if (h.kind == k3dLine) {
          // In these older records bits 1 and 2 tell whether the first and second point carry
          // their own Z; otherwise the elevation is used. The return keeps bit 1 from being read
          // again below as an extrusion.
          out_.point(10, point3Or2(b, o.has(1), z));
          out_.point(11, point3Or2(b, o.has(2), z));
          return true;
        } else {
          out_.point(10, flatPoint(b, z));
          out_.point(11, flatPoint(b, z));
        }
        if (o.has(1)) out_.point(210, b.rd3());
        return true;
      case kPoint: {
        Point3 p = b.rd2(z);
        if (since1006() && !flag2d) p.z = b.rd();
        if (since1006() && flag2d) p.z = 0.0;
        out_.point(10, p);
        if (o.has(1)) out_.point(210, b.rd3());
        if (o.has(2)) out_.angle(50, b.rd());
        return true;
      }
      case kCircle:
      case kArc: {
        Point3 c = flatPoint(b, z);
        double radius = b.rd();
        double a0 = 0, a1 = 0;
        if (h.kind == kArc) a0 = b.rd(), a1 = b.rd();
        Point3 normal{0, 0, 1};
        if (o.has(1)) normal = b.rd3();
        // This elevation replaces the one from the common fields, yet it is stored after the
        // radius, angles and normal. The center can be written only once all of them are read.
        if (o.has(2)) c.z = b.rd();
        out_.point(10, c);
        out_.real(40, radius);
        if (h.kind == kArc) out_.angle(50, a0), out_.angle(51, a1);
        if (o.has(1)) out_.point(210, normal);
        return true;
      }
      case kShape: {
        out_.point(10, flatPoint(b, z));
        out_.real(40, b.rd());
        b.rc();  // the shape's number in its shape file; the name lives only there
        if (o.has(1)) out_.angle(50, b.rd());
        if (o.has(2)) b.rc();  // the STYLE entry of the shape file
        if (o.has(4)) out_.real(41, b.rd());
        if (o.has(8)) out_.angle(51, b.rd());
        return true;
      }
      case kRepeat:
        return true;
      case kEndRep:
        out_.integer(70, b.rs());
        out_.integer(71, b.rs());
        out_.real(40, b.rd());
        out_.real(41, b.rd());
        return true;
      case kText: {
        out_.point(10, flatPoint(b, z));
        out_.real(40, b.rd());
        out_.text(1, b.tv());
        textOptions(b, o, z, 1, 2, 4, 8, 16, 32, 64, 128, 256, 73);
        return true;
      }
      case kTrace:
      case kSolid: {
        Point3 p[4];
        for (Point3& q : p) q = flatPoint(b, z);
        Point3 normal{0, 0, 1};
        if (o.has(1)) normal = b.rd3();
        if (o.has(2)) {
          // One elevation for all four corners, overriding the common one, and again stored behind
          // the normal.
          double e = b.rd();
          for (Point3& q : p) q.z = e;
        }
        for (int i = 0; i < 4; ++i) out_.point(10 + i, p[i]);
        if (o.has(1)) out_.point(210, normal);
        return true;
      }
      case kBlock: {
        Point3 base = flatPoint(b, z);
        // The path is read only to reach the name behind it.
        if (o.has(2)) b.tv();  // external reference path
        if (o.has(4)) d.blockName = b.tv();
        // Nothing but the common groups is written for a BLOCK here. readBlocksSection discards
        // those and writes its own opening from this point, the table's flags and the settled
        // name.
        blockBase_ = base;
        return true;
      }
      case kEndBlk:
      case kSeqEnd:
        if (h.kind == kSeqEnd) b.rl();
        return true;
      case kInsert: {
        if (!blockIndex(b, true)) return false;
        if (h.flag & 0x80) out_.integer(66, 1);
        out_.point(10, flatPoint(b, z));
        if (o.has(1)) out_.real(41, b.rd());
        if (o.has(2)) out_.real(42, b.rd());
        if (o.has(4)) out_.angle(50, b.rd());
        if (o.has(8)) out_.real(43, b.rd());
        if (o.has(16)) out_.integer(70, b.rs());
        if (o.has(32)) out_.integer(71, b.rs());
        if (o.has(64)) out_.real(44, b.rd());
        if (o.has(128)) out_.real(45, b.rd());
        if (o.has(256)) out_.point(210, b.rd3());
        return true;
      }
      case kAttDef:
      case kAttrib: {
        out_.point(10, flatPoint(b, z));
        out_.real(40, b.rd());
        out_.text(1, b.tv());
        if (h.kind == kAttDef) out_.text(3, b.tv());
        out_.text(2, b.tv());
        out_.integer(70, b.rc());
        // The options sit one bit higher than in TEXT: rotation is 2 instead of 1, vertical
        // alignment 512 instead of 256. That last one goes to group 74, because in attributes
        // group 73 is the field length.
        textOptions(b, o, z, 2, 4, 8, 16, 32, 64, 128, 256, 512, 74);
        return true;
      }
      case kPolyline: {
        if (h.flag & 0x80) out_.integer(66, 1);
        // DXF gives a polyline a dummy point whose Z alone counts, as the elevation.
        out_.point(10, Point3{0, 0, z});
        if (o.has(1)) out_.integer(70, b.rc());
        if (o.has(2)) out_.real(40, b.rd());
        if (o.has(4)) out_.real(41, b.rd());
        if (o.has(8)) out_.point(210, b.rd3());
        // Bits 16, 32, 64, 128 and 256 lead to groups 71 to 75; a set bit 64 (i = 2), for
        // instance, yields group 73.
        for (int i = 0; i < 5; ++i)
          if (o.has(16 << i)) out_.integer(71 + i, b.rs());
        return true;
      }
      case kVertex: {
        // This bit works the other way round from the rest: when set, the vertex has no location
        // and no group 10 is written.
        if (!o.has(0x4000)) out_.point(10, flatPoint(b, z));
        if (o.has(1)) out_.real(40, b.rd());
        if (o.has(2)) out_.real(41, b.rd());
        if (o.has(4)) out_.real(42, b.rd());
        if (o.has(8)) out_.integer(70, b.rc());
        if (o.has(16)) out_.angle(50, b.rd());
        for (int i = 0; i < 4; ++i)
          if (o.has(0x20 << i)) out_.integer(71 + i, b.rs());
        return true;
      }
      case k3dFace: {
        for (int i = 0; i < 4; ++i) {
          // Older releases have a bit for each corner, so bits 1, 2, 4 and 8 can mix corners with
          // and without a Z. From AC1006 on one flag covers all four, and bit 1 is free to mark
          // the edge flags read below.
          bool three = since1006() ? !flag2d : o.has(1 << i);
          out_.point(10 + i, point3Or2(b, three, since1006() ? 0.0 : z));
        }
        if (since1006() && o.has(1)) out_.integer(70, b.rs());
        return true;
      }
      case kDimension: {
        if (!blockIndex(b, false)) return false;
        out_.point(10, point3Or2(b, since1006(), z));
        out_.point(11, flatPoint(b, z));
        if (o.has(1)) out_.point(12, flatPoint(b, z));
        out_.integer(70, o.has(2) ? b.rc() : 0);
        if (o.has(4)) out_.text(1, b.tv());
        // Bits 8, 16 and 32 lead to groups 13, 14 and 15.
        for (int i = 0; i < 3; ++i)
          if (o.has(8 << i)) out_.point(13 + i, point3Or2(b, since1006(), z));
        if (o.has(64)) out_.point(16, flatPoint(b, z));
        if (o.has(128)) out_.real(40, b.rd());
        if (o.has(256)) out_.angle(50, b.rd());
        if (o.has(512)) out_.angle(52, b.rd());
        if (o.has(1024)) out_.angle(53, b.rd());
        if (o.has(0x4000)) out_.point(210, b.rd3());
        if (o.has(0x8000)) {
          int i = b.rs();
          std::string s = r_.nameOf(TableKind::DimStyle, i);
          if (!s.empty())
            out_.text(3, s);
          else if (!b.failed())
            r_.damage(where_, "dimension style " + std::to_string(i) + " does not exist",
                      "STANDARD");
        }
        return true;
      }
      case kViewport:
        out_.point(10, b.rd3());
        out_.real(40, b.rd());
        out_.real(41, b.rd());
        out_.integer(69, b.rs());
        return true;
      default:
        return false;
    }
  }

  // Extended data as its 1001 groups; a block that does not read is left out alone.
  void extendedData(std::size_t at, std::size_t size, const Bytes& record) {
    // The reader is confined to the block, so a bad item cannot run on into the geometry. The
    // items collect in a stream of their own and join the entity only when the whole block has
    // been read, which lets an early return drop them without touching the entity.
    Bytes b(record.data() + at, size);
    DxfGroupStream eed;
    bool appOpen = false;
    while (b.left() > 0 && !b.failed()) {
      int code = b.rc();
      switch (code) {
        case 0:
        case 4: {
          int n = b.rc();
          std::string s = b.tf(static_cast<std::size_t>(n));
          if (code == 0)
            eed.text(1000, s);
          else
            eed.binary(1004, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
          break;
        }
        case 1: {
          int i = b.rs();
          std::string app = r_.nameOf(TableKind::Appid, i);
          if (app.empty()) {
            r_.damage(
                where_,
                "extended data names application " + std::to_string(i) + ", which does not exist",
                "extended data left out");
            return;
          }
          eed.text(1001, app);
          appOpen = true;
          break;
        }
        case 2:
          eed.text(1002, b.rc() ? "}" : "{");
          break;
        case 3:
          eed.text(1003, r_.nameOf(TableKind::Layer, b.rs()));
          break;
        case 5: {
          // Handles here take a fixed eight bytes, unlike the entity's own, which has a length in
          // front.
          eed.hexHandle(1005, b.handleBE(8));
          break;
        }
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
          eed.point(1000 + code, b.rd3());
          break;
        case 40:
        case 41:
        case 42:
          eed.real(1000 + code, b.rd());
          break;
        case 70:
          eed.integer(1070, b.rs());
          break;
        case 71:
          eed.integer(1071, static_cast<std::int32_t>(b.rl()));
          break;
        default:
          r_.damage(where_, "extended data item of unknown kind " + std::to_string(code),
                    "extended data left out");
          return;
      }
      // Tested after the item is read, so that an application name in first place passes and
      // anything else in first place does not.
      if (!appOpen) {
        r_.damage(where_, "extended data without an application", "extended data left out");
        return;
      }
    }
    if (b.failed() || b.malformed()) {
      r_.damage(where_, "extended data longer than its block", "extended data left out");
      return;
    }
    out_.append(eed);
  }

 public:
  // With the prefix *U at index 5, an entity name of *U12 gives *U12; without one, and with flag
  // bit 1 set, the result is *U5. Inserts and definitions both take their names from here, which
  // is what makes them match.
  static std::string blockNameOf(const Reading& r, int index) {
    const TableEntry* e = r.entry(TableKind::Block, index);
    if (!e) return {};
    // Anonymous blocks are named by their BLOCK entity when it gives more than the table's
    // prefix, else by the prefix and their index.
    if (e->blockName.size() > e->name.size() && e->blockName.rfind(e->name, 0) == 0)
      return e->blockName;
    if (e->flags & 1) return e->name + std::to_string(index);
    return e->name;
  }
  Point3 blockBase() const { return blockBase_; }

 private:
  Reading& r_;
  DxfGroupStream& out_;
  bool paperSpaceAllowed_;
  std::string where_;
  bool problemReported_ = false;
  Point3 blockBase_;
};

// The section an address of the form "top byte = section" points into.
std::size_t resolveAddress(const Reading& r, std::uint32_t address) {
  // With the blocks section at 0x1000, address 0x40000120 resolves to 0x1120. Any other top byte
  // leaves the whole address as a plain file offset.
  std::uint32_t offset = address & 0x00FFFFFF;
  switch (address >> 24) {
    case 0x40:
      return std::size_t(r.layout.blocksStart) + offset;
    case 0x80:
      return std::size_t(r.layout.extrasStart) + offset;
    default:
      return address;
  }
}

struct Span {
  std::size_t begin, end;
  bool contains(std::size_t at) const { return at >= begin && at < end; }
};

// Reads the head of the record at `at` within `span`; false (and reported) when its
// length cannot be trusted, which ends the walk.
bool readHead(Reading& r, std::size_t at, const Span& span, const char* section, Head& h) {
  h.at = at;
  Bytes b(r.data + at, span.end - at);
  int kind = b.rc();
  h.erased = (kind & 0x80) != 0;
  h.kind = kind & 0x7F;
  h.flag = b.rc();
  h.length = b.rsu();
  // Eight bytes hold the head plus either layer and options or a jump target, and AC1009 adds its
  // two CRC bytes. A minimum above zero also means that each step of a walk moves forward.
  std::size_t minimum = (h.kind == kJump ? 8u : 8u) + (r.since(Release::AC1009) ? 2u : 0u);
  if (b.failed() || h.length < minimum || h.length > span.end - at) {
    r.damage(std::string(section) + " section at " + hexOffset(at),
             "entity record of " + std::to_string(h.length) + " bytes does not fit",
             "rest of the section left out");
    return false;
  }
  return true;
}

Span spanOf(const Reading& r, std::size_t begin, std::size_t end) {
  // Both ends are cut to the file and a reversed range becomes empty, so a walk over a bad address
  // does nothing instead of reading outside the data.
  Span s{std::min(begin, r.size), std::min(end, r.size)};
  if (s.end < s.begin) s.end = s.begin;
  return s;
}

// The names the BLOCK entities give, taken before any insert of the section needs one.
void nameBlocks(Reading& r, const Span& span) {
  auto& records = r.entries[static_cast<std::size_t>(TableKind::Block)];
  DxfGroupStream scratch;
  EntityDecoder decoder(r, scratch, false);
  // The main pass decodes these same records again and reports their damage then. Here it would be
  // counted twice, or stop a plain read early.
  r.quiet = true;
  // Decoding registers handles. Unless the set is put back afterwards, each BLOCK entity with a
  // handle would look like a duplicate of itself in the main pass.
  const std::unordered_set<std::uint64_t> handles = r.handlesSeen;
  for (std::size_t at = span.begin; at < span.end;) {
    Head h;
    if (!readHead(r, at, span, "blocks", h)) break;
    if (!h.erased && h.kind == kBlock) {
      Decoded d = decoder.decode(h);
      // Table addresses count from the start of the blocks section: with the section at 0x1000,
      // the entity at 0x1040 belongs to the record whose address is 0x40.
      for (TableEntry& e : records)
        if (d.ok && e.usable && e.blockAddress == at - span.begin) e.blockName = d.blockName;
    }
    at += h.length;
  }
  r.quiet = false;
  r.handlesSeen = handles;
}

}  // namespace

void readEntitiesSection(Reading& r) {
  DxfGroupStream& out = r.entities;
  out.text(0, "SECTION");
  out.text(2, "ENTITIES");
  const FileLayout& l = r.layout;
  Span entities = spanOf(r, l.entitiesStart, l.entitiesEnd);
  Span extras = spanOf(r, l.extrasStart, std::size_t(l.extrasStart) + l.extrasSize);
  if (l.entitiesEnd < l.entitiesStart || l.entitiesEnd > r.size)
    r.damage("entities section", "ends at " + hexOffset(l.entitiesEnd) + ", outside the file",
             "read to the file's end");
  if (r.since(Release::AC1009) && !sentinelAt(r, entities.end, Sentinel::EntitiesBegin, true))
    r.damage("entities section", "end sentinel missing at " + hexOffset(entities.end),
             "section read by its address");
  // Paper space is told by a viewport index, which only drawings in paper-space mode use.
  EntityDecoder decoder(r, out, !l.tileMode);
  Span span = entities;
  std::size_t at = span.begin;
  // Holds the positions of the jumps already followed. Each may be taken once, so jumps that lead
  // back to one another cannot keep the walk going forever.
  std::unordered_set<std::size_t> jumpsTaken;
  while (at < span.end) {
    Head h;
    if (!readHead(r, at, span, span.begin == entities.begin ? "entities" : "extras", h)) break;
    std::size_t next = at + h.length;
    if (!h.erased) {
      Decoded d = decoder.decode(h);
      if (d.ok && d.kind == kJump) {
        std::size_t target = resolveAddress(r, d.jumpTarget);
        Span to = entities.contains(target) ? entities
                  : extras.contains(target) ? extras
                                            : Span{0, 0};
        // An end of 0 can only be the marker for no section, since a span that contains the target
        // ends beyond it. An ignored jump lets the walk go on with the record behind it.
        if (to.end == 0 || !jumpsTaken.insert(at).second) {
          r.damage("JUMP at " + hexOffset(at),
                   "target " + hexOffset(target) + " is outside the entity sections or taken twice",
                   "jump ignored");
        } else {
          // Section and position change together, because readHead measures the next length
          // against the current span.
          span = to;
          next = target;
        }
      }
    }
    at = next;
    // An entity run in the extras section ends where that section ends; the walk goes on
    // in the entities section only through another jump.
  }
  out.text(0, "ENDSEC");
}

void readBlocksSection(Reading& r) {
  DxfGroupStream& out = r.blocks;
  out.text(0, "SECTION");
  out.text(2, "BLOCKS");
  const FileLayout& l = r.layout;
  Span span = spanOf(r, l.blocksStart, std::size_t(l.blocksStart) + l.blocksSize);
  if (std::size_t(l.blocksStart) + l.blocksSize > r.size)
    r.damage("blocks section", "runs past the end of the file", "blocks read to the file's end");
  // A block may insert another that is defined further on, so the names have to be known before
  // the first body is decoded.
  nameBlocks(r, span);
  const auto& records = r.entries[static_cast<std::size_t>(TableKind::Block)];
  std::vector<bool> defined(records.size(), false);
  // Each definition runs from a BLOCK entity to its ENDBLK.
  DxfGroupStream body;
  int current = -1;
  bool inBlock = false;
  EntityDecoder decoder(r, body, false);
  std::size_t at = span.begin;
  while (at < span.end) {
    Head h;
    if (!readHead(r, at, span, "blocks", h)) break;
    std::size_t next = at + h.length;
    if (!h.erased) {
      std::size_t mark = body.mark();
      Decoded d = decoder.decode(h);
      // The test is on the kind from the head, not on success: even a damaged BLOCK closes the one
      // before it and starts a new definition.
      if (h.kind == kBlock) {
        body.rollback(mark);  // written below with its name and flags
        if (inBlock) {
          r.damage("BLOCK at " + hexOffset(at), "previous block has no ENDBLK",
                   "block closed here");
          if (current >= 0) {
            body.rollback(mark);
            writeBlockEnd(body);
            out.append(body);
          }
        }
        body.rollback(0);
        current = -1;
        // If two records point at the same entity, the later one gets the definition and the
        // earlier one ends up with an empty block.
        for (std::size_t i = 0; i < records.size(); ++i)
          if (records[i].usable && records[i].blockAddress == at - span.begin)
            current = static_cast<int>(i);
        inBlock = true;
        if (current < 0) {
          r.quietFix("BLOCK at " + hexOffset(at), "no BLOCK table record points at it",
                     "definition left out");
        } else if (d.ok || !r.recovering()) {
          const TableEntry& e = records[static_cast<std::size_t>(current)];
          std::string name = EntityDecoder::blockNameOf(r, current);
          writeBlockBegin(body, name, e.flags & 0x7F, decoder.blockBase());
          defined[static_cast<std::size_t>(current)] = true;
        } else {
          // In a recovery the contents of a block with a damaged opening are dropped up to its
          // ENDBLK, and the table record gets an empty definition at the end.
          current = -1;
        }
      } else if (!inBlock || current < 0) {
        // Such entities are still decoded, so their damage is reported, but what they wrote is
        // taken back.
        body.rollback(mark);  // outside any known definition
      } else if (h.kind == kEndBlk) {
        inBlock = false;
        out.append(body);
        current = -1;
      }
      // An ENDBLK of an unknown definition went through the branch above, so the state is reset
      // here for both cases.
      if (h.kind == kEndBlk) {
        inBlock = false;
        body.rollback(0);
      }
    }
    at = next;
  }
  if (inBlock && current >= 0) {
    r.damage("blocks section", "last block has no ENDBLK", "block closed at the section's end");
    out.append(body);
    writeBlockEnd(out);
    defined[static_cast<std::size_t>(current)] = true;
  }
  // A block the table names but the section lacks still gets its (empty) definition, so
  // that its inserts stay.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i].usable || defined[i]) continue;
    // In a plain read this throws, so the empty definitions are made only in a recovery.
    r.damage("BLOCK record " + std::to_string(i), "its definition is missing", "empty block");
    std::string name = EntityDecoder::blockNameOf(r, static_cast<int>(i));
    writeBlockBegin(out, name, records[i].flags & 0x7F, Point3{});
    writeBlockEnd(out);
  }
  out.text(0, "ENDSEC");
}

}  // namespace dwg::preR13
