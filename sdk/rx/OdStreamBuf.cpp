/*
 * Backs a byte stream with one vector and one position that reads, writes and seeks share, so
 * reading back what was just written needs a seek or rewind first. Each of these leaves the
 * position between 0 and the size, and the remaining-bytes subtraction in getBytes depends on
 * that.
 */
#include "sdk/rx/OdStreamBuf.h"

#include <cstring>

#include "sdk/rx/OdRxClass.h"

OdRxClass* OdStreamBuf::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdStreamBuf", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdStreamBuf::isA() const { return desc(); }

OdRxClass* OdMemoryStream::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdMemoryStream", &OdStreamBuf::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdMemoryStream::isA() const { return desc(); }

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(OdUInt32 reserve) {
  OdSmartPtr<OdMemoryStream> s(new OdMemoryStream);
  s->m_data.reserve(reserve);
  return s;
}

// Any origin other than start or current counts from the end: with 10 bytes, offset -4 from the
// end gives 6. A target equal to the size is allowed, since that is where appending begins; one
// beyond it throws and leaves the position alone.
OdUInt64 OdMemoryStream::seek(OdInt64 offset, OdDb::FilerSeekType from) {
  OdInt64 base = from == OdDb::kSeekFromStart ? 0
                 : from == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(m_pos)
                                                  : static_cast<OdInt64>(m_data.size());
  OdInt64 target = base + offset;
  if (target < 0 || target > static_cast<OdInt64>(m_data.size())) throw OdError(eInvalidInput);
  m_pos = static_cast<std::size_t>(target);
  return m_pos;
}

OdUInt8 OdMemoryStream::getByte() {
  if (m_pos >= m_data.size()) throw OdError(eEndOfFile);
  return m_data[m_pos++];
}

void OdMemoryStream::getBytes(void* buffer, OdUInt32 count) {
  // Comparing with the bytes left means a short read throws before anything is copied or the
  // position moves.
  if (count > m_data.size() - m_pos) throw OdError(eEndOfFile);
  if (count) std::memcpy(buffer, m_data.data() + m_pos, count);
  m_pos += count;
}

void OdMemoryStream::putByte(OdUInt8 value) { putBytes(&value, 1); }

void OdMemoryStream::putBytes(const void* buffer, OdUInt32 count) {
  // Writing overwrites first and grows only by the excess: 5 bytes at position 8 of 10 resize the
  // data to 13.
  if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
  if (count) std::memcpy(m_data.data() + m_pos, buffer, count);
  m_pos += count;
}
