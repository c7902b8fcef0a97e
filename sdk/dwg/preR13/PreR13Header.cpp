/*
 * Decodes the fixed start of the file and the variables after it, whose number depends on the
 * file. The same variable bytes are walked twice: readFileLayout first takes addresses, flags and
 * table descriptors into r.layout, and writeHeaderVariables later repeats the walk to emit DXF
 * groups. The tables have to be read between the two, because some variables hold table indexes
 * that r.entry turns into names. Both walks end where r.layout.headerVarCount says.
 */
#include "sdk/dwg/preR13/PreR13Header.h"

#include <cstring>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13HeaderVars.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"
#include "sdk/rx/OdCodePage.h"

namespace dwg::preR13 {

namespace {

// Takes 10 bytes: three words and a 4-byte address. present tells that the bytes could be read,
// not that the address lies inside the file.
TableDescriptor readDescriptor(Bytes& b) {
  TableDescriptor d;
  d.itemSize = b.rsu();
  d.count = b.rsu();
  b.rsu();  // flags of unknown meaning
  d.address = b.rl();
  d.present = !b.failed();
  return d;
}

// A table index the header names, as the entry's name; left out when it names nothing.
void indexedName(Reading& r, TableKind t, const HeaderVar& v, int index) {
  // -1 means that no entry is set, which is not an error, so nothing is reported.
  if (index == -1) return;
  const TableEntry* e = r.entry(t, index);
  if (!e) {
    r.quietFix("header variable " + std::string(v.name),
               "names table entry " + std::to_string(index) + ", which does not exist",
               "standard entry");
    return;
  }
  // Written after the lookup, so a bad index does not leave a variable name without its value.
  r.header.text(9, v.name);
  r.header.text(v.code, e->name);
}

// Walks the variables; with `emit` they are written as DXF groups, else only the layout
// values they hold (embedded descriptors, TILEMODE, HANDLING) are taken.
void walkVariables(Reading& r, Bytes& b, bool emit) {
  DxfGroupStream& out = r.header;
  // A variable's offset is the sum of the sizes before it. A case therefore has to consume its
  // bytes before it tests emit or the release, or the variables after it would be read from wrong
  // offsets.
  for (const HeaderVar& v : kHeaderVars) {
    // The table is sorted by above, so the first entry that fails ends the walk. With a count of
    // 129 the entries marked 122 are read and the first one marked 129 stops it.
    if (r.layout.headerVarCount <= v.above) break;
    auto head = [&] { out.text(9, v.name); };
    switch (v.kind) {
      case HeaderVarKind::Point3:
      case HeaderVarKind::Point3As2: {
        Point3 p = b.rd3();
        if (emit) head(), out.point(v.code, p, v.kind == HeaderVarKind::Point3);
        break;
      }
      case HeaderVarKind::Point2: {
        Point3 p = b.rd2();
        if (emit) head(), out.point(v.code, p, false);
        break;
      }
      case HeaderVarKind::Real: {
        double d = b.rd();
        if (emit) head(), out.real(v.code, d);
        break;
      }
      case HeaderVarKind::Angle: {
        double d = b.rd();
        if (emit) head(), out.angle(v.code, d);
        break;
      }
      case HeaderVarKind::Short:
      case HeaderVarKind::Since1006: {
        int s = b.rs();
        if (v.kind == HeaderVarKind::Since1006 && r.before(Release::AC1006)) break;
        if (std::strcmp(v.name, "$TILEMODE") == 0) r.layout.tileMode = s != 0;
        // $HANDLING comes before $HANDSEED in the table, so the flag is set when the HandleBE case
        // tests it.
        if (std::strcmp(v.name, "$HANDLING") == 0) r.layout.handles = s != 0;
        if (emit) head(), out.integer(v.code, s);
        break;
      }
      case HeaderVarKind::Char: {
        int c = b.rc();
        if (emit) head(), out.integer(v.code, c);
        break;
      }
      case HeaderVarKind::Text: {
        // code is the byte count for this kind, which is why the group number below is a fixed 1.
        std::string s = b.tf(static_cast<std::size_t>(v.code));
        if (emit) head(), out.text(1, s);
        break;
      }
      case HeaderVarKind::LayerIndex:
      case HeaderVarKind::StyleIndex:
      case HeaderVarKind::UcsIndex:
      case HeaderVarKind::DimStyleIndex: {
        int i = b.rs();
        // During the first walk the tables are not read yet, so an index cannot be resolved.
        if (!emit) break;
        TableKind t = v.kind == HeaderVarKind::LayerIndex   ? TableKind::Layer
                      : v.kind == HeaderVarKind::StyleIndex ? TableKind::Style
                      : v.kind == HeaderVarKind::UcsIndex   ? TableKind::Ucs
                                                            : TableKind::DimStyle;
        indexedName(r, t, v, i);
        break;
      }
      case HeaderVarKind::LtypeIndex: {
        int i = b.rs();
        if (!emit) break;
        // The special codes depend on the release: 256 is BYLAYER before AC1009, but an ordinary
        // table index from AC1009 on.
        bool byLayer = r.since(Release::AC1009) ? i == 0x7FFF : i == 256;
        bool byBlock = r.since(Release::AC1009) ? i == 0x7FFE : i == 255;
        // BYLAYER is what a drawing without the variable gets.
        if (byBlock) {
          head();
          out.text(v.code, "BYBLOCK");
        } else if (!byLayer) {
          indexedName(r, TableKind::Ltype, v, i);
        }
        break;
      }
      case HeaderVarKind::Color: {
        int c = b.rs();
        if (emit) head(), out.integer(v.code, c);
        break;
      }
      case HeaderVarKind::Date: {
        double day = static_cast<double>(b.rl());
        double ms = static_cast<double>(b.rl());
        // A day has 86400000 ms, so day 2450000 with 43200000 ms becomes 2450000.5.
        if (emit) head(), out.real(v.code, day + ms / 86400000.0);
        break;
      }
      case HeaderVarKind::HandleBE: {
        std::uint64_t h = b.handleBE(8);
        if (emit && r.layout.handles) head(), out.hexHandle(v.code, h);
        break;
      }
      case HeaderVarKind::CodePage: {
        int n = b.rs();
        // Page number 0, like a number without a known name, writes no group.
        if (!emit || n == 0) break;
        OdCodePageId cp = odCodePageFromDwgNumber(n);
        if (const char* name = cp != CP_UNDEFINED ? odCodePageName(cp) : nullptr)
          head(), out.text(v.code, name);
        break;
      }
      case HeaderVarKind::Descriptor: {
        TableDescriptor d = readDescriptor(b);
        if (!emit) r.layout.tables[static_cast<std::size_t>(v.code)] = d;
        break;
      }
      case HeaderVarKind::Skip:
        b.skip(static_cast<std::size_t>(v.code));
        break;
    }
  }
}

}  // namespace

bool readFileLayout(Reading& r) {
  FileLayout& l = r.layout;
  // The six addresses and sizes and the five descriptors end exactly at 0x5E (20 + 6 * 4 + 5 * 10
  // = 94), so this test covers the reads made before the variables.
  if (r.size < kHeaderVarsStart) {
    r.damage("file header",
             "the file ends inside its header (" + std::to_string(r.size) + " bytes)",
             "nothing read");
    return false;
  }
  Bytes b(r.data, r.size);
  b.seek(0x11);
  l.headerVarCount = b.rsu();
  b.seek(0x14);
  l.entitiesStart = b.rl();
  l.entitiesEnd = b.rl();
  l.blocksStart = b.rl();
  // The top byte is masked off and does not count towards the size: 0x80000100 is read as 0x100.
  l.blocksSize = b.rl() & 0x00FFFFFF;
  l.extrasStart = b.rl();
  l.extrasSize = b.rl() & 0x00FFFFFF;
  for (TableKind t :
       {TableKind::Block, TableKind::Layer, TableKind::Style, TableKind::Ltype, TableKind::View})
    l.tables[static_cast<std::size_t>(t)] = readDescriptor(b);

  b.seek(kHeaderVarsStart);
  walkVariables(r, b, false);
  l.varsEnd = b.pos();
  if (b.failed()) {
    r.damage("header variables", "the file ends inside them", "header defaults");
    return false;
  }
  // Without a place for the entities there is no drawing to recover.
  if (l.entitiesStart < l.varsEnd || l.entitiesStart > r.size) {
    r.damage("file header",
             "entities start at " + hexOffset(l.entitiesStart) + ", outside the file",
             "nothing read");
    return false;
  }
  // The CRC covers the file from byte 0 up to varsEnd and takes two bytes, which puts the sentinel
  // at varsEnd + 2. A mismatch is reported but does not make the result false.
  if (r.since(Release::AC1009)) {
    Bytes crc(r.data, r.size);
    crc.seek(l.varsEnd);
    std::uint16_t stored = crc.rsu();
    if (crc.failed() || stored != dwgCrc16(kDwgCrc16Seed, r.data, l.varsEnd))
      r.damage("file header", "CRC mismatch", "header read as stored");
    if (!sentinelAt(r, l.varsEnd + 2, Sentinel::EntitiesBegin))
      r.damage("entities section", "begin sentinel missing at " + hexOffset(l.varsEnd + 2),
               "section read by its address");
  }
  return true;
}

void writeHeaderVariables(Reading& r) {
  DxfGroupStream& out = r.header;
  out.text(0, "SECTION");
  out.text(2, "HEADER");
  out.text(9, "$ACADVER");
  out.text(1, magicOf(r.layout.release));
  // The walk is not tested for failure here, since readFileLayout has already returned false if
  // the same bytes run past the file's end.
  Bytes b(r.data, r.size);
  b.seek(kHeaderVarsStart);
  walkVariables(r, b, true);
  out.text(0, "ENDSEC");
}

}  // namespace dwg::preR13
