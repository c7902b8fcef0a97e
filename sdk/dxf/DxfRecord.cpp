#include "sdk/dxf/DxfRecord.h"

namespace dxf {

namespace {
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

bool RecordReader::next(Record& r) {
  Group g;
  for (;;) {
    if (!t_.next(g)) return false;
    if (g.code == 0) break;
    ++stray_;
  }
  r.type = trimmed(g.text);
  r.where = g.where;
  r.offset = g.offset;
  r.groups.clear();
  while (t_.next(g)) {
    if (g.code == 0) {
      t_.pushBack(g);
      break;
    }
    r.groups.push_back(g);
  }
  return true;
}

}  // namespace dxf
