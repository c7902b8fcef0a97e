#pragma once
// The 16-byte marks an AC1009 file puts before each section and table; each end mark
// is the bitwise NOT of its begin mark.

#include <cstddef>
#include <cstdint>

namespace dwg::preR13 {

class Reading;

enum class Sentinel : int {
  EntitiesBegin,
  BlockTable,
  LayerTable,
  StyleTable,
  LtypeTable,
  ViewTable,
  UcsTable,
  VportTable,
  AppidTable,
  DimStyleTable,
  VxTable,
  BlocksSection,
  ExtrasSection,
  CheckBlock,
};

const std::uint8_t* sentinelBytes(Sentinel s);
// Whether the begin mark (or with `end`, the end mark) of `s` stands at `offset`.
bool sentinelAt(const Reading& r, std::size_t offset, Sentinel s, bool end = false);

}  // namespace dwg::preR13
