#pragma once
// The view a type recipe has of one object: its data, string and handle streams
// (already split), the release, and the record the recipe fills. Each read
// method optionally files the value under a DXF group code, so that a recipe is
// just the type's DWG field order with the matching DXF codes.

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

class DwgFieldReader {
public:
  DwgFieldReader(DwgBitReader& data, DwgBitReader& handles, DwgRecord& record)
      : m_data(data), m_handles(handles), m_rec(record), m_version(data.version()) {}

  DwgVersion version() const { return m_version; }
  bool since(DwgVersion v) const { return m_version >= v; }
  bool before(DwgVersion v) const { return m_version < v; }
  DwgRecord& record() { return m_rec; }
  DwgBitReader& data() { return m_data; }
  DwgBitReader& handleStream() { return m_handles; }

  // Data stream reads. A non-zero code also files the value in record().fields.
  bool b(int code = 0);
  int bb() { return m_data.readBB(); }
  int bs(int code = 0);
  std::int32_t bl(int code = 0);
  double bd(int code = 0);
  double angle(int code = 0); // a BD in radians
  int rc(int code = 0);
  int rs(int code = 0);
  std::int32_t rl(int code = 0);
  double rd(int code = 0);
  double dd(double def, int code = 0);
  double bt(int code = 0);
  DwgPoint3d be(int code = 0);
  DwgPoint3d rd2(int code = 0, double z = 0.0);
  DwgPoint3d bd2(int code = 0);
  DwgPoint3d bd3(int code = 0);
  DwgPoint3d rd3(int code = 0);
  std::u16string t(int code = 0);
  DwgColor cmc(int code = 0); // files 62 (and 420/430) under `code`'s family
  std::vector<std::uint8_t> bytes(std::size_t n, int code = 0);

  // Handle stream: the absolute handle of the next reference.
  std::uint64_t h(int code = 0);
  bool handlesLeft() const { return m_handles.remainingBits() >= 8 && !m_handles.overrun(); }

  // Filing values computed by the recipe.
  void putInt(int code, std::int64_t v);
  void putReal(int code, double v);
  void putAngle(int code, double radians);
  void putPoint(int code, const DwgPoint3d& p);
  void putText(int code, std::u16string s);
  void putHandle(int code, std::uint64_t h);
  void putBinary(int code, std::vector<std::uint8_t> bytes);
  void putColor(int code, const DwgColor& c);

  // Checked count for a following array: at most what the remaining bits could
  // hold at `minBitsEach` per item; a larger count marks the stream malformed.
  std::size_t count(std::int64_t n, unsigned minBitsEach);

  bool ok() const { return m_data.ok() && !m_handles.malformed(); }

private:
  DwgBitReader& m_data;
  DwgBitReader& m_handles;
  DwgRecord& m_rec;
  DwgVersion m_version;
};

} // namespace dwg
