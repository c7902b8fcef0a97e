/*
 * Turns the fixed-size table records of an old drawing into table entries and DXF groups.
 * readTables goes through kTables; readTable checks a table's extent and marks, then decodes it
 * record by record with recordFields, which takes the fields in file order from a reader bounded
 * to that one record. Each table collects its groups in a stream of its own, because linetypes
 * have to be read before layers while the output follows kTables. An entry keeps its position even
 * when its record is rejected, since other records refer to it by index.
 */
#include "sdk/dwg/preR13/PreR13Tables.h"

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"

namespace dwg::preR13 {

namespace {

// A null dxfName means the records fill entries but give no DXF groups; since is the first release
// for which the table is read.
struct TableInfo {
  TableKind kind;
  const char* dxfName;
  Sentinel sentinel;
  Release since;
};

// In the order the DXF TABLES section lists them; BLOCK and VX have no DXF table.
constexpr TableInfo kTables[] = {
    {TableKind::Vport, "VPORT", Sentinel::VportTable, Release::AC1006},
    {TableKind::Ltype, "LTYPE", Sentinel::LtypeTable, Release::AC1_50},
    {TableKind::Layer, "LAYER", Sentinel::LayerTable, Release::AC1_50},
    {TableKind::Style, "STYLE", Sentinel::StyleTable, Release::AC1_50},
    {TableKind::View, "VIEW", Sentinel::ViewTable, Release::AC1_50},
    {TableKind::Ucs, "UCS", Sentinel::UcsTable, Release::AC1006},
    {TableKind::Appid, "APPID", Sentinel::AppidTable, Release::AC1006},
    {TableKind::DimStyle, "DIMSTYLE", Sentinel::DimStyleTable, Release::AC1009},
    {TableKind::Block, nullptr, Sentinel::BlockTable, Release::AC1_50},
    {TableKind::Vx, nullptr, Sentinel::VxTable, Release::AC1009},
};

// BLOCK and VX are answered before the search because their dxfName is null, and readTable builds
// a std::string from the result.
const char* tableName(TableKind k) {
  switch (k) {
    case TableKind::Block:
      return "BLOCK";
    case TableKind::Vx:
      return "VX";
    default:
      for (const TableInfo& t : kTables)
        if (t.kind == k) return t.dxfName;
      return "";
  }
}

// The fields of one record after its flags and name, as DXF groups.
void recordFields(Reading& r, TableKind kind, Bytes& b, TableEntry& e, DxfGroupStream& out) {
  switch (kind) {
    case TableKind::Block:
      // The two top bits are dropped: the R12 writer stores 0x40000000 | offset here, so
      // 0x40000123 gives 0x123.
      e.blockAddress = b.rl() & 0x3FFFFFFF;
      break;
    case TableKind::Layer: {
      out.integer(62, b.rs());
      int ltype = b.rs();
      std::string lt = r.nameOf(TableKind::Ltype, ltype);
      if (!lt.empty()) out.text(6, lt);
      break;
    }
    case TableKind::Style: {
      out.real(40, b.rd());
      out.real(41, b.rd());
      out.angle(50, b.rd());
      out.integer(71, b.rc());
      out.real(42, b.rd());
      out.text(3, b.tf(64));
      // R2.10 records end before the big-font field.
      if (b.left() >= 64 + (r.since(Release::AC1009) ? 2u : 0u)) out.text(4, b.tf(64));
      break;
    }
    case TableKind::Ltype: {
      out.text(3, b.tf(48));
      out.integer(72, b.rc());
      int n = b.rc();
      out.integer(73, n > 12 ? 0 : n);
      out.real(40, b.rd());
      // The record holds twelve slots whatever the count, so all are read; with n = 3 the last
      // nine are read and dropped.
      for (int i = 0; i < 12; ++i) {
        double dash = b.rd();
        if (i < n) out.real(49, dash);
      }
      if (n > 12)
        r.damage(std::string("LTYPE ") + e.name, std::to_string(n) + " dashes (at most 12)",
                 "no dashes");
      break;
    }
    case TableKind::View: {
      out.real(40, b.rd());
      out.point(10, b.rd2(), false);
      out.real(41, b.rd());
      out.point(11, b.rd3());
      // Read for its two bytes alone, so that the fields after it stay aligned; the R12 writer
      // puts 0 here.
      b.rs();
      if (r.since(Release::AC1006)) {
        out.point(12, b.rd3());
        out.integer(71, b.rs());
        out.real(42, b.rd());
        out.real(43, b.rd());
        out.real(44, b.rd());
        out.angle(50, b.rd());
      }
      break;
    }
    case TableKind::Ucs:
      out.point(10, b.rd3());
      out.point(11, b.rd3());
      out.point(12, b.rd3());
      break;
    case TableKind::Vport: {
      out.point(10, b.rd2(), false);
      out.point(11, b.rd2(), false);
      out.point(17, b.rd3());
      out.point(16, b.rd3());
      out.angle(51, b.rd());
      out.real(40, b.rd());
      out.point(12, b.rd2(), false);
      for (int code : {41, 42, 43, 44}) out.real(code, b.rd());
      for (int code = 71; code <= 78; ++code) out.integer(code, b.rs());
      out.angle(50, b.rd());
      for (int code : {13, 14, 15}) out.point(code, b.rd2(), false);
      break;
    }
    case TableKind::DimStyle: {
      // The order of the codes is the order in the record. In R12 the fields take 120 + 14 + 32 +
      // 98 + 6 + 1 + 16 = 287 bytes, which with 35 before them and a 2-byte CRC makes 324.
      for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145})
        out.real(code, b.rd());
      for (int code : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175})
        out.integer(code, b.rc());
      out.text(3, b.tf(16));
      out.text(4, b.tf(16));
      b.skip(98);  // arrow block names, empty in every file seen
      for (int code : {176, 177, 178}) out.integer(code, b.rs());
      b.rc();
      out.real(146, b.rd());
      out.real(147, b.rd());
      break;
    }
    case TableKind::Appid:
    case TableKind::Vx:
    case TableKind::Count:
      break;
  }
}

void readTable(Reading& r, const TableInfo& info, DxfGroupStream& out, int& written) {
  std::size_t index = static_cast<std::size_t>(info.kind);
  const TableDescriptor& d = r.layout.tables[index];
  auto& list = r.entries[index];
  if (!d.present || r.before(info.since)) return;
  const std::string table = tableName(info.kind);
  bool sentinels = r.since(Release::AC1009);
  std::size_t count = d.count;
  // A record needs at least 33 bytes, flags and name. The order of the tests matters: the first
  // rules out a division by zero, the second a wrapped subtraction, and dividing avoids overflow
  // in count * itemSize. With 100 bytes left and 41-byte records, a count of 3 is cut to 2.
  if (d.count > 0 &&
      (d.itemSize < 33 || d.address > r.size || (r.size - d.address) / d.itemSize < d.count)) {
    std::size_t fits =
        d.itemSize < 33 || d.address > r.size ? 0 : (r.size - d.address) / d.itemSize;
    r.damage(table + " table",
             std::to_string(d.count) + " records of " + std::to_string(d.itemSize) + " bytes at " +
                 hexOffset(d.address) + " do not fit the file",
             std::to_string(fits) + " records read");
    count = fits;
  }
  // Marks are looked for when the count was not cut down, since the end mark stands right after
  // the last record. Two 41-byte records at 1000 have theirs at 984 and 1082. A missing mark is
  // reported but does not stop the reading.
  if (sentinels && count == d.count) {
    if (d.address < 16 || !sentinelAt(r, d.address - 16, info.sentinel) ||
        !sentinelAt(r, d.address + std::size_t(d.count) * d.itemSize, info.sentinel, true))
      r.damage(table + " table", "sentinel missing", "records read by their address");
  }
  // Only the records the file holds: entries past them would be unusable anyway, and a count
  // from a damaged header must not make a small file allocate tens of megabytes.
  list.assign(count, TableEntry());
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = d.address + i * d.itemSize;
    Bytes b(r.data + at, d.itemSize);
    TableEntry& e = list[i];
    e.flags = b.rc();
    e.name = b.tf(32);
    if (e.flags & 0x80) continue;  // erased: it keeps its index only
    const std::string where = table + " record " + std::to_string(i) + " at " + hexOffset(at);
    if (sentinels) {
      b.rs();  // "used", of unknown meaning
      // A second reader for the last two bytes, as b still has to go through the fields. The CRC
      // covers the record from its flags up to itself: 39 bytes of a 41-byte record.
      Bytes crc(r.data + at + d.itemSize - 2, 2);
      if (crc.rsu() != dwgCrc16(kDwgCrc16Seed, r.data + at, d.itemSize - 2u)) {
        r.damage(where, "CRC mismatch", "record left out");
        continue;
      }
    }
    // Taken before the first group, so that a record failing halfway through its fields can be
    // withdrawn whole.
    std::size_t mark = out.mark();
    if (info.dxfName) {
      out.text(0, info.dxfName);
      out.text(2, e.name);
      out.integer(70, e.flags & 0x7F);
    }
    recordFields(r, info.kind, b, e, out);
    if (b.failed() || b.malformed()) {
      out.rollback(mark);
      r.damage(where, b.failed() ? "record shorter than its fields" : "value out of range",
               "record left out");
      continue;
    }
    e.usable = true;
    if (info.dxfName) ++written;
  }
}

}  // namespace

void readTables(Reading& r) {
  // Linetypes first: layers name theirs by index.
  std::array<DxfGroupStream, kTableCount> parts;
  std::array<int, kTableCount> counts{};
  // Must be the LTYPE row; a change to the order of kTables has to be followed here.
  const TableInfo* ltype = &kTables[1];
  readTable(r, *ltype, parts[static_cast<std::size_t>(TableKind::Ltype)],
            counts[static_cast<std::size_t>(TableKind::Ltype)]);
  for (const TableInfo& t : kTables)
    if (t.kind != TableKind::Ltype)
      readTable(r, t, parts[static_cast<std::size_t>(t.kind)],
                counts[static_cast<std::size_t>(t.kind)]);

  DxfGroupStream& out = r.tables;
  out.text(0, "SECTION");
  out.text(2, "TABLES");
  for (const TableInfo& t : kTables) {
    if (!t.dxfName) continue;
    std::size_t i = static_cast<std::size_t>(t.kind);
    // The same test as in readTable: a table that was not read gets no TABLE and ENDTAB, while a
    // present but empty one gets both with a count of 0.
    if (!r.layout.tables[i].present || r.before(t.since)) continue;
    out.text(0, "TABLE");
    out.text(2, t.dxfName);
    out.integer(70, counts[i]);
    out.append(parts[i]);
    out.text(0, "ENDTAB");
  }
  out.text(0, "ENDSEC");
}

}  // namespace dwg::preR13
