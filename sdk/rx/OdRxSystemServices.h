// Start and stop of the SDK, and the system services it runs on.
#pragma once
#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/rx/OdString.h"

class OdRxSystemServices : public OdRxObject {
 public:
  // Windows-style file access, share and creation values, as the callers pass them.
  enum FileAccessMode : unsigned int { kFileRead = 0x80000000u, kFileWrite = 0x40000000u };
  enum FileShareMode : unsigned int {
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40
  };
  enum FileCreationDisposition : unsigned int {
    kCreateNew = 1,
    kCreateAlways = 2,
    kOpenExisting = 3,
    kOpenAlways = 4,
    kTruncateExisting = 5
  };

  static OdRxClass* desc();
  OdRxClass* isA() const override;

  // Opens or creates a file; throws OdError(eCantOpenFile) when it can't.
  // The base class has no file streams and always throws.
  virtual OdStreamBufPtr createFile(const OdString& fileName, FileAccessMode access = kFileRead,
                                    FileShareMode share = kShareDenyNo,
                                    FileCreationDisposition creation = kOpenExisting);
  // Whether the file exists and allows the access asked (kFileRead / kFileWrite).
  virtual bool accessFile(const OdString& fileName, int accessMode);
};

// Starts the SDK on a services object the caller keeps alive until odUninitialize.
// Calls nest: the SDK stops at the odUninitialize matching the first start.
void odInitialize(OdRxSystemServices* services);
// Stops the SDK: every registered class, protocol extension, service and loaded
// module is gone afterwards.
void odUninitialize();
bool odIsInitialized();
// The services of the running SDK; null when it is stopped.
OdRxSystemServices* odSystemServices();

// Functions to run at every stop, after the registry is emptied (other parts of
// the SDK reset their own state through this).
void odrxAddUninitializeHook(void (*hook)());
