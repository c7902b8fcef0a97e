// Sibling plug-ins of the host: other converters that a plug-in may load by name.
#pragma once

#include "host/Entity.h"
#include "win/WinTypes.h"

// Loads a sibling plug-in by its file name ("QVINVENTOR.DLL") from the plug-in folder
// through the Windows layer (its InitInstance runs). The name is looked for as given,
// then as lib<name in lower case, without extension>.so and <that>.so. Names with a
// folder part are refused. Null when it cannot be loaded.
HINSTANCE loadQVImportExport(const char* dllName);
// The plug-in folder; "" (the default) is the host program's folder.
void host_set_plugin_dir(const char* dir);
const char* host_plugin_dir();

// The sibling plug-in that handles files of an extension (".SAT") in one direction
// ("Import" or "Export"): its library name and the sub-folder of the host's main folder it
// lives in ("" for the plug-in folder), each in HOST_PATH_MAX bytes. False, outputs empty,
// when none is installed. reserved is null. The host's SAT exporter QVSATEXPORT.DLL
// (convertOneSolidToSAT) is installed for ".SAT" "Export".
bool GetForeignAppName(const char* ext, const char* direction, char* appName, char* appFolder, void* reserved);
// Installs (or, with a null name, removes) the sibling for an extension and direction.
void host_register_foreign_app(const char* ext, const char* direction, const char* appName, const char* appFolder);

// The sheet body of a host surface, for its SAT export (flag 1); 0 when it has none.
int ps_surf_to_ps_sheet(const ent* e, int flag);
