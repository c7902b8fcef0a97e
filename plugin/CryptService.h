// The drawing SDK's crypt class as a service, so that protected drawings can be opened
// while an import or export runs. Both calls need the SDK started.
#pragma once

void RegisterCryptService();
void UnregisterCryptService();
