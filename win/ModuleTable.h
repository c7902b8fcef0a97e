// Internal to qvwin: the records of the modules the process has, keyed by the dynamic
// loader's record of each loaded object.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "win/DialogTemplate.h"
#include "win/ModuleState.h"
#include "win/WinTypes.h"

struct HINSTANCE__ {
  const void* linkMap = nullptr;  // the loader's record of the object (identity)
  void* dlHandle = nullptr;       // from dlopen, while LoadLibraryA holds the module
  std::string fileName;
  int loadCount = 0;      // LoadLibraryA calls not yet matched by FreeLibrary
  bool attached = false;  // InitInstance ran and succeeded
  AFX_MODULE_STATE state;
  std::map<UINT, std::string> strings;  // string table, UTF-8
  std::map<UINT, DialogTemplate> dialogs;
};

namespace qvwin::detail {

// All module records are guarded by this lock (recursive: a module's start-up runs
// while LoadLibraryA holds it).
std::recursive_mutex& moduleLock();

// The record of the module whose code or data holds `address`; created on first use.
HINSTANCE moduleForAddress(const void* address);
// The host program's module.
HINSTANCE mainModule();
// `module` when it is a live record, else null.
HINSTANCE findModule(HINSTANCE module);

// Makes a module state current for the scope (a library's start-up and shut-down).
class ModuleStateScope {
 public:
  explicit ModuleStateScope(AFX_MODULE_STATE* state);
  ~ModuleStateScope();
  ModuleStateScope(const ModuleStateScope&) = delete;
  ModuleStateScope& operator=(const ModuleStateScope&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

}  // namespace qvwin::detail
