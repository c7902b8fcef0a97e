// A DXF record: one 0-group (the record's type: SECTION, LINE, LAYER, ...) and every group that
// follows it up to the next 0-group.
#pragma once

#include <string_view>
#include <vector>

#include "sdk/dxf/DxfTokenizer.h"

namespace dxf {

struct Record {
  std::string_view type;
  std::size_t where = 0;   // position of the 0-group, as the tokenizer counts it
  std::size_t offset = 0;  // byte offset of the 0-group
  std::vector<Group> groups;

  // First group with the code, or null.
  const Group* find(int code) const {
    for (const Group& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  }
  std::string_view text(int code, std::string_view fallback = {}) const {
    const Group* g = find(code);
    return g ? g->text : fallback;
  }
};

// Reads records one after another. Groups before the first 0-group (damaged files) are skipped
// and counted.
class RecordReader {
 public:
  explicit RecordReader(Tokenizer& tokenizer) : t_(tokenizer) {}
  // False at the end of the input. Throws SyntaxError from the tokenizer.
  bool next(Record& r);
  std::size_t strayGroups() const { return stray_; }
  Tokenizer& tokenizer() { return t_; }

 private:
  Tokenizer& t_;
  std::size_t stray_ = 0;
};

}  // namespace dxf
