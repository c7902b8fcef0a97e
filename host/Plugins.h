// Sibling plug-ins of the host: other converters that a plug-in may load by name.
#pragma once

#include "win/WinTypes.h"

// Loads a sibling plug-in by its file name ("QVINVENTOR.DLL") from the plug-in folder
// through the Windows layer (its InitInstance runs). The name is looked for as given,
// then as lib<name in lower case, without extension>.so and <that>.so. Names with a
// folder part are refused. Null when it cannot be loaded.
HINSTANCE loadQVImportExport(const char* dllName);
// The plug-in folder; "" (the default) is the host program's folder.
void host_set_plugin_dir(const char* dir);
const char* host_plugin_dir();
