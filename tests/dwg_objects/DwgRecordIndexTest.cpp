// The linker's index of kept records by handle: a table for closely numbered
// handles, a sorted array for handles spread far apart (damaged or unusual
// files); both must answer alike, the last record of a repeated handle
// standing, and nothing for a handle no record has.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sdk/dwg/objects/DwgLinker.h"

namespace {

using namespace dwg;

std::vector<DwgLinkRecord> recordsWith(const std::vector<std::uint64_t>& handles) {
  std::vector<DwgLinkRecord> out;
  out.reserve(handles.size());
  for (std::size_t i = 0; i < handles.size(); ++i) {
    DwgRecord r;
    r.handle = handles[i];
    r.type = static_cast<int>(i);  // tells records of one handle apart
    out.emplace_back(std::move(r));
  }
  return out;
}

struct IndexCase {
  const char* what;
  std::vector<std::uint64_t> handles;  // in map order
  std::vector<std::uint64_t> absent;
};

TEST(DwgRecordIndex, FindsEachHandlesLastRecordAndNothingElse) {
  const IndexCase cases[] = {
      {"close handles", {0x1, 0x2, 0x5, 0x6, 0x7, 0x20}, {0x0, 0x3, 0x8, 0x21, 0x1000}},
      {"spread handles", {0x10, 0x4000000, 0x10000000000ull, 0xFFFFFFFFFFFFFFFFull}, {0x0, 0x11, 0x3FFFFFF, 0x4000001}},
      {"repeated handle, close", {0x3, 0x4, 0x3, 0x9}, {0x5}},
      {"repeated handle, spread", {0x30, 0x7000000000ull, 0x30, 0x12}, {0x31}},
      {"out of order, spread", {0x9000000000ull, 0x5, 0x9000000001ull, 0x1}, {0x2, 0x8FFFFFFFFFull}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DwgLinkRecord> records = recordsWith(c.handles);
    DwgRecordIndex index;
    index.build(records);
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < c.handles.size(); ++i) {
      std::size_t last = i;
      bool first = true;
      for (std::size_t j = 0; j < c.handles.size(); ++j) {
        if (c.handles[j] != c.handles[i]) continue;
        if (j < i) first = false;
        last = j;
      }
      if (first) ++distinct;
      const DwgLinkRecord* found = index.find(c.handles[i]);
      ASSERT_NE(found, nullptr) << std::hex << c.handles[i];
      EXPECT_EQ(found, &records[last]) << std::hex << c.handles[i];
    }
    EXPECT_EQ(index.size(), distinct);
    for (std::uint64_t h : c.absent) EXPECT_EQ(index.find(h), nullptr) << std::hex << h;
  }
}

TEST(DwgRecordIndex, EmptyFindsNothing) {
  std::vector<DwgLinkRecord> none;
  DwgRecordIndex index;
  index.build(none);
  EXPECT_EQ(index.find(1), nullptr);
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
