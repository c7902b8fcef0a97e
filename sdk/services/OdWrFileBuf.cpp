/*
 * Writes a file through a buffered stdio stream on a POSIX descriptor and tracks position and
 * length itself. putByte goes through putBytes, and a failed write or flush ends in writeFailed,
 * which drops the file and throws. Callers need to call close() themselves to learn of late
 * errors, since buffered bytes may reach the disk only then.
 */
#include "sdk/services/OdWrFileBuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sdk/rx/OdError.h"

QV_RX_DEFINE_MEMBERS(OdWrFileBuf, OdStreamBuf, "", kConcrete);

OdWrFileBuf::OdWrFileBuf(const OdString& path, unsigned int access, unsigned int shareMode,
                         unsigned int creation) {
  open(path, access, shareMode, creation);
}

OdWrFileBuf::~OdWrFileBuf() {
  if (m_file) std::fclose(m_file);  // errors here cannot be reported; close() reports them
}

void OdWrFileBuf::open(const OdString& path, unsigned int /*access*/, unsigned int /*shareMode*/,
                       unsigned int creation) {
  // If finishing the previous file fails, this throws and the new path is not touched.
  if (m_file) close();
  int flags = O_WRONLY | O_CLOEXEC;
  // Without O_CREAT, 3 and 5 fail on a missing file; O_EXCL makes 1 fail on an existing one.
  switch (creation) {
    case 1: flags |= O_CREAT | O_EXCL; break;
    case 3: break;
    case 4: flags |= O_CREAT; break;
    case 5: flags |= O_TRUNC; break;
    default: flags |= O_CREAT | O_TRUNC; break;  // 2: create always
  }
  std::string name = path.toUtf8();
  int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) {
    throw OdError(eCantOpenFile,
                  OdString("cannot create \"") + path + "\": " + OdString(std::strerror(errno)));
  }
  // On success the FILE owns fd and fclose releases it; on failure fd still has to be closed by
  // hand.
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    ::close(fd);
    throw OdError(eCantOpenFile, OdString("cannot create \"") + path + "\"");
  }
  // Must come before the first write, as setvbuf requires.
  std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
  m_path = path;
  m_pos = m_length = 0;
}

void OdWrFileBuf::writeFailed() {
  // The text is built before fclose, which may change errno.
  OdString text = OdString("cannot write \"") + m_path + "\": " + OdString(std::strerror(errno));
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  throw OdError(eFileWriteError, text);
}

// EINVAL from fsync is accepted because targets that cannot be synced, such as pipes, report it.
void OdWrFileBuf::close() {
  if (!m_file) return;
  // fsync catches a full disk that the file system reports only when the data reaches it.
  if (std::fflush(m_file) != 0 || (::fsync(::fileno(m_file)) != 0 && errno != EINVAL)) writeFailed();
  std::FILE* f = m_file;
  // Cleared first because the FILE is gone even when fclose fails, and the destructor must not
  // close it again.
  m_file = nullptr;
  if (std::fclose(f) != 0) {
    throw OdError(eFileWriteError, OdString("cannot write \"") + m_path + "\"");
  }
}

OdUInt64 OdWrFileBuf::seek(OdInt64 offset, OdDb::FilerSeekType from) {
  if (!m_file) throw OdError(eNotApplicable);
  OdInt64 base = from == OdDb::kSeekFromStart     ? 0
                 : from == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(m_pos)
                                                  : static_cast<OdInt64>(m_length);
  OdInt64 target = base + offset;
  // A target past the end is allowed and leaves m_length alone until something is written: with
  // length 10, seeking to 20 and writing 4 bytes makes it 24.
  if (target < 0 || ::fseeko(m_file, target, SEEK_SET) != 0) throw OdError(eInvalidInput);
  m_pos = static_cast<OdUInt64>(target);
  return m_pos;
}

OdUInt8 OdWrFileBuf::getByte() { throw OdError(eNotApplicable); }
void OdWrFileBuf::getBytes(void*, OdUInt32) { throw OdError(eNotApplicable); }

void OdWrFileBuf::putByte(OdUInt8 value) { putBytes(&value, 1); }

void OdWrFileBuf::putBytes(const void* buffer, OdUInt32 count) {
  if (!m_file) throw OdError(eNotApplicable);
  if (count && std::fwrite(buffer, 1, count, m_file) != count) writeFailed();
  m_pos += count;
  // Overwriting inside the file does not grow it: 4 bytes written at position 2 of 10 leave the
  // length at 10.
  if (m_pos > m_length) m_length = m_pos;
}
