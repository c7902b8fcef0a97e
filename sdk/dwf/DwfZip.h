// The zip archive inside a DWF 6 package. Offsets in the archive count from the start
// of the whole file (the 12-byte DWF header included); entry names are compared
// exactly, as the manifest writes them (with backslashes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dwf {

class ZipArchive {
 public:
  // Reads the central directory of the archive in file[0, size). Throws
  // OdError(eBadFileData) when it cannot be found or is damaged. The bytes must
  // outlive the archive.
  ZipArchive(const std::uint8_t* file, std::size_t size);

  bool has(const std::string& name) const;
  // The entry's bytes, decompressed; throws OdError(eBadFileData) when the entry is
  // missing, damaged or of an unsupported kind.
  std::vector<std::uint8_t> read(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localOffset = 0;
  };
  const Entry* find(const std::string& name) const;

  const std::uint8_t* m_file;
  std::size_t m_size;
  std::vector<Entry> m_entries;
};

}  // namespace dwf
