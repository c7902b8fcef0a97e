// Write stream over a file (buffered). A failed write, flush or close throws
// OdError(eFileWriteError), so that a full disk is never taken for a written file.
#pragma once

#include <cstdio>

#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/rx/OdString.h"

class OdWrFileBuf : public OdStreamBuf {
  QV_RX_DECLARE_MEMBERS(OdWrFileBuf);

  OdWrFileBuf() = default;
  // Opens at once; throws OdError(eCantOpenFile) naming the file when it cannot be created.
  explicit OdWrFileBuf(const OdString& path, unsigned int access = 0x40000000u,
                       unsigned int shareMode = 0x40, unsigned int creation = 2);
  ~OdWrFileBuf() override;

  // creation: 1 create new (fails if it exists), 2 create always, 3 open existing,
  // 4 open always, 5 truncate existing (the Windows creation dispositions).
  void open(const OdString& path, unsigned int access = 0x40000000u, unsigned int shareMode = 0x40,
            unsigned int creation = 2);
  // Flushes and closes; throws OdError(eFileWriteError) when the bytes could not be written.
  void close();
  bool isOpen() const { return m_file != nullptr; }

  OdString fileName() override { return m_path; }
  bool isEof() override { return true; }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_length; }
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override;
  OdUInt8 getByte() override;  // OdError(eNotApplicable): a write stream is not read
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;

 private:
  [[noreturn]] void writeFailed();
  OdString m_path;
  std::FILE* m_file = nullptr;
  OdUInt64 m_pos = 0;
  OdUInt64 m_length = 0;
};
using OdWrFileBufPtr = OdSmartPtr<OdWrFileBuf>;
