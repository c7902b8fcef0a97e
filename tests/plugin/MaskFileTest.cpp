/*
 * Checks how the five mask bytes travel to DWG.MSK in the current folder and back. The file
 * follows text-mode rules: 0x0A is stored as 0x0D 0x0A and turned back on reading. The helpers
 * open the file in binary mode and so see the stored bytes themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "plugin/ImportState.h"

namespace {

class MaskFile : public InTempDir {
 protected:
  static std::string fileBytes() {
    std::ifstream in("DWG.MSK", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void writeBytes(const std::string& bytes) {
    std::ofstream("DWG.MSK", std::ios::binary) << bytes;
  }
  static std::string readMask() {
    std::uint8_t mask[5] = {0x11, 0x22, 0x33, 0x44, 0x55};  // stale bytes of the caller
    ReadDwgMask(mask);
    return std::string(reinterpret_cast<char*>(mask), 5);
  }
};

TEST_F(MaskFile, LineFeedBytesRoundTripAsCrLf) {
  const std::uint8_t mask[5] = {0x0A, 0xFF, 0xFF, 0xFF, 0xFF};
  WriteDwgMask(mask);
  EXPECT_EQ(fileBytes(), "\x0D\x0A\xFF\xFF\xFF\xFF");
  EXPECT_EQ(readMask(), "\x0A\xFF\xFF\xFF\xFF");

  // Only line feeds grow, so five bytes become seven: 0D, 0D 0A, 0D 0A, 00, 0D. On reading, the
  // first and last 0D stay, as no 0A directly follows them.
  const std::uint8_t mixed[5] = {0x0D, 0x0A, 0x0A, 0x00, 0x0D};
  WriteDwgMask(mixed);
  EXPECT_EQ(fileBytes(), std::string("\x0D\x0D\x0A\x0D\x0A\x00\x0D", 7));
  EXPECT_EQ(readMask(), std::string(reinterpret_cast<const char*>(mixed), 5));
}

// What the file does not give stays on, whatever the caller's buffer held.
TEST_F(MaskFile, MissingEmptyOrShortFilesLeaveTypesOn) {
  EXPECT_EQ(readMask(), "\xFF\xFF\xFF\xFF\xFF");
  writeBytes("");
  EXPECT_EQ(readMask(), "\xFF\xFF\xFF\xFF\xFF");
  // Three stored bytes give only two mask bytes, 00 and 0A, so the last three stay FF.
  writeBytes(std::string("\x00\x0D\x0A", 3));
  EXPECT_EQ(readMask(), std::string("\x00\x0A\xFF\xFF\xFF", 5));
  writeBytes("\x01\x02\x03\x04\x05\x06\x07");  // longer: only five are read
  EXPECT_EQ(readMask(), "\x01\x02\x03\x04\x05");
}

}  // namespace
