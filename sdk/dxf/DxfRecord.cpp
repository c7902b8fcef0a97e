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
  // Groups are read straight into the record's storage, which is reused from record to record.
  for (;;) {
    Group& next = r.groups.emplace_back();
    if (!t_.next(next)) {
      r.groups.pop_back();
      break;
    }
    if (next.code == 0) {
      t_.pushBack(next);
      r.groups.pop_back();
      break;
    }
  }
  return true;
}

}  // namespace dxf
