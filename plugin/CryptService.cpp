/*
 * Initialises the crypt class before publishing its descriptor under one service key, and undoes
 * the two steps in reverse order.
 */
#include "plugin/CryptService.h"

#include "sdk/rx/OdRxDictionary.h"
#include "sdk/services/OdWinNTCrypt.h"

namespace {
constexpr const char* kCryptServiceKey = "OdCrypt";
}

void RegisterCryptService() {
  OdWinNTCrypt::rxInit();
  odrxServiceDictionary()->putAt(kCryptServiceKey, OdWinNTCrypt::desc());
}

void UnregisterCryptService() {
  odrxServiceDictionary()->remove(kCryptServiceKey);
  OdWinNTCrypt::rxUninit();
}
