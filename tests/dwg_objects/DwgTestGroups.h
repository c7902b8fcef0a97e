#pragma once
// Groups of a DwgRecord built by hand, for records that tests write.

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dwgotest {

inline dwg::DwgGroup point(int code, double x, double y, double z) {
  dwg::DwgGroup g;
  g.code = code;
  g.kind = dwg::DwgGroup::Kind::Point;
  g.p = {x, y, z};
  return g;
}
inline dwg::DwgGroup real(int code, double v, dwg::DwgGroup::Kind kind = dwg::DwgGroup::Kind::Real) {
  dwg::DwgGroup g;
  g.code = code;
  g.kind = kind;
  g.p.x = v;
  return g;
}
inline dwg::DwgGroup integer(int code, std::int64_t v) {
  dwg::DwgGroup g;
  g.code = code;
  g.i = v;
  return g;
}
inline dwg::DwgGroup text(int code, std::u16string s) {
  dwg::DwgGroup g;
  g.code = code;
  g.kind = dwg::DwgGroup::Kind::Text;
  g.setUtf16(s);
  return g;
}
inline dwg::DwgGroup handle(int code, std::uint64_t h) {
  dwg::DwgGroup g;
  g.code = code;
  g.kind = dwg::DwgGroup::Kind::Handle;
  g.i = static_cast<std::int64_t>(h);
  return g;
}
inline dwg::DwgGroup binary(int code, std::vector<std::uint8_t> bytes) {
  dwg::DwgGroup g;
  g.code = code;
  g.kind = dwg::DwgGroup::Kind::Binary;
  g.setBytes(bytes);
  return g;
}

// Whether two groups hold the same value; reals may differ by `relative`.
inline bool sameGroup(const dwg::DwgGroup& a, const dwg::DwgGroup& b, double relative = 0.0) {
  using K = dwg::DwgGroup::Kind;
  auto same = [&](double x, double y) {
    return x == y || std::fabs(x - y) <= relative * std::max(std::fabs(x), std::fabs(y));
  };
  if (a.code != b.code || a.kind != b.kind)
    return false;
  switch (a.kind) {
  case K::Int:
  case K::Handle:
    return a.i == b.i;
  case K::Real:
  case K::Angle:
    return same(a.p.x, b.p.x);
  case K::Point:
    return same(a.p.x, b.p.x) && same(a.p.y, b.p.y) && same(a.p.z, b.p.z);
  case K::Text:
    return a.utf16() == b.utf16();
  case K::Binary:
    return std::ranges::equal(a.bytes(), b.bytes());
  default:  // kinds of the other file format: not in these groups
    break;
  }
  return false;
}

// A group as a test message shows it.
inline std::string describeGroup(const dwg::DwgGroup& g) {
  std::ostringstream s;
  s << g.code << "=";
  if (g.kind == dwg::DwgGroup::Kind::Point)
    s << "(" << g.p.x << "," << g.p.y << "," << g.p.z << ")";
  else if (g.kind == dwg::DwgGroup::Kind::Real || g.kind == dwg::DwgGroup::Kind::Angle)
    s << g.p.x;
  else if (g.kind == dwg::DwgGroup::Kind::Text)
    s << "'" << std::string(g.utf16().begin(), g.utf16().end()) << "'";
  else
    s << g.i;
  return s.str();
}

// The first group where two lists part (reals may differ by `relative`), or
// empty when they agree.
inline std::string groupListDifference(const std::vector<dwg::DwgGroup>& want, const std::vector<dwg::DwgGroup>& got,
                                       double relative = 0.0) {
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
    if (i >= want.size() || i >= got.size() || !sameGroup(want[i], got[i], relative))
      return "group " + std::to_string(i) + ": built " + (i < want.size() ? describeGroup(want[i]) : "-") +
             ", read " + (i < got.size() ? describeGroup(got[i]) : "-");
  return {};
}

// A file of `version` whose one class (number 500, an object class) is the one
// named, holding `objectData`: enough for the parser to read a record of it.
inline dwg::DwgFile fileWithObjectClass(dwg::DwgVersion version, std::u16string dxfName, std::u16string cppName,
                                        std::vector<std::uint8_t> objectData = {}) {
  dwg::DwgFile file;
  file.version = version;
  dwg::DwgClassDef c;
  c.number = 500;
  c.dxfName = std::move(dxfName);
  c.cppName = std::move(cppName);
  c.itemClassId = 0x1F3;
  file.classes.push_back(c);
  file.objectData = std::move(objectData);
  return file;
}

} // namespace dwgotest
