// Read stream over a whole file. The file is read into memory when it is opened, so later
// changes to the file on disk cannot disturb a reader; data() gives the bytes directly to
// readers that parse a buffer.
#pragma once

#include <vector>

#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/rx/OdString.h"

class OdRdFileBuf : public OdStreamBuf {
  QV_RX_DECLARE_MEMBERS(OdRdFileBuf);

  OdRdFileBuf() = default;
  // Opens at once; throws OdError(eCantOpenFile) naming the file when it cannot be read.
  explicit OdRdFileBuf(const OdString& path, unsigned int shareMode = 0x40);

  // Throws OdError(eCantOpenFile) naming the file; an open stream is closed first.
  void open(const OdString& path, unsigned int shareMode = 0x40);
  void close();
  bool isOpen() const { return m_open; }

  OdString fileName() override { return m_path; }
  bool isEof() override { return m_pos >= m_data.size(); }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_data.size(); }
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override;
  // Reading past the end throws OdError(eEndOfFile).
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  // A read stream cannot be written: OdError(eNotApplicable).
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;

  const OdUInt8* data() const { return m_data.data(); }
  std::size_t size() const { return m_data.size(); }

 private:
  OdString m_path;
  std::vector<OdUInt8> m_data;
  std::size_t m_pos = 0;
  bool m_open = false;
};
using OdRdFileBufPtr = OdSmartPtr<OdRdFileBuf>;
