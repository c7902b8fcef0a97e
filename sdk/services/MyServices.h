// The example services an application starts the SDK with: file streams (system services) and
// what a database asks of its host (reading, recovering and creating drawings, passwords,
// progress).
//
// MyServices is meant to live on the caller's stack or as a static (OdStaticRxObject<MyServices>),
// not reference-counted.
#pragma once
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHostAppServices.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"
#include "sdk/services/OdProgressMeter.h"

class ExSystemServices : public OdRxSystemServices {
 public:
  // Read streams are OdRdFileBuf, write streams OdWrFileBuf; both throw OdError(eCantOpenFile).
  OdStreamBufPtr createFile(
      const OdString& fileName,
      OdRxSystemServices::FileAccessMode access = OdRxSystemServices::kFileRead,
      OdRxSystemServices::FileShareMode share = OdRxSystemServices::kShareDenyNo,
      OdRxSystemServices::FileCreationDisposition creation =
          OdRxSystemServices::kOpenExisting) override;
  bool accessFile(const OdString& fileName, int accessMode) override;
};

class ExHostAppServices : public OdDbHostAppServices {
 public:
  // Reads a DWG or DXF file (told apart by its first bytes). Throws OdError when the file cannot
  // be opened (eCantOpenFile), is no drawing or is damaged (eBadFileData, saying where and what),
  // or is a DWG the reader does not take (eUnsupportedVersion, eDecryptionError). The two flags
  // are accepted for the interface.
  OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                           bool partialLoad = false,
                           int shareMode = OdRxSystemServices::kShareDenyNo,
                           const OdString& password = OdString::kEmpty);
  // Reads what can be read of a damaged drawing from the stream: every error found is counted in
  // the audit, and repaired when its fixErrors() is on. A DXF stream always gives a database
  // (the default objects at least); a DWG one throws OdError when nothing of it can be read.
  OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit = nullptr,
                              const OdString& password = OdString::kEmpty);
  // A new drawing with the default objects of the measurement's kind.
  OdDbDatabasePtr createDatabase(bool defaultContents = true,
                                 OdDb::MeasurementValue measurement = OdDb::kEnglish);

  // No console is asked: there is no password, at once.
  bool getPassword(const OdString& drawingName, bool isXref, OdString& password) override;

  // Meters report to the sink (none by default); the sink must outlive the reads.
  void setProgressSink(OdProgressSink* sink) { m_sink = sink; }
  OdProgressSink* progressSink() const { return m_sink; }
  virtual OdDbHostAppProgressMeter* newProgressMeter();
  virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);

  // Warnings are kept, in order, for the program to show.
  void warning(const OdString& message) override { m_warnings.push_back(message); }
  const std::vector<OdString>& warnings() const { return m_warnings; }
  void clearWarnings() { m_warnings.clear(); }

 private:
  OdDbDatabasePtr readBytes(const char* data, std::size_t size, void* image, const OdString& name,
                            OdDbAuditInfo* audit, const OdString& password);
  // readBytes without the translation of database errors into damage.
  OdDbDatabasePtr readDrawingBytes(const char* data, std::size_t size, void* image,
                                   const OdString& name, OdDbAuditInfo* audit,
                                   const OdString& password);
  OdProgressSink* m_sink = nullptr;
  std::vector<OdString> m_warnings;
};

class MyServices : public ExSystemServices, public ExHostAppServices {
 public:
  static OdRxClass* desc() { return ExHostAppServices::desc(); }
  OdRxClass* isA() const override { return ExHostAppServices::isA(); }
  // Never reference-counted: the owner keeps it alive.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
