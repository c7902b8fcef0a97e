/*
 * Builds a complete R12 DWG file in memory from the DXF text of the database, and registers the
 * function that saves drawings as DWG. R12Writer::write renders the DXF, and collect sorts its
 * records into header, tables, blocks and model-space entities and numbers the names. Blocks,
 * entities and tables are then encoded, and the header comes last because it holds their
 * addresses. Entities refer to layers, linetypes, blocks and styles by table position, so the
 * numbers in Names have to agree with the order in which tableRecords writes the rows.
 */
#include "sdk/dwg/preR13/PreR13Writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13HeaderVars.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/dxf/DxfRecord.h"
#include "sdk/dxf/DxfWriter.h"
#include "sdk/rx/OdCodePage.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"

namespace dwg::preR13 {

namespace {

using dxf::Group;
using dxf::Record;

// DXF gives angles in degrees and the file holds radians: 90 becomes about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// A growing byte buffer that stores numbers low byte first, whatever the byte order of the
// machine. Offsets given to its methods count from the start of this buffer, not of the file.
class ByteWriter {
 public:
  void rc(int v) { b_.push_back(static_cast<char>(v & 0xFF)); }
  // Takes signed and unsigned values alike and keeps the low 16 bits: -1 gives FF FF.
  void rs(int v) { le(static_cast<std::uint16_t>(v), 2); }
  void rl(std::uint32_t v) { le(v, 4); }
  // NaN and infinity throw, which ends the whole write.
  void rd(double v) {
    if (!std::isfinite(v))
      throw OdError(eInvalidInput, "a real that is not a number cannot be written");
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    le(bits, 8);
  }
  void p2(const Point3& p) { rd(p.x), rd(p.y); }
  void p3(const Point3& p) { rd(p.x), rd(p.y), rd(p.z); }
  // Fixed-width text, cut to n - 1 bytes so that at least one zero follows it: "ABCD" in a field
  // of 4 becomes "ABC" and a zero. n must be at least 1, or n - 1 wraps.
  void tf(std::string_view s, std::size_t n) {
    s = s.substr(0, std::min(s.size(), n - 1));
    b_.append(s.data(), s.size());
    b_.append(n - s.size(), '\0');
  }
  // Length word, then the text without a terminator. The cut at 0x7FFF bytes keeps the length
  // positive when read as a signed 16-bit number.
  void tv(std::string_view s) {
    s = s.substr(0, std::min<std::size_t>(s.size(), 0x7FFF));
    rs(static_cast<int>(s.size()));
    b_.append(s.data(), s.size());
  }
  void bytes(const std::uint8_t* p, std::size_t n) {
    b_.append(reinterpret_cast<const char*>(p), n);
  }
  void append(const ByteWriter& o) { b_ += o.b_; }
  // Overwrites two bytes already in the buffer. It has to come before any CRC that covers them.
  void patchRS(std::size_t at, int v) {
    b_[at] = static_cast<char>(v & 0xFF);
    b_[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  void patchRL(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  // Covers everything from `from` to the present end and appends the result, so it must be the
  // last step of a record.
  void crc(std::size_t from) {
    rs(dwgCrc16(kDwgCrc16Seed, reinterpret_cast<const std::uint8_t*>(b_.data()) + from,
                b_.size() - from));
  }
  // The complement is computed as an int and rc keeps its low byte: 0x0F becomes 0xF0.
  void sentinel(Sentinel s, bool end) {
    const std::uint8_t* p = sentinelBytes(s);
    for (int i = 0; i < 16; ++i) rc(end ? ~p[i] : p[i]);
  }
  std::size_t size() const { return b_.size(); }
  std::string& str() { return b_; }

 private:
  void le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string b_;
};

// The cast to unsigned char is needed because toupper is undefined for the negative values that
// bytes above 127 have where char is signed.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Accepts a group stored either as a real or as an integer, so callers need not know how the DXF
// reader typed the code.
double real(const Record& r, int code, double fallback = 0.0) {
  const Group* g = r.find(code);
  if (!g) return fallback;
  return g->kind == dxf::ValueKind::Double ? g->real() : static_cast<double>(g->i);
}
// A real is truncated toward zero: 2.9 gives 2.
std::int64_t integer(const Record& r, int code, std::int64_t fallback = 0) {
  const Group* g = r.find(code);
  if (!g) return fallback;
  return g->kind == dxf::ValueKind::Double ? static_cast<std::int64_t>(g->real()) : g->i;
}
bool has(const Record& r, int code) { return r.find(code) != nullptr; }
// DXF spreads a point over code, code + 10 and code + 20, so 11 reads 11, 21 and 31. A missing
// coordinate is 0, which lets 2-D points use this too.
Point3 point(const Record& r, int code) {
  return {real(r, code), real(r, code + 10), real(r, code + 20)};
}
// Exact comparison on purpose of omission: an extrusion equal to this default is left out of most
// records, and the slightest deviation is written.
bool isZAxis(const Point3& n) { return n.x == 0 && n.y == 0 && n.z == 1; }

// Table entries by name (DXF names are case-insensitive), in the order they are written.
struct Names {
  std::map<std::string, int> index;
  // A repeated name keeps its first number: adding "A", "B", "a" answers 0, 1, 0.
  int add(std::string_view name) {
    return index.emplace(upper(name), static_cast<int>(index.size())).first->second;
  }
  // Answers -1 for an unknown name; callers choose between falling back to 0, writing -1 and
  // leaving the field out.
  int find(std::string_view name) const {
    auto it = index.find(upper(name));
    return it == index.end() ? -1 : it->second;
  }
};

// itemSize counts the whole record with its CRC. A LAYER row has flags 1, name 32, "used" 2, color
// 2, linetype 2 and CRC 2, which makes 41. A field added in tableRecords needs the same change
// here.
struct TableDef {
  TableKind kind;
  const char* dxfName;
  std::uint16_t itemSize;
  Sentinel sentinel;
  int checkNumber;  // the table's number in the check block
};

// In file order.
constexpr TableDef kTableDefs[] = {
    {TableKind::Block, "BLOCK", 45, Sentinel::BlockTable, 1},
    {TableKind::Layer, "LAYER", 41, Sentinel::LayerTable, 2},
    {TableKind::Style, "STYLE", 198, Sentinel::StyleTable, 3},
    {TableKind::Ltype, "LTYPE", 191, Sentinel::LtypeTable, 5},
    {TableKind::View, "VIEW", 153, Sentinel::ViewTable, 6},
    {TableKind::Ucs, "UCS", 109, Sentinel::UcsTable, 7},
    {TableKind::Vport, "VPORT", 253, Sentinel::VportTable, 8},
    {TableKind::Appid, "APPID", 37, Sentinel::AppidTable, 9},
    {TableKind::DimStyle, "DIMSTYLE", 324, Sentinel::DimStyleTable, 10},
    {TableKind::Vx, "VX", 43, Sentinel::VxTable, 11},
};

// Its position in blocks_ is the number an INSERT or DIMENSION stores. The entity pointers lead
// into records_, and address is set when the block is encoded, before the BLOCK table is written.
struct BlockDef {
  std::string name;
  int flags = 0;
  Point3 base;
  std::vector<const Record*> entities;
  std::uint32_t address = 0;  // of its BLOCK entity, from the blocks section's start
};

// Good for one write(): collect appends to the members without clearing them.
class R12Writer {
 public:
  explicit R12Writer(OdDbDatabase* db) : db_(db) {}

  std::string write() {
    // Kept in a member because the tokenizer works on this buffer for as long as it exists.
    dxfText_ = dxf::writeDxf(db_, OdDb::vAC12, 17);
    collect();
    // Blocks first (their offsets go into the BLOCK table), then the entities, whose
    // place in the file is fixed by the header's size.
    ByteWriter blocks;
    // The offset is taken before the block's first byte goes out. Each block becomes a record of
    // kind 12, its entities and a closing record of kind 13.
    for (BlockDef& b : blocks_) {
      b.address = static_cast<std::uint32_t>(blocks.size());
      writeBlockEntity(blocks, b);
      entities(blocks, b.entities, 0x40000000u);
      entityHead(blocks, 13, 0, 0, 0);
      finishRecord(blocks, lastStart_);
    }
    ByteWriter entities;
    // The this-> is needed because the local buffer has the same name as the method.
    this->entities(entities, model_, static_cast<std::uint32_t>(kEntitiesStart));

    ByteWriter file;
    // Zeros hold the place of the header, so from here on file.size() is the address in the
    // finished file.
    file.str().assign(kEntitiesStart, '\0');
    file.append(entities);
    const std::uint32_t entitiesEnd = static_cast<std::uint32_t>(file.size());
    file.sentinel(Sentinel::EntitiesBegin, true);

    // Indexed by TableKind, not by position in kTableDefs.
    std::uint32_t addresses[kTableCount] = {};
    std::uint16_t counts[kTableCount] = {};
    for (const TableDef& t : kTableDefs) {
      // The address is taken after the begin mark, so it points at the first record; readTable
      // looks for the mark 16 bytes before it. An empty table still gets both marks.
      file.sentinel(t.sentinel, false);
      std::size_t k = static_cast<std::size_t>(t.kind);
      addresses[k] = static_cast<std::uint32_t>(file.size());
      counts[k] = static_cast<std::uint16_t>(tableRecords(file, t));
      file.sentinel(t.sentinel, true);
    }
    file.sentinel(Sentinel::BlocksSection, false);
    const std::uint32_t blocksStart = static_cast<std::uint32_t>(file.size());
    file.append(blocks);
    file.sentinel(Sentinel::BlocksSection, true);
    file.sentinel(Sentinel::ExtrasSection, false);
    const std::uint32_t extrasStart = static_cast<std::uint32_t>(file.size());
    file.sentinel(Sentinel::ExtrasSection, true);

    // The header and its variables, now that every address is known.
    ByteWriter header;
    header.str().append("AC1009");
    for (int i = 0; i < 5; ++i) header.rc(0);
    header.rc(0), header.rc(1), header.rs(3), header.rs(5), header.rs(205), header.rc(0);
    header.rl(kEntitiesStart), header.rl(entitiesEnd), header.rl(blocksStart);
    header.rl(static_cast<std::uint32_t>(blocks.size()) | 0x40000000u);
    header.rl(extrasStart), header.rl(0x80000000u);
    // Ten bytes: record size, count, a zero word and the address. It is used for the five tables
    // below and again by headerVariables, which meets the descriptors of other tables among the
    // variables.
    auto descriptor = [&](ByteWriter& w, TableKind t) {
      std::size_t k = static_cast<std::size_t>(t);
      w.rs(kTableDefs[tableIndex(t)].itemSize), w.rs(counts[k]), w.rs(0), w.rl(addresses[k]);
    };
    for (TableKind t :
         {TableKind::Block, TableKind::Layer, TableKind::Style, TableKind::Ltype, TableKind::View})
      descriptor(header, t);
    headerVariables(header, descriptor);
    // Covers the header from its first byte, so nothing before this point may change afterwards.
    // The begin mark that follows is outside the CRC.
    header.crc(0);
    header.sentinel(Sentinel::EntitiesBegin, false);
    // The entity addresses were computed from this size before the header existed. The variables
    // have to fill it exactly: 0x6CF is 1743 bytes, of which the CRC and the mark take the last
    // 18.
    if (header.size() != kEntitiesStart)
      throw OdError(eInvalidInput, "R12 DWG header of unexpected size");
    std::memcpy(file.str().data(), header.str().data(), kEntitiesStart);

    // The check block repeats the layout.
    const std::uint32_t checkAt = static_cast<std::uint32_t>(file.size());
    file.sentinel(Sentinel::CheckBlock, false);
    std::size_t from = file.size();
    file.rs(16), file.rs(138);
    file.rl(kEntitiesStart), file.rl(entitiesEnd), file.rl(blocksStart), file.rl(extrasStart);
    file.rs(0);
    for (int i = 0; i < 8; ++i) file.rc(0);
    file.rs(10);
    for (const TableDef& t : kTableDefs) {
      std::size_t k = static_cast<std::size_t>(t.kind);
      file.rs(t.checkNumber), file.rs(t.itemSize), file.rs(counts[k]), file.rl(addresses[k]);
    }
    file.rl(checkAt);
    file.crc(from);
    file.sentinel(Sentinel::CheckBlock, true);
    // str() answers a reference, so without the move the whole file would be copied.
    return std::move(file.str());
  }

 private:
  static constexpr std::size_t kEntitiesStart = 0x6CF;

  // Goes through kTableCount rows, so kTableDefs must have at least that many.
  static std::size_t tableIndex(TableKind t) {
    for (std::size_t i = 0; i < kTableCount; ++i)
      if (kTableDefs[i].kind == t) return i;
    return 0;
  }

  // The R12 DXF image, record by record: header variables, table records, blocks and
  // the model-space entities.
  void collect() {
    tokenizer_ = std::make_unique<dxf::Tokenizer>(dxfText_.data(), dxfText_.size());
    dxf::RecordReader reader(*tokenizer_);
    Record rec;
    while (reader.next(rec)) records_.push_back(rec);
    // The sorting starts after records_ is complete, because what follows stores pointers to its
    // elements, and another push_back could move them.
    std::string section;
    BlockDef* block = nullptr;
    bool skipBlock = false;
    for (const Record& r : records_) {
      if (r.type == "SECTION") {
        section = std::string(r.text(2));
        // The variables have no records of their own: all their groups hang on the SECTION record,
        // which is why a pointer to it is enough.
        if (section == "HEADER") header_ = &r;
        continue;
      }
      if (r.type == "ENDSEC" || r.type == "EOF" || r.type == "TABLE" || r.type == "ENDTAB")
        continue;
      if (section == "TABLES") {
        // The map's keys are views, so the text behind r.type must outlive tables_.
        tables_[r.type].push_back(&r);
      } else if (section == "BLOCKS") {
        if (r.type == "BLOCK") {
          std::string name(r.text(2));
          // The spaces' own blocks hold nothing in R12: their entities are in ENTITIES.
          skipBlock = upper(name).rfind("*MODEL_SPACE", 0) == 0 ||
                      upper(name).rfind("*PAPER_SPACE", 0) == 0;
          if (!skipBlock) {
            // A repeated name still gets a row here, so the number has to be the position in
            // blocks_ and not the size of the name map, which Names::add would use. With blocks
            // "A", "a", "B", the last stands at 2, while add would answer 1.
            blocks_.push_back({name, static_cast<int>(integer(r, 70)), point(r, 10), {}, 0});
            // By position in the table: a name given twice keeps its first block.
            blockNames_.index.emplace(upper(name), static_cast<int>(blocks_.size() - 1));
          }
          // Valid until the next push_back to blocks_, which happens at a BLOCK record, where the
          // pointer is set anew. It is null within a skipped block, so its entities are dropped.
          block = skipBlock ? nullptr : &blocks_.back();
        } else if (r.type == "ENDBLK") {
          block = nullptr;
        } else if (block) {
          block->entities.push_back(&r);
        }
      } else if (section == "ENTITIES") {
        // Group 67 other than 0 marks paper space, whose entities are left out.
        if (integer(r, 67) == 0) model_.push_back(&r);
      }
    }
    // Indices of the entries entities refer to.
    for (const Record* r : tables_["LAYER"]) layers_.add(r->text(2));
    // Layer "0" is added last when the DXF has none. It then has a number but no record, a case
    // tableRecords provides for.
    if (layers_.find("0") < 0) layers_.add("0");
    // BYLAYER and BYBLOCK are not rows of the table: header variables write them as 0x7FFF and
    // 0x7FFE, and an entity leaves BYLAYER out altogether.
    for (const Record* r : tables_["LTYPE"])
      if (upper(r->text(2)) != "BYLAYER" && upper(r->text(2)) != "BYBLOCK") ltypes_.add(r->text(2));
    for (const Record* r : tables_["STYLE"]) styles_.add(r->text(2));
    for (const Record* r : tables_["UCS"]) ucs_.add(r->text(2));
    for (const Record* r : tables_["APPID"]) appids_.add(r->text(2));
    for (const Record* r : tables_["DIMSTYLE"]) dimstyles_.add(r->text(2));
  }

  // Records of one table, each with its CRC; answers their number.
  int tableRecords(ByteWriter& out, const TableDef& t) {
    int n = 0;
    // Writes the 35 bytes that the records of all tables begin with and notes the start for end.
    // The mask keeps bit 0x80 clear, since readTable takes a record with that bit as erased.
    auto begin = [&](int flags, std::string_view name) {
      start_ = out.size();
      out.rc(flags & 0x7F);
      out.tf(name, 32);
      out.rs(-1);  // "used"
      ++n;
    };
    // Pads with zeros up to the place of the CRC, the last two bytes of the record. The exception
    // catches a list of fields that has outgrown itemSize, which would shift the rows after it.
    auto end = [&] {
      std::size_t want = start_ + t.itemSize - 2;
      if (out.size() > want)
        throw OdError(eInvalidInput, std::string("R12 DWG ") + t.dxfName + " record too long");
      out.str().append(want - out.size(), '\0');
      out.crc(start_);
    };
    switch (t.kind) {
      case TableKind::Block:
        for (const BlockDef& b : blocks_) {
          // Anonymous blocks keep their prefix in the table; the BLOCK entity has the whole name.
          std::string name = b.name;
          // "*D12" loses its digits and becomes "*D". The length test keeps the first two
          // characters whatever they are.
          if (b.flags & 1)
            while (name.size() > 2 && std::isdigit(static_cast<unsigned char>(name.back())))
              name.pop_back();
          begin(b.flags, name);
          // The bit marks an offset into the blocks section; recordFields masks it off again.
          out.rl(0x40000000u | b.address);
          out.rs(-1), out.rs(-1);
          end();
        }
        break;
      case TableKind::Layer:
        // Rows go out in the order of their numbers, because an entity's layer field is the
        // position of the row. The key is in upper case, so the spelling is taken from the record
        // where there is one.
        for (const auto& [name, index] : sorted(layers_)) {
          const Record* r = findRecord("LAYER", name);
          begin(r ? static_cast<int>(integer(*r, 70)) : 0, r ? std::string(r->text(2)) : name);
          out.rs(r ? static_cast<int>(integer(*r, 62, 7)) : 7);
          // A name that is not in the table, such as BYLAYER, gives the row of CONTINUOUS, or row
          // 0 when that is missing as well.
          int lt = r ? ltypes_.find(r->text(6, "CONTINUOUS")) : -1;
          out.rs(lt < 0 ? std::max(0, ltypes_.find("CONTINUOUS")) : lt);
          end();
        }
        break;
      case TableKind::Style:
        for (const Record* r : tables_["STYLE"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          out.rd(real(*r, 40)), out.rd(real(*r, 41, 1.0)), out.rd(real(*r, 50) * kRadiansPerDegree);
          out.rc(static_cast<int>(integer(*r, 71))), out.rd(real(*r, 42, 0.2));
          out.tf(r->text(3), 64), out.tf(r->text(4), 64);
          end();
        }
        break;
      case TableKind::Ltype:
        for (const auto& [name, index] : sorted(ltypes_)) {
          // Not null: each name in ltypes_ was added from an LTYPE record.
          const Record* r = findRecord("LTYPE", name);
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          out.tf(r->text(3), 48);
          out.rc(static_cast<int>(integer(*r, 72, 65)));
          std::vector<double> dashes;
          // Group 49 repeats once per dash, so the groups are walked one by one. The record has
          // room for twelve; three dashes are followed by nine zeros.
          for (const Group& g : r->groups)
            if (g.code == 49) dashes.push_back(g.real());
          if (dashes.size() > 12) dashes.resize(12);
          out.rc(static_cast<int>(dashes.size()));
          out.rd(real(*r, 40));
          for (int i = 0; i < 12; ++i)
            out.rd(i < static_cast<int>(dashes.size()) ? dashes[i] : 0.0);
          end();
        }
        break;
      case TableKind::View:
        for (const Record* r : tables_["VIEW"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          out.rd(real(*r, 40)), out.p2(point(*r, 10)), out.rd(real(*r, 41)), out.p3(point(*r, 11));
          // The word that recordFields reads and drops; without it the target point would start
          // two bytes early.
          out.rs(0);
          out.p3(point(*r, 12)), out.rs(static_cast<int>(integer(*r, 71)));
          out.rd(real(*r, 42, 50.0)), out.rd(real(*r, 43)), out.rd(real(*r, 44));
          out.rd(real(*r, 50) * kRadiansPerDegree);
          end();
        }
        break;
      case TableKind::Ucs:
        for (const Record* r : tables_["UCS"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          out.p3(point(*r, 10)), out.p3(point(*r, 11)), out.p3(point(*r, 12));
          end();
        }
        break;
      case TableKind::Vport:
        for (const Record* r : tables_["VPORT"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          out.p2(point(*r, 10)), out.p2(point(*r, 11)), out.p3(point(*r, 17)),
              out.p3(point(*r, 16));
          out.rd(real(*r, 51) * kRadiansPerDegree), out.rd(real(*r, 40)), out.p2(point(*r, 12));
          for (int code : {41, 42, 43, 44}) out.rd(real(*r, code));
          for (int code = 71; code <= 78; ++code) out.rs(static_cast<int>(integer(*r, code)));
          out.rd(real(*r, 50) * kRadiansPerDegree);
          for (int code : {13, 14, 15}) out.p2(point(*r, code));
          end();
        }
        break;
      case TableKind::Appid:
        for (const Record* r : tables_["APPID"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          end();
        }
        break;
      case TableKind::DimStyle:
        for (const Record* r : tables_["DIMSTYLE"]) {
          begin(static_cast<int>(integer(*r, 70)), r->text(2));
          // These lists have to match those in recordFields code for code, since the record holds
          // no codes and a value is known by its position.
          for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145})
            out.rd(real(*r, code));
          for (int code : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175})
            out.rc(static_cast<int>(integer(*r, code)));
          out.tf(r->text(3), 16), out.tf(r->text(4), 16);
          out.str().append(98, '\0');
          for (int code : {176, 177, 178}) out.rs(static_cast<int>(integer(*r, code)));
          out.rc(0);
          out.rd(real(*r, 146, 1.0)), out.rd(real(*r, 147, 0.09));
          end();
        }
        break;
      // VX comes here: it gets its marks, a descriptor and a count of 0, but no records.
      default:
        break;
    }
    return n;
  }

  // The map is ordered by name, so the rows have to be put back into the order of their numbers.
  static std::vector<std::pair<std::string, int>> sorted(const Names& names) {
    std::vector<std::pair<std::string, int>> v(names.index.begin(), names.index.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return v;
  }

  // Answers the first match, in line with Names, where a repeated name keeps its first number. The
  // name must already be in upper case.
  const Record* findRecord(const std::string& table, const std::string& upperName) {
    for (const Record* r : tables_[table])
      if (upper(r->text(2)) == upperName) return r;
    return nullptr;
  }

  // The header variables in file order: from the DXF image, else what the database
  // keeps, else the value of a new drawing.
  template <typename Descriptor>
  void headerVariables(ByteWriter& out, Descriptor& descriptor) {
    // Group 9 opens a variable and the groups up to the next 9 are its values; what stands before
    // the first 9 is dropped. The pointer `current` stays valid because inserting into a std::map
    // does not move its other elements.
    std::map<std::string, std::vector<const Group*>> vars;
    if (header_) {
      std::vector<const Group*>* current = nullptr;
      for (const Group& g : header_->groups) {
        if (g.code == 9)
          current = &vars[upper(g.text)];
        else if (current)
          current->push_back(&g);
      }
    }
    // The code has to match as well as the name, so each coordinate of a point is looked up by
    // itself: base code, + 10, + 20.
    auto number = [&](const HeaderVar& v, int code, double fallback) {
      auto it = vars.find(v.name);
      if (it != vars.end())
        for (const Group* g : it->second)
          if (g->code == code)
            return g->kind == dxf::ValueKind::Double ? g->real() : static_cast<double>(g->i);
      if (const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(v.name));
          spec && spec->get && code < 20) {
        OdDbFieldValue value = spec->get(db_);
        if (auto* d = std::get_if<double>(&value)) return *d;
        if (auto* i = std::get_if<OdInt64>(&value)) return static_cast<double>(*i);
        if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
      }
      return defaultOf(v.name, fallback);
    };
    // Takes the first group of the variable whatever its code, and answers an empty string when
    // nothing is found.
    auto text = [&](const HeaderVar& v) -> std::string {
      auto it = vars.find(v.name);
      if (it != vars.end() && !it->second.empty()) return std::string(it->second[0]->text);
      if (const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(v.name)); spec && spec->get) {
        OdDbFieldValue value = spec->get(db_);
        if (auto* s = std::get_if<OdString>(&value)) return s->toUtf8();
      }
      return {};
    };
    // The order of kHeaderVars is the layout of the header. Each case has to write the exact width
    // of its kind, or all later fields and the offsets tested in skipBytes shift.
    for (const HeaderVar& v : kHeaderVars) {
      switch (v.kind) {
        case HeaderVarKind::Point3:
        case HeaderVarKind::Point3As2:
          out.p3({number(v, v.code, 0), number(v, v.code + 10, 0), number(v, v.code + 20, 0)});
          break;
        case HeaderVarKind::Point2:
          out.p2({number(v, v.code, 0), number(v, v.code + 10, 0), 0});
          break;
        case HeaderVarKind::Real:
          out.rd(number(v, v.code, 0));
          break;
        case HeaderVarKind::Angle:
          out.rd(number(v, v.code, 0) * kRadiansPerDegree);
          break;
        case HeaderVarKind::Short:
        case HeaderVarKind::Since1006:
          // Written without handles, and without paper space (see entity()).
          if (std::string_view(v.name) == "$HANDLING" || std::string_view(v.name) == "$TILEMODE")
            out.rs(std::string_view(v.name) == "$TILEMODE" ? 1 : 0);
          else
            out.rs(static_cast<int>(number(v, v.code, 0)));
          break;
        case HeaderVarKind::Char:
          out.rc(static_cast<int>(number(v, v.code, 0)));
          break;
        case HeaderVarKind::Text:
          // For this kind v.code is the width of the field in bytes, not a group code.
          out.tf(std::string_view(v.name) == "$MENU" && text(v).empty() ? "acad" : text(v),
                 static_cast<std::size_t>(v.code));
          break;
        case HeaderVarKind::LayerIndex:
          // An unknown layer or text style becomes row 0, whereas the UCS and dimension style
          // below keep -1 for "none".
          out.rs(std::max(0, layers_.find(text(v))));
          break;
        case HeaderVarKind::StyleIndex:
          out.rs(std::max(0, styles_.find(text(v))));
          break;
        case HeaderVarKind::UcsIndex:
          out.rs(ucs_.find(text(v)));
          break;
        case HeaderVarKind::DimStyleIndex:
          out.rs(dimstyles_.find(text(v)));
          break;
        case HeaderVarKind::LtypeIndex: {
          // Upper case first, as the two special names are compared exactly. They get values
          // outside the table, 0x7FFE and 0x7FFF; an unknown linetype becomes row 0.
          std::string lt = upper(text(v));
          out.rs(lt == "BYBLOCK"                 ? 0x7FFE
                 : lt.empty() || lt == "BYLAYER" ? 0x7FFF
                                                 : std::max(0, ltypes_.find(lt)));
          break;
        }
        case HeaderVarKind::Color:
          out.rs(static_cast<int>(number(v, v.code, 256)));
          break;
        case HeaderVarKind::Date: {
          // Split into whole days and milliseconds of the day: 2.25 gives 2 and 21600000.
          double d = number(v, v.code, 0);
          double day = std::floor(d);
          out.rl(static_cast<std::uint32_t>(day));
          out.rl(static_cast<std::uint32_t>(std::llround((d - day) * 86400000.0)));
          break;
        }
        case HeaderVarKind::HandleBE:
          for (int i = 0; i < 8; ++i) out.rc(0);  // written without handles
          break;
        case HeaderVarKind::CodePage: {
          OdCodePageId cp = odCodePageFromName(text(v).c_str());
          int number = 0;
          // The loop looks for the DWG number that maps to the same code page and does not stop at
          // a match, so the highest of several wins. An unknown page gives 0.
          for (int n = 1; n < 64 && cp != CP_UNDEFINED; ++n)
            if (odCodePageFromDwgNumber(n) == cp) number = n;
          out.rs(number);
          break;
        }
        case HeaderVarKind::Descriptor:
          // Here v.code holds a TableKind, and the lambda of write() adds the ten bytes.
          descriptor(out, static_cast<TableKind>(v.code));
          break;
        case HeaderVarKind::Skip:
          skipBytes(out, static_cast<std::size_t>(v.code));
          break;
      }
    }
  }

  // Bytes of unknown meaning, as a new R12 drawing has them.
  void skipBytes(ByteWriter& out, std::size_t n) {
    // The header buffer starts at file offset 0, so its size tells which gap this is. In the known
    // places n is not used, and what is written has to add up to the gap by itself: 4 + 4 + 2 = 10
    // bytes at 0x14C, 2 + 8 = 10 at 0x15A, 32 + 128 = 160 at 0x53F.
    std::size_t at = out.size();
    if (at == 0x14C) {  // two words after CLAYER, then one of zero
      out.rl(15), out.rl(0), out.rs(0);
    } else if (at == 0x15A) {  // a word, then the display aspect ratio
      out.rs(0);
      const Record* active = nullptr;
      // Keeps the first VPORT record; without one the ratio is 1.
      for (const Record* r : tables_["VPORT"]) active = active ? active : r;
      out.rd(active ? real(*active, 41, 1.0) : 1.0);
    } else if (at == 0x317) {
      out.rs(100);  // circle zoom percent
    } else if (at == 0x51E) {
      out.rs(5), out.rs(1);
    } else if (at == 0x53F) {  // unit conversion data
      for (int i = 0; i < 4; ++i) out.rd(1.0);
      out.str().append(4 * 32, '\0');
    } else {
      out.str().append(n, '\0');
    }
  }

  // Asked last, after the DXF and the database. A name that is not listed gets the caller's
  // fallback, which is 0 for most kinds and 256 for a color.
  static double defaultOf(const std::string& name, double fallback) {
    static const std::map<std::string, double> kDefaults = {
        {"$DRAGMODE", 2},   {"$LTSCALE", 1},    {"$REGENMODE", 1},   {"$FILLMODE", 1},
        {"$LUNITS", 2},     {"$LUPREC", 4},     {"$SKETCHINC", 0.1}, {"$ATTMODE", 1},
        {"$DIMSCALE", 1},   {"$DIMASZ", 0.18},  {"$DIMEXO", 0.0625}, {"$DIMDLI", 0.38},
        {"$DIMEXE", 0.18},  {"$DIMTXT", 0.18},  {"$DIMCEN", 0.09},   {"$DIMTIH", 1},
        {"$DIMTOH", 1},     {"$DIMALTD", 2},    {"$DIMASO", 1},      {"$DIMSHO", 1},
        {"$DIMALTF", 25.4}, {"$DIMLFAC", 1},    {"$DIMTFAC", 1},     {"$DIMGAP", 0.09},
        {"$USRTIMER", 1},   {"$FASTZOOM", 1},   {"$SPLINESEGS", 8},  {"$ATTREQ", 1},
        {"$MIRRTEXT", 1},   {"$SURFU", 6},      {"$SURFV", 6},       {"$SURFTYPE", 6},
        {"$SURFTAB1", 6},   {"$SURFTAB2", 6},   {"$SPLINETYPE", 6},  {"$UCSICON", 1},
        {"$WORLDVIEW", 1},  {"$SHADEDGE", 3},   {"$SHADEDIF", 70},   {"$MAXACTVP", 16},
        {"$TILEMODE", 1},   {"$TEXTSIZE", 0.2}, {"$VIEWSIZE", 9},    {"$PDSIZE", 0},
    };
    auto it = kDefaults.find(name);
    return it == kDefaults.end() ? fallback : it->second;
  }

  // A run of entities; an INSERT or POLYLINE is marked as followed by sub-entities only
  // when its ATTRIBs or VERTEXes come next.
  void entities(ByteWriter& out, const std::vector<const Record*>& list, std::uint32_t base) {
    // Shared by the whole run: entity sets it at an INSERT or POLYLINE and reads it at the SEQEND
    // that follows. Each block starts again with 0.
    std::size_t head = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string_view next = i + 1 < list.size() ? list[i + 1]->type : std::string_view();
      entity(out, *list[i], base, head, next == "VERTEX" || next == "ATTRIB");
    }
  }

  // The common part of a record; `lastStart_` remembers where it begins.
  void entityHead(ByteWriter& out, int kind, int flag, int layer, int opts) {
    // Eight bytes: kind, flag, length, layer, opts. The length is a zero word until finishRecord
    // knows it.
    lastStart_ = out.size();
    out.rc(kind), out.rc(flag), out.rs(0), out.rs(layer), out.rs(opts);
  }
  // The length counts the CRC still to come, hence the + 2: a bare head of 8 bytes gets 10. It is
  // patched before the CRC is taken, because the CRC covers it.
  void finishRecord(ByteWriter& out, std::size_t start) {
    out.patchRS(start + 2, static_cast<int>(out.size() - start + 2));
    out.crc(start);
  }

  void writeBlockEntity(ByteWriter& out, const BlockDef& b) {
    entityHead(out, 12, b.base.z != 0 ? 0x04 : 0, 0, 4);
    // An elevation stands between the head and the fields, and flag 0x04 announces it, as in
    // entity().
    if (b.base.z != 0) out.rd(b.base.z);
    out.p2(b.base);
    out.tv(b.name);
    finishRecord(out, lastStart_);
  }

  // One entity record. `base` is what addresses in this section are counted from
  // (0x40000000 in the blocks section, none in the entities section); `head` is the
  // address of the last INSERT or POLYLINE, for its SEQEND.
  void entity(ByteWriter& out, const Record& e, std::uint32_t base, std::size_t& head,
              bool followedBySubEntities) {
    struct KindRow {
      const char* name;
      int kind;
      bool flat;  // 2-D points whose z is the elevation
    };
    static constexpr KindRow kKinds[] = {
        {"LINE", 1, false},   {"POINT", 2, false},  {"CIRCLE", 3, true},   {"TEXT", 7, true},
        {"ARC", 8, true},     {"TRACE", 9, true},   {"SOLID", 11, true},   {"INSERT", 14, true},
        {"ATTDEF", 15, true}, {"ATTRIB", 16, true}, {"SEQEND", 17, false}, {"POLYLINE", 19, true},
        {"VERTEX", 20, true}, {"3DLINE", 1, false}, {"3DFACE", 22, false}, {"DIMENSION", 23, true},
    };
    const KindRow* row = nullptr;
    for (const KindRow& k : kKinds)
      if (e.type == k.name) row = &k;
    if (!row) return;  // no R12 DWG form (SHAPE without its number, VIEWPORT, ...)
    const bool block = base == 0x40000000u;
    const std::size_t start = out.size();
    // In the entities section base is 0x6CF, so a record at offset 0x31 of the buffer has file
    // address 0x700. In the blocks section the address is the offset in that section with the bit
    // set.
    const std::uint32_t address = block ? (0x40000000u | static_cast<std::uint32_t>(start))
                                        : static_cast<std::uint32_t>(base + start);

    // Each bit announces an optional field after the head; a field without its bit would make a
    // reader misplace everything after it.
    int flag = 0;
    // Colors outside 0 to 255 are not written, among them the default 256, which stands for
    // BYLAYER in DXF.
    const int color = static_cast<int>(integer(e, 62, 256));
    if (color >= 0 && color <= 255) flag |= 0x01;
    std::string lt = upper(e.text(6));
    // BYLAYER and names not in the table give -1 and no field.
    int ltype = lt == "BYBLOCK" ? 0x7FFE : (lt.empty() || lt == "BYLAYER") ? -1 : ltypes_.find(lt);
    if (ltype >= 0) flag |= 0x02;
    // A DIMENSION writes its point 10 in full but point 11 as 2-D, so its elevation is the z of
    // point 11, group 31.
    double elevation =
        row->flat ? real(e, row->name == std::string_view("DIMENSION") ? 31 : 30) : 0.0;
    if (row->flat && elevation != 0) flag |= 0x04;
    if (has(e, 39) && real(e, 39) != 0) flag |= 0x08;
    if (followedBySubEntities && (row->kind == 14 || row->kind == 19)) flag |= 0x80;

    // The fields are gathered apart because the head, which goes out first, needs the finished
    // opts. It also means that a return from the switch leaves nothing in out.
    ByteWriter f;
    int opts = 0;
    // Sets the bit and answers the condition in one step, so that the bit and the field after it
    // go together.
    auto opt = [&](int bit, bool present) {
      if (present) opts |= bit;
      return present;
    };
    auto angle = [&](int code) { f.rd(real(e, code) * kRadiansPerDegree); };
    auto styleIndex = [&] { f.rc(std::max(0, styles_.find(e.text(7)))); };
    switch (row->kind) {
      case 1:
        f.p3(point(e, 10)), f.p3(point(e, 11));
        // An extrusion that is missing or is exactly 0,0,1 is left out, here and in most kinds
        // below.
        if (opt(1, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        break;
      case 2:
        f.p3(point(e, 10));
        if (opt(1, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        if (opt(2, has(e, 50) && real(e, 50) != 0)) angle(50);
        break;
      case 3:
      case 8:
        f.p2(point(e, 10)), f.rd(real(e, 40));
        if (row->kind == 8) angle(50), angle(51);
        if (opt(1, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        break;
      case 7:
        f.p2(point(e, 10)), f.rd(real(e, 40)), f.tv(e.text(1));
        // Optional fields follow in a fixed order, and values equal to the default are left out. A
        // text rotated by 90 with a named style gets opts 1 + 8 = 9, then the angle in radians,
        // then the style byte.
        if (opt(1, real(e, 50) != 0)) angle(50);
        if (opt(2, has(e, 41) && real(e, 41) != 1)) f.rd(real(e, 41));
        if (opt(4, real(e, 51) != 0)) angle(51);
        if (opt(8, has(e, 7))) styleIndex();
        if (opt(16, integer(e, 71) != 0)) f.rc(static_cast<int>(integer(e, 71)));
        if (opt(32, integer(e, 72) != 0)) f.rc(static_cast<int>(integer(e, 72)));
        if (opt(64, has(e, 11))) f.p2(point(e, 11));
        if (opt(128, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        if (opt(256, integer(e, 73) != 0)) f.rc(static_cast<int>(integer(e, 73)));
        break;
      case 9:
      case 11:
        // The four corners are groups 10 to 13, each with its y ten codes higher.
        for (int i = 0; i < 4; ++i) f.p2(point(e, 10 + i));
        if (opt(1, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        break;
      case 14: {
        int b = blockNames_.find(e.text(2));
        // Returning here drops the INSERT before a byte of it reaches out.
        if (b < 0) return;  // a block R12 DWG cannot hold
        f.rs(b), f.p2(point(e, 10));
        if (opt(1, has(e, 41) && real(e, 41) != 1)) f.rd(real(e, 41));
        if (opt(2, has(e, 42) && real(e, 42) != 1)) f.rd(real(e, 42));
        if (opt(4, real(e, 50) != 0)) angle(50);
        if (opt(8, has(e, 43) && real(e, 43) != 1)) f.rd(real(e, 43));
        if (opt(16, integer(e, 70, 1) > 1)) f.rs(static_cast<int>(integer(e, 70)));
        if (opt(32, integer(e, 71, 1) > 1)) f.rs(static_cast<int>(integer(e, 71)));
        if (opt(64, real(e, 44) != 0)) f.rd(real(e, 44));
        if (opt(128, real(e, 45) != 0)) f.rd(real(e, 45));
        // For an INSERT the extrusion is written even when it is the default, so its bit is set
        // without a test.
        opt(256, true);
        f.p3(has(e, 210) ? point(e, 210) : Point3{0, 0, 1});
        break;
      }
      case 15:
      case 16:
        f.p2(point(e, 10)), f.rd(real(e, 40)), f.tv(e.text(1));
        // ATTDEF and ATTRIB share one layout, except for this additional text, which an ATTDEF
        // alone has.
        if (row->kind == 15) f.tv(e.text(3));
        f.tv(e.text(2)), f.rc(static_cast<int>(integer(e, 70)));
        if (opt(2, real(e, 50) != 0)) angle(50);
        if (opt(4, has(e, 41) && real(e, 41) != 1)) f.rd(real(e, 41));
        if (opt(8, real(e, 51) != 0)) angle(51);
        if (opt(16, has(e, 7))) styleIndex();
        if (opt(32, integer(e, 71) != 0)) f.rc(static_cast<int>(integer(e, 71)));
        if (opt(64, integer(e, 72) != 0)) f.rc(static_cast<int>(integer(e, 72)));
        if (opt(128, has(e, 11))) f.p2(point(e, 11));
        if (opt(256, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        if (opt(512, integer(e, 74) != 0)) f.rc(static_cast<int>(integer(e, 74)));
        break;
      case 17:
        // Points back to the INSERT or POLYLINE that the sequence belongs to.
        f.rl(static_cast<std::uint32_t>(head));
        break;
      case 19:
        if (opt(1, integer(e, 70) != 0)) f.rc(static_cast<int>(integer(e, 70)));
        if (opt(2, real(e, 40) != 0)) f.rd(real(e, 40));
        if (opt(4, real(e, 41) != 0)) f.rd(real(e, 41));
        if (opt(8, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        // Groups 71 to 75 take bits 16 to 256 in turn: group 73 has i = 2 and bit 64.
        for (int i = 0; i < 5; ++i)
          if (opt(16 << i, integer(e, 71 + i) != 0)) f.rs(static_cast<int>(integer(e, 71 + i)));
        break;
      case 20:
        f.p2(point(e, 10));
        if (opt(1, real(e, 40) != 0)) f.rd(real(e, 40));
        if (opt(2, real(e, 41) != 0)) f.rd(real(e, 41));
        if (opt(4, real(e, 42) != 0)) f.rd(real(e, 42));
        if (opt(8, integer(e, 70) != 0)) f.rc(static_cast<int>(integer(e, 70)));
        // Written whenever the group is present, even for an angle of 0, unlike the widths and the
        // bulge above.
        if (opt(16, has(e, 50))) angle(50);
        // Groups 71 to 74 take bits 0x20 to 0x100: group 72 has i = 1 and bit 0x40.
        for (int i = 0; i < 4; ++i)
          if (opt(0x20 << i, integer(e, 71 + i) != 0)) f.rs(static_cast<int>(integer(e, 71 + i)));
        break;
      case 22:
        for (int i = 0; i < 4; ++i) f.p3(point(e, 10 + i));
        if (opt(1, integer(e, 70) != 0)) f.rs(static_cast<int>(integer(e, 70)));
        break;
      case 23: {
        // Unlike an INSERT, a dimension whose block is not found is kept, with -1 as the block.
        int b = blockNames_.find(e.text(2));
        f.rs(b), f.p3(point(e, 10)), f.p2(point(e, 11));
        if (opt(1, has(e, 12))) f.p2(point(e, 12));
        if (opt(2, integer(e, 70) != 0)) f.rc(static_cast<int>(integer(e, 70)));
        if (opt(4, has(e, 1))) f.tv(e.text(1));
        // Points 13, 14 and 15 take bits 8, 16 and 32.
        for (int i = 0; i < 3; ++i)
          if (opt(8 << i, has(e, 13 + i))) f.p3(point(e, 13 + i));
        if (opt(64, has(e, 16))) f.p2(point(e, 16));
        if (opt(128, real(e, 40) != 0)) f.rd(real(e, 40));
        if (opt(256, real(e, 50) != 0)) angle(50);
        if (opt(512, real(e, 52) != 0)) angle(52);
        if (opt(1024, real(e, 53) != 0)) angle(53);
        if (opt(0x4000, has(e, 210) && !isZAxis(point(e, 210)))) f.p3(point(e, 210));
        // An unknown dimension style is left out rather than replaced by row 0.
        int ds = dimstyles_.find(e.text(3));
        if (opt(0x8000, ds >= 0)) f.rs(ds);
        break;
      }
    }
    // Set after the switch, so an INSERT dropped there does not become the head.
    if (row->kind == 14 || row->kind == 19) head = address;

    int layer = layers_.find(e.text(8, "0"));
    // Nothing has been added to out since start was taken, so the record begins there. The
    // optional common fields follow in the order of their bits: color and elevation together give
    // flag 0x05 and 1 + 8 bytes before the fields of the kind.
    entityHead(out, row->kind, flag, layer < 0 ? 0 : layer, opts);
    if (flag & 0x01) out.rc(color);
    if (flag & 0x02) out.rs(ltype);
    if (flag & 0x04) out.rd(elevation);
    if (flag & 0x08) out.rd(real(e, 39));
    out.append(f);
    finishRecord(out, start);
  }

  // Not owned; it must outlive the call to write().
  OdDbDatabase* db_;
  // Declared before the tokenizer and the records, and therefore destroyed after them. It must not
  // change once collect has started.
  std::string dxfText_;
  std::unique_ptr<dxf::Tokenizer> tokenizer_;
  // Owns the records; header_, tables_, blocks_ and model_ hold pointers into it.
  std::vector<Record> records_;
  // Null when the DXF has no HEADER section; the variables then come from the database or the
  // defaults.
  const Record* header_ = nullptr;
  std::map<std::string_view, std::vector<const Record*>> tables_;
  std::vector<BlockDef> blocks_;
  std::vector<const Record*> model_;
  Names layers_, ltypes_, styles_, ucs_, appids_, dimstyles_, blockNames_;
  // Start of the table record between begin and end in tableRecords; lastStart_ is the counterpart
  // for entity records. Both are offsets in the buffer being written at that moment.
  std::size_t start_ = 0;
  std::size_t lastStart_ = 0;
};

// The save type and the last two arguments are ignored. On both paths the file is complete in
// memory before the first byte goes to the stream, so an exception while encoding leaves the
// stream as it was.
void writeDwgFile(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType, OdDb::DwgVersion version,
                  bool, int) {
  if (version != OdDb::vAC12) {
    // R13 and later: the writer of the newer containers.
    std::vector<std::uint8_t> bytes = writeDwgDatabase(db, version);
    stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    return;
  }
  std::string bytes = writeR12Dwg(db);
  stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
}

// The constructor of the global object registers the DWG writer during static initialization, so
// no other code has to call it. A linker that drops this object file from a static library drops
// the registration too.
struct WriterRegistration {
  WriterRegistration() { oddbRegisterFileWriter(OdDb::kDwg, &writeDwgFile); }
} g_registration;

}  // namespace

// A new writer for each call, since its members are filled once.
std::string writeR12Dwg(OdDbDatabase* db) { return R12Writer(db).write(); }

}  // namespace dwg::preR13
