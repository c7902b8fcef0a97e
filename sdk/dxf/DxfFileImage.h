// The bytes of a drawing file held in memory for parsing, in pages that can be given back as
// the parse moves on, so that the file and the database it becomes are not both held whole.
#pragma once

#include <cstddef>
#include <string>

namespace dxf {

class FileImage {
 public:
  FileImage() = default;
  ~FileImage();
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;

  // Reads the whole file; false with errno set when it cannot be opened or read.
  bool load(const std::string& path);

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Gives back the memory of every whole page below offset: those bytes must not be read again.
  void releaseBelow(std::size_t offset);

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  std::size_t released_ = 0;
};

}  // namespace dxf
