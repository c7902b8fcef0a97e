#pragma once
// The writing side of a type recipe: the same calls as DwgFieldReader, taking
// each value from a DwgRecord and encoding it to the data, string and handle
// streams. One recipe text (a template over either class) thus decodes and
// encodes a type's fields. A recipe written for both directions follows three
// conventions:
//   - a value filed under a DXF code, x(code), is taken from the record: the
//     first not yet used group of that code, in order, so that a record built
//     in DXF order writes the same as a record that was read;
//   - a value that the recipe combines or splits (a point from an elevation
//     and two reals, flags built from other fields) is taken first with
//     takeX/has/countOf, which give defaults when reading, then written
//     piecewise through locals, x(&local), and filed with putX (a no-op here);
//   - a value without a DXF code is kept by name, x("name"); when the record
//     lacks it, its default (zero) is written.
// Handles and CMC colours reuse the form they were read in (record().forms)
// while it still fits the value, so an unchanged record re-encodes bit for bit.
//
// A record read from a damaged file can claim counts that its values do not
// bear out. Writing is bounded by what the record holds, whatever a recipe
// does with such a count: a list count larger than the record's values, or
// more writer calls than a fixed multiple of them, stops the recipe with
// OdError(eBadFileData) (the record cannot be written consistently). Finding
// a value is linear in the record over all of a recipe's takes.

#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dwg {

// Writes handle references in the form a record keeps for them: the n-th
// reference of the stream reuses the n-th stored form when it resolves to the
// same target, and otherwise is written in its shortest absolute form.
class DwgHandleFormWriter {
public:
  DwgHandleFormWriter(DwgBitWriter& out, const DwgRecord& rec) : m_out(out), m_rec(rec) {}
  void write(std::uint64_t target, std::uint8_t defaultCode);
  DwgBitWriter& out() { return m_out; }

private:
  DwgBitWriter& m_out;
  const DwgRecord& m_rec;
  std::size_t m_next = 0;
};

class DwgFieldWriter {
public:
  static constexpr bool kWriting = true;

  // `handles` continues where the common data's handles stopped.
  DwgFieldWriter(DwgBitWriter& data, DwgHandleFormWriter& handles, const DwgRecord& record);

  DwgVersion version() const { return m_version; }
  bool since(DwgVersion v) const { return m_version >= v; }
  bool before(DwgVersion v) const { return m_version < v; }
  const DwgRecord& record() const { return m_rec; }
  DwgBitWriter& data() { return m_data; }

  bool b(int code = 0);
  bool b(const bool* v);
  bool b(const char* name);
  int bb(const int* v);
  int bs(int code = 0);
  int bs(const int* v);
  int bs(const char* name);
  std::int32_t bl(int code = 0);
  std::int32_t bl(const std::int32_t* v);
  std::int32_t bl(const char* name);
  double bd(int code = 0);
  double bd(const double* v);
  double bd(const char* name, double def = 0.0);
  double angle(int code = 0);
  int rc(int code = 0);
  int rc(const int* v);
  int rc(const char* name);
  int rs(int code = 0);
  std::int32_t rl(int code = 0);
  double rd(int code = 0);
  double rd(const double* v);
  double dd(double def, int code = 0);
  double dd(const double* v, double def);
  double bt(int code = 0);
  DwgPoint3d be(int code = 0);
  DwgPoint3d rd2(int code = 0, double z = 0.0);
  DwgPoint3d rd2(const DwgPoint3d* v);
  DwgPoint3d bd2(int code = 0);
  DwgPoint3d bd2(const DwgPoint3d* v);
  DwgPoint3d bd3(int code = 0);
  DwgPoint3d bd3(const DwgPoint3d* v);
  DwgPoint3d bd3(const char* name, const DwgPoint3d& def = {});
  DwgPoint3d dd3(const DwgPoint3d* v, const DwgPoint3d& def);
  DwgPoint3d rd3(int code = 0);
  std::u16string t(int code = 0);
  std::u16string t(const std::u16string* v);
  std::u16string t(const char* name);
  DwgColor cmc(int code = 0);
  DwgColor cmc(const char* name);
  std::vector<std::uint8_t> bytes(std::size_t n, int code = 0);

  std::uint64_t h(int code = 0, std::uint8_t defaultCode = 5);
  std::uint64_t h(const std::uint64_t* v, std::uint8_t defaultCode = 5);
  std::uint64_t h(const char* name, std::uint8_t defaultCode = 5);
  bool handlesLeft() const { return true; }

  // A run kept whole as bits goes back as it was; without it, `body` writes
  // the run from defaults.
  template <class Body>
  void bits(const char* name, Body&& body) {
    if (!writeKeptBits(name))
      body(*this);
  }

  // Values the recipe filed itself are taken before writing (see above).
  void putInt(int, std::int64_t) {}
  void putReal(int, double) {}
  void putAngle(int, double) {}
  void putPoint(int, const DwgPoint3d&) {}
  void putPoint2d(int, const DwgPoint3d&) {}
  void putText(int, const std::u16string&) {}
  void putHandle(int, std::uint64_t) {}
  void putBinary(int, const std::vector<std::uint8_t>&) {}
  void putColor(int, const DwgColor&) {}

  // The next unused value of a code (marking it used); `subclass` limits the
  // search to groups that follow a 100 marker of that name, for codes that
  // mean two things in one record.
  std::int64_t takeInt(int code, const char16_t* subclass = nullptr);
  double takeReal(int code, double def = 0.0);
  DwgPoint3d takePoint(int code);
  std::u16string takeText(int code);
  std::vector<std::uint8_t> takeBinary(int code);
  // Whether an unused group of the code is left, and how many.
  bool has(int code) const { return countOf(code) > 0; }
  std::size_t countOf(int code) const;
  // Unused groups of a code before the first 100 marker of `subclass`.
  std::size_t countBefore(int code, const char16_t* subclass) const;
  // Limits taking, has and countOf to the groups [from, to) of the record,
  // for a part whose codes recur elsewhere in it (one leader of several);
  // clearWindow lifts the limit.
  void setWindow(std::size_t from, std::size_t to);
  void clearWindow() { m_window = false; }
  // See DwgFieldReader::keepOtherBits.
  void mergeKeptBits(const char* name, int* value, int mask);
  void keepOtherBits(const char*, int, int) {}
  void keepInt(const char*, std::int64_t) {}
  void keepBinary(const char*, const std::vector<std::uint8_t>&) {}
  void keepText(const char*, const std::u16string&) {}
  // The next kept value of a name, taken without writing it (0 or empty when
  // the record has none).
  std::int64_t takeKeptInt(const char* name) { return keptInt(name); }
  std::u16string takeKeptText(const char* name);
  // A kept binary value (empty when the record has none).
  std::vector<std::uint8_t> takeBinaryKept(const char* name);
  // How many values of a name the record keeps.
  std::size_t keptCount(const char* name) const;

  // A part of the record this writer cannot produce; the encoder refuses it.
  void cannotWrite(const char* what) { m_cannotWrite = what; }
  const char* cannotWriteReason() const { return m_cannotWrite; }

  // A count of items the recipe loops over: no list holds more items than
  // the record holds values (see above).
  std::size_t count(std::int64_t n, unsigned minBitsEach);
  bool ok() const { return m_data.ok() && m_handles.out().ok(); }

  // The writer calls made so far, and how many the record allows.
  std::size_t steps() const { return m_steps; }
  std::size_t stepLimit() const { return m_stepLimit; }
  // Values of every kind the record holds (groups, kept values, links, stored forms).
  std::size_t valuesHeld() const { return m_valuesHeld; }

private:
  // Where the groups of one code lie, in order (a run of m_order); `next`
  // passes the used ones.
  struct CodeSlot {
    int code = 0;
    std::span<const std::uint32_t> at;
    std::size_t next = 0;
    std::size_t unused = 0;
  };
  // A cursor over one code's groups that follow a subclass marker.
  struct SubclassCursor {
    int code = 0;
    std::u16string_view subclass;
    std::size_t next = 0;
  };
  struct KeptSlot {
    std::string_view name;
    std::span<const std::uint32_t> at;
    std::size_t next = 0;
  };
  // Counts one writer call; past the limit the record cannot be written.
  void step();
  [[noreturn]] void refuse(const char* why) const;
  CodeSlot& slotOf(int code) const;
  KeptSlot& keptSlotOf(const char* name) const;
  std::size_t& windowCountOf(int code) const;
  const DwgGroup* use(std::size_t i);
  void writeText(const std::u16string& text);
  bool writeKeptBits(const char* name);
  const DwgGroup* take(int code, const char16_t* subclass = nullptr);
  const DwgGroup* takeKept(const char* name);
  std::int64_t intOf(int code);
  std::int64_t keptInt(const char* name);

  DwgBitWriter& m_data;
  DwgHandleFormWriter& m_handles;
  const DwgRecord& m_rec;
  DwgVersion m_version;
  std::vector<char> m_used;
  std::vector<char> m_keptUsed;
  // The groups' indices by code, and the kept values' by name, each sorted
  // once when first needed; a slot per code or name asked for.
  mutable std::vector<std::uint32_t> m_order, m_keptOrder;
  mutable std::vector<CodeSlot> m_slots;
  mutable std::vector<KeptSlot> m_keptSlots;
  std::vector<SubclassCursor> m_subclassCursors;
  std::vector<std::uint32_t> m_markerAt; // index of the 100 marker in force at each group (or none)
  bool m_window = false;
  std::size_t m_windowFrom = 0, m_windowTo = 0;
  std::vector<std::pair<int, std::size_t>> m_windowCursor; // code -> index into its slot
  mutable std::vector<std::pair<int, std::size_t>> m_windowCount; // code -> unused groups in the window
  std::size_t m_valuesHeld = 0;
  std::size_t m_steps = 0;
  std::size_t m_stepLimit = 0;
  std::size_t m_nextColor = 0;
  std::size_t m_nextText = 0;
  const char* m_cannotWrite = nullptr;
};

} // namespace dwg
