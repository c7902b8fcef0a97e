// The crypt class that readers look up under "OdCrypt" in the service dictionary to open
// password-protected drawings. Registering it makes the service known; this build has no
// decryption, so a protected drawing still fails to open with eDecryptionError.
#pragma once

#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdRxObject.h"

class OdWinNTCrypt : public OdRxObject {
 public:
  // The registered descriptor; null while the class is not registered.
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdRxObjectPtr pseudoConstructor();

  // Registers the class; OdError 144 when it is registered already.
  static void rxInit();
  // Unregisters it; OdError 117 when it is not registered.
  static void rxUninit();

  // Decrypts a block of a protected drawing with the given password. Not available here:
  // always false, the block unchanged.
  virtual bool decryptData(unsigned char* data, unsigned long length, const char* password);
};
