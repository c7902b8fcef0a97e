/*
 * Keeps the class descriptor in one file-wide pointer, which rxInit fills and both rxUninit and
 * the uninitialize hook clear.
 */
#include "sdk/services/OdWinNTCrypt.h"

#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"

namespace {
OdRxClass* g_cryptClass = nullptr;

// A stop of the SDK deletes every descriptor, so the pointer must not outlive it.
void forgetCryptClass() { g_cryptClass = nullptr; }
}  // namespace

OdRxClass* OdWinNTCrypt::desc() { return g_cryptClass; }

// Falls back to the base class descriptor while unregistered, so an object created then still gets
// an answer.
OdRxClass* OdWinNTCrypt::isA() const { return g_cryptClass ? g_cryptClass : OdRxObject::desc(); }

OdRxObjectPtr OdWinNTCrypt::pseudoConstructor() { return OdRxObjectPtr(new OdWinNTCrypt); }

void OdWinNTCrypt::rxInit() {
  if (g_cryptClass) throw OdError(eClassAlreadyRegistered);
  g_cryptClass = newOdRxClass("OdWinNTCrypt", OdRxObject::desc(), &OdWinNTCrypt::pseudoConstructor);
  odrxAddUninitializeHook(&forgetCryptClass);
}

void OdWinNTCrypt::rxUninit() {
  if (!g_cryptClass) throw OdError(eClassNotRegistered);
  OdRxClass* cls = g_cryptClass;
  // Cleared before the deletion, so desc() never hands out a descriptor that is being deleted.
  g_cryptClass = nullptr;
  deleteOdRxClass(cls);
}

bool OdWinNTCrypt::decryptData(unsigned char*, unsigned long, const char*) { return false; }
