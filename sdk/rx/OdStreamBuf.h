// OdStreamBuf: a seekable byte stream (files, memory). Reading past the end
// throws OdError(eEndOfFile); lengths are 64-bit.
#pragma once
#include <vector>

#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

namespace OdDb {
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
}

// Derived streams supply the position, length and byte transfer; the name, truncate and rewind
// have defaults that a stream may keep.
class OdStreamBuf : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  virtual OdString fileName() { return OdString::kEmpty; }
  virtual bool isEof() = 0;
  virtual OdUInt64 tell() = 0;
  virtual OdUInt64 length() = 0;
  virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) = 0;
  virtual OdUInt8 getByte() = 0;
  virtual void getBytes(void* buffer, OdUInt32 count) = 0;
  virtual void putByte(OdUInt8 value) = 0;
  virtual void putBytes(const void* buffer, OdUInt32 count) = 0;
  // A stream that does not override this ignores the call and keeps its length.
  virtual void truncate() {}
  virtual void rewind() { seek(0, OdDb::kSeekFromStart); }
};
using OdStreamBufPtr = OdSmartPtr<OdStreamBuf>;

// A stream over memory that grows as it is written.
class OdMemoryStream : public OdStreamBuf {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdSmartPtr<OdMemoryStream> createNew(OdUInt32 reserve = 0);

  // True as soon as the position reaches the size, before any read has failed, so an empty stream
  // starts out at its end.
  bool isEof() override { return m_pos >= m_data.size(); }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_data.size(); }
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  // Cuts everything from the current position on: 10 bytes at position 4 become 4, and the next
  // write appends.
  void truncate() override { m_data.resize(m_pos); }

  // A live reference, not a snapshot: later writes show through it, and growth can invalidate
  // pointers into the bytes.
  const std::vector<OdUInt8>& data() const { return m_data; }

 private:
  std::vector<OdUInt8> m_data;
  // Next byte to read or write, at most m_data.size().
  std::size_t m_pos = 0;
};
using OdMemoryStreamPtr = OdSmartPtr<OdMemoryStream>;
