#include "sdk/dxf/DxfFileImage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dxf {

FileImage::~FileImage() {
  if (data_) ::munmap(data_, mapped_);
}

bool FileImage::load(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  int statResult = ::fstat(fd, &st);
  if (statResult != 0 || !S_ISREG(st.st_mode)) {
    int err = statResult != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = err;
    return false;
  }
  std::size_t want = static_cast<std::size_t>(st.st_size);
  std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::size_t mapped = ((want ? want : 1) + page - 1) / page * page;
  // Anonymous memory (not a mapping of the file), so that a file cut short by someone else while
  // it is parsed cannot fault; its pages can still be dropped one by one.
  // Populated at once: faulting the pages in one by one while reading costs more.
  void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (p == MAP_FAILED) {
    ::close(fd);
    errno = ENOMEM;
    return false;
  }
  char* buf = static_cast<char*>(p);
  std::size_t got = 0;
  while (got < want) {
    ssize_t n = ::read(fd, buf + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::munmap(p, mapped);
      ::close(fd);
      errno = err;
      return false;
    }
    if (n == 0) break;  // the file shrank meanwhile: take what is there
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (data_) ::munmap(data_, mapped_);
  data_ = buf;
  size_ = got;
  mapped_ = mapped;
  released_ = 0;
  return true;
}

void FileImage::releaseBelow(std::size_t offset) {
  if (!data_) return;
  std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::size_t end = offset / page * page;
  if (end > mapped_) end = mapped_;
  if (end <= released_) return;
  ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
  released_ = end;
}

}  // namespace dxf
