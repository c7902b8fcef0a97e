/*
 * Loads a whole file into a byte vector when it is opened and serves the reads from that vector
 * through one cursor. seek, getByte and getBytes keep the cursor between 0 and the vector's size,
 * and their range checks rely on that. Writes are refused.
 */
#include "sdk/services/OdRdFileBuf.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sdk/rx/OdError.h"

QV_RX_DEFINE_MEMBERS(OdRdFileBuf, OdStreamBuf, "", kConcrete);

namespace {

// err arrives by value, so building the message cannot disturb the code that strerror reads.
[[noreturn]] void cannotOpen(const OdString& path, int err) {
  throw OdError(eCantOpenFile,
                OdString("cannot open \"") + path + "\": " + OdString(std::strerror(err)));
}

}  // namespace

OdRdFileBuf::OdRdFileBuf(const OdString& path, unsigned int shareMode) { open(path, shareMode); }

void OdRdFileBuf::open(const OdString& path, unsigned int /*shareMode*/) {
  close();
  std::string name = path.toUtf8();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(name.c_str(), "rb"), &std::fclose);
  if (!f) cannotOpen(path, errno);
  struct stat st;
  if (::fstat(::fileno(f.get()), &st) != 0) cannotOpen(path, errno);
  // On POSIX systems fopen in read mode can succeed on a directory, so it is turned away here with
  // a clear reason.
  if (S_ISDIR(st.st_mode)) cannotOpen(path, EISDIR);
  std::vector<OdUInt8> data;
  if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  // Read to the end whatever the size said: the file may be a pipe or may have changed.
  OdUInt8 chunk[1 << 16];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) data.insert(data.end(), chunk, chunk + n);
  if (std::ferror(f.get())) cannotOpen(path, errno ? errno : EIO);
  // The stream counts as open only once the whole read has succeeded. A throw above leaves it
  // closed and empty, because close() ran first.
  m_data = std::move(data);
  m_path = path;
  m_pos = 0;
  m_open = true;
}

void OdRdFileBuf::close() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_pos = 0;
  m_open = false;
}

OdUInt64 OdRdFileBuf::seek(OdInt64 offset, OdDb::FilerSeekType from) {
  OdInt64 base = from == OdDb::kSeekFromStart     ? 0
                 : from == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(m_pos)
                                                  : static_cast<OdInt64>(m_data.size());
  OdInt64 target = base + offset;
  // The end itself is a valid target: in a 10-byte file 10 is accepted and 11 or -1 throws,
  // leaving the cursor where it was.
  if (target < 0 || target > static_cast<OdInt64>(m_data.size())) throw OdError(eInvalidInput);
  m_pos = static_cast<std::size_t>(target);
  return m_pos;
}

OdUInt8 OdRdFileBuf::getByte() {
  if (m_pos >= m_data.size()) throw OdError(eEndOfFile);
  return m_data[m_pos++];
}

void OdRdFileBuf::getBytes(void* buffer, OdUInt32 count) {
  // Compares with the bytes left instead of adding to m_pos, so a huge count cannot wrap. With 10
  // bytes and the cursor at 8, a count of 3 throws before anything is copied.
  if (count > m_data.size() - m_pos) throw OdError(eEndOfFile);
  if (count) std::memcpy(buffer, m_data.data() + m_pos, count);
  m_pos += count;
}

void OdRdFileBuf::putByte(OdUInt8) { throw OdError(eNotApplicable); }
void OdRdFileBuf::putBytes(const void*, OdUInt32) { throw OdError(eNotApplicable); }
