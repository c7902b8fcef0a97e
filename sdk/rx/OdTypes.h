// Fixed-width integer names and the UTF-16 code unit used throughout the SDK.
#pragma once
#include <cstdint>

using OdInt8 = std::int8_t;
using OdUInt8 = std::uint8_t;
using OdInt16 = std::int16_t;
using OdUInt16 = std::uint16_t;
using OdInt32 = std::int32_t;
using OdUInt32 = std::uint32_t;
using OdInt64 = std::int64_t;
using OdUInt64 = std::uint64_t;
// Strings are sequences of UTF-16 code units, whatever the platform's wchar_t is.
using OdChar = char16_t;
