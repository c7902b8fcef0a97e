#pragma once
// The releases before R13, in file order, and what tells them apart.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dwg::preR13 {

enum class Release : int {
  Unknown = 0,
  AC1_40,  // R1.4: a layout of its own
  AC1_50,  // R2.0
  AC2_10,
  AC2_21,
  AC2_22,
  AC1001,  // R2.4
  AC1002,  // R2.5
  AC1003,  // R2.6
  AC1004,  // R9
  AC1006,  // R10
  AC1009,  // R11 and R12
};

// The release of the six magic bytes; Unknown for anything else.
Release releaseOfMagic(const std::uint8_t* data, std::size_t size);
std::string magicOf(Release r);

}  // namespace dwg::preR13
