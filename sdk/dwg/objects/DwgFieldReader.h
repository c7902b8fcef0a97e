#pragma once
// The reading side of a type recipe: its data, string and handle streams
// (already split), the release, and the record the recipe fills. Each read
// method optionally files the value under a DXF group code, so that a recipe is
// just the type's DWG field order with the matching DXF codes.
//
// Recipes are templates over this class and DwgFieldWriter, which offers the
// same calls in the writing direction (see DwgFieldWriter.h for the
// conventions a recipe follows so that one text serves both).

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

class DwgFieldReader {
public:
  static constexpr bool kWriting = false;

  DwgFieldReader(DwgBitReader& data, DwgBitReader& handles, DwgRecord& record)
      : m_data(data), m_handles(handles), m_rec(record), m_version(data.version()) {}

  DwgVersion version() const { return m_version; }
  bool since(DwgVersion v) const { return m_version >= v; }
  bool before(DwgVersion v) const { return m_version < v; }
  DwgRecord& record() { return m_rec; }
  DwgBitReader& data() { return m_data; }
  DwgBitReader& handleStream() { return m_handles; }

  // Data stream reads, in three forms per value code:
  //   x(code)   files the value under a DXF code (0: not filed) and returns it;
  //   x(&local) reads into a local the recipe uses (a flag, a count);
  //   x("name") keeps a value no DXF code carries in record().kept.
  bool b(int code = 0);
  bool b(bool* v) { return *v = m_data.readB(); }
  bool b(const char* name);
  int bb() { return m_data.readBB(); }
  int bb(int* v) { return *v = m_data.readBB(); }
  int bs(int code = 0);
  int bs(int* v) { return *v = m_data.readBS(); }
  int bs(const char* name);
  std::int32_t bl(int code = 0);
  std::int32_t bl(std::int32_t* v) { return *v = m_data.readBL(); }
  std::int32_t bl(const char* name);
  double bd(int code = 0);
  double bd(double* v) { return *v = m_data.readBD(); }
  double bd(const char* name, double def = 0.0);
  double angle(int code = 0); // a BD in radians
  int rc(int code = 0);
  int rc(int* v) { return *v = m_data.readRC(); }
  int rc(const char* name);
  int rs(int code = 0);
  std::int32_t rl(int code = 0);
  double rd(int code = 0);
  double rd(double* v) { return *v = m_data.readRD(); }
  double dd(double def, int code = 0);
  double dd(double* v, double def) { return *v = m_data.readDD(def); }
  double bt(int code = 0);
  DwgPoint3d be(int code = 0);
  DwgPoint3d rd2(int code = 0, double z = 0.0);
  DwgPoint3d rd2(DwgPoint3d* v);
  DwgPoint3d bd2(int code = 0);
  DwgPoint3d bd2(DwgPoint3d* v);
  DwgPoint3d bd3(int code = 0);
  DwgPoint3d bd3(DwgPoint3d* v) { return *v = m_data.read3BD(); }
  DwgPoint3d bd3(const char* name, const DwgPoint3d& def = {});
  DwgPoint3d dd3(DwgPoint3d* v, const DwgPoint3d& def) { return *v = m_data.read3DD(def); }
  DwgPoint3d rd3(int code = 0);
  std::u16string t(int code = 0);
  std::u16string t(std::u16string* v) { return *v = readText(); }
  std::u16string t(const char* name);
  DwgColor cmc(int code = 0); // files 62 (and 420/430) under `code`'s family
  DwgColor cmc(const char* name);
  std::vector<std::uint8_t> bytes(std::size_t n, int code = 0);

  // Handle stream: the absolute handle of the next reference (its stored form
  // goes to record().forms).
  std::uint64_t h(int code = 0);
  std::uint64_t h(std::uint64_t* v) { return *v = h(); }
  // The reference code a writer uses for a value without a stored form.
  std::uint64_t h(int code, std::uint8_t /*defaultCode*/) { return h(code); }
  std::uint64_t h(std::uint64_t* v, std::uint8_t /*defaultCode*/) { return *v = h(); }
  std::uint64_t h(const char* name, std::uint8_t defaultCode = 5);
  // The reference code of the handle read last (2 soft, 3 hard owner, ...).
  std::uint8_t lastHandleCode() const { return m_lastHandleCode; }

  // A run of data-stream values that nothing uses (a wireframe, an embedded
  // copy), kept whole under a name as its bits: `body(*this)` reads it.
  template <class Body>
  void bits(const char* name, Body&& body) {
    std::uint64_t start = m_data.position();
    body(*this);
    keepBits(name, start, m_data.position());
  }
  bool handlesLeft() const { return m_handles.remainingBits() >= 8 && !m_handles.overrun(); }

  // Filing values computed by the recipe.
  void putInt(int code, std::int64_t v);
  void putReal(int code, double v);
  void putAngle(int code, double radians);
  void putPoint(int code, const DwgPoint3d& p);
  void putPoint2d(int code, const DwgPoint3d& p);
  void putText(int code, std::u16string s);
  void putHandle(int code, std::uint64_t h);
  void putBinary(int code, std::vector<std::uint8_t> bytes);
  void putColor(int code, const DwgColor& c);

  // The writer's view of filed values before they are written; reading, there
  // is nothing yet, so these give the defaults (see DwgFieldWriter).
  std::int64_t takeInt(int, const char16_t* = nullptr) { return 0; }
  double takeReal(int, double def = 0.0) { return def; }
  DwgPoint3d takePoint(int) { return {}; }
  std::u16string takeText(int) { return {}; }
  std::vector<std::uint8_t> takeBinary(int) { return {}; }
  bool has(int) const { return false; }
  std::size_t countBefore(int, const char16_t*) const { return 0; }
  // A stored flags value whose bits outside `mask` no field carries: those
  // are kept under `name` (when set) after reading, and merged back before
  // writing.
  void mergeKeptBits(const char*, int*, int) {}
  // Values computed by the recipe, kept by name.
  void keepInt(const char* name, std::int64_t v) {
    DwgGroup g;
    g.i = v;
    keep(name, std::move(g));
  }
  void keepText(const char* name, std::u16string text) {
    DwgGroup g;
    g.kind = DwgGroup::Kind::Text;
    g.s = std::move(text);
    keep(name, std::move(g));
  }
  void keepBinary(const char* name, std::vector<std::uint8_t> bytes) {
    DwgGroup g;
    g.kind = DwgGroup::Kind::Binary;
    g.bin = std::move(bytes);
    keep(name, std::move(g));
  }
  void keepOtherBits(const char* name, int value, int mask) {
    if (value & ~mask) {
      DwgGroup g;
      g.i = value & ~mask;
      keep(name, std::move(g));
    }
  }
  std::size_t keptCount(const char*) const { return 0; }
  std::size_t countOf(int) const { return 0; }

  // Checked count for a following array: at most what the remaining bits could
  // hold at `minBitsEach` per item; a larger count marks the stream malformed.
  std::size_t count(std::int64_t n, unsigned minBitsEach);

  bool ok() const { return m_data.ok() && !m_handles.malformed(); }

  // A variant of the type whose layout the recipe does not know: the record
  // is then read as one of a type without a recipe (a proxy keeping its bits).
  // Writing, the same spot calls DwgFieldWriter::cannotWrite.
  void cannotRead() { m_cannotRead = true; }
  bool cannotReadLayout() const { return m_cannotRead; }

private:
  std::u16string readText();
  void keepBits(const char* name, std::uint64_t startBit, std::uint64_t endBit);
  DwgGroup& file(int code, DwgGroup::Kind kind);
  void keep(const char* name, DwgGroup g) { m_rec.kept.push_back({name, std::move(g)}); }

  DwgBitReader& m_data;
  DwgBitReader& m_handles;
  DwgRecord& m_rec;
  DwgVersion m_version;
  bool m_cannotRead = false;
  std::uint8_t m_lastHandleCode = 0;
};

} // namespace dwg
