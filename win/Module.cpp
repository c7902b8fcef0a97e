/*
 * Gives shared libraries Windows-style module handles: each known library has a record, keyed by
 * its link map, with its load count, module state and application object. Loading runs the
 * library's global constructors, where a CWinApp enters itself in the record, and then
 * InitInstance; the last FreeLibrary runs ExitInstance before unmapping. One recursive lock guards
 * the records, while the current module state belongs to each thread and falls back to the main
 * program's.
 */
#include "win/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "win/ModuleTable.h"
#include "win/WinApp.h"

namespace qvwin::detail {
namespace {

using Table = std::map<const void*, std::unique_ptr<HINSTANCE__>>;

// Never destroyed: libraries' globals may reach it while the process exits.
Table& table() {
  static auto* modules = new Table;
  return *modules;
}

thread_local AFX_MODULE_STATE* currentState = nullptr;
thread_local std::string lastLoadErrorText;

// The record may already exist when loadLibrary asks for it, made by a CWinApp constructor during
// dlopen. The file name is then ignored, which is why loadLibrary sets it again.
HINSTANCE recordFor(const void* linkMap, const char* fileName) {
  std::lock_guard lock(moduleLock());
  auto& slot = table()[linkMap];
  if (!slot) {
    slot = std::make_unique<HINSTANCE__>();
    slot->linkMap = linkMap;
    slot->fileName = fileName ? fileName : "";
    slot->state.m_hCurrentInstanceHandle = slot.get();
    slot->state.m_hCurrentResourceHandle = slot.get();
  }
  return slot.get();
}

void* mainProgramHandle() {
  static void* handle = dlopen(nullptr, RTLD_NOW);
  return handle;
}

const void* linkMapOf(void* dlHandle) {
  struct link_map* map = nullptr;
  if (!dlHandle || dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

// A library without an application object has nothing to start and counts as attached.
bool attach(HINSTANCE module) {
  CWinApp* app = module->state.m_pCurrentWinApp;
  if (!app) {
    module->attached = true;
    return true;
  }
  // While InitInstance runs, AfxGetApp and the resource handle must resolve to this module, not to
  // the caller's.
  ModuleStateScope scope(&module->state);
  app->m_hInstance = module;
  bool ok = false;
  try {
    ok = app->InitInstance() != FALSE;
  } catch (...) {
    std::fprintf(stderr, "qvwin: %s: start-up threw an exception\n", module->fileName.c_str());
  }
  if (!ok) {
    // A failed start still gets its ExitInstance; an exception there is dropped so that the
    // failure reaches loadLibrary normally.
    try {
      app->ExitInstance();
    } catch (...) {
    }
  }
  module->attached = ok;
  return ok;
}

void detach(HINSTANCE module) {
  if (!module->attached) return;
  // Cleared first, so that a repeated or nested call does not run ExitInstance twice.
  module->attached = false;
  CWinApp* app = module->state.m_pCurrentWinApp;
  if (!app) return;
  ModuleStateScope scope(&module->state);
  try {
    app->ExitInstance();
  } catch (...) {
    std::fprintf(stderr, "qvwin: %s: shut-down threw an exception\n", module->fileName.c_str());
  }
}

// Drops the record of a module that the last FreeLibrary really unloaded; a module that
// stays mapped (the program links it) keeps its record, application object and texts.
void forgetIfUnloaded(HINSTANCE module) {
  // RTLD_NOLOAD succeeds just for a library still mapped, but takes a reference that has to be
  // given back.
  if (void* still = dlopen(module->fileName.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(still);
    return;
  }
  // Destroys the record, so callers must not use the module afterwards.
  table().erase(module->linkMap);
}

// The process ends without FreeLibrary: shut down what is still loaded, as the end of a
// process does on Windows, before the libraries' globals are destroyed.
void detachAllAtExit() {
  std::lock_guard lock(moduleLock());
  // The main program is skipped, as its load count stays 0.
  for (auto& [key, module] : table())
    if (module->loadCount > 0) detach(module.get());
}

}  // namespace

// Recursive because loadLibrary holds it during dlopen, when a CWinApp constructor on the same
// thread takes it again.
std::recursive_mutex& moduleLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// Finds the loaded object that contains the address; an address in none, such as one on the heap,
// counts as the main program's.
HINSTANCE moduleForAddress(const void* address) {
  Dl_info info{};
  struct link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
    return mainModule();
  if (map == linkMapOf(mainProgramHandle())) return mainModule();
  return recordFor(map, map->l_name);
}

// Marked attached without running InitInstance. With its load count at 0, freeLibrary refuses it.
HINSTANCE mainModule() {
  static HINSTANCE main = [] {
    HINSTANCE m = recordFor(linkMapOf(mainProgramHandle()), "");
    m->dlHandle = mainProgramHandle();
    m->attached = true;
    return m;
  }();
  return main;
}

// The lock ends with the search, so a caller that goes on to use the record must hold it as well.
HINSTANCE findModule(HINSTANCE module) {
  if (!module) return nullptr;
  std::lock_guard lock(moduleLock());
  // Compared by address only: a stale handle must not be dereferenced.
  for (auto& [key, record] : table())
    if (record.get() == module) return module;
  return nullptr;
}

// Remembers the state it replaces, so scopes can nest on a thread.
ModuleStateScope::ModuleStateScope(AFX_MODULE_STATE* state) : previous_(currentState) {
  currentState = state;
}
ModuleStateScope::~ModuleStateScope() { currentState = previous_; }

AFX_MODULE_STATE* currentModuleState() {
  return currentState ? currentState : &mainModule()->state;
}

HMODULE loadLibrary(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    lastLoadErrorText = "no file name";
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(moduleLock());
  // Clears any older error, so that the text read below belongs to this dlopen.
  dlerror();
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    lastLoadErrorText = why ? why : "cannot load";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const void* map = linkMapOf(handle);
  // The main program is not counted, so the extra reference goes back at once.
  if (!map || map == mainModule()->linkMap) {
    dlclose(handle);
    return mainModule();
  }
  HINSTANCE module = recordFor(map, fileName);
  // Only the first load attaches. Each later one adds a count and keeps its own dlopen reference,
  // which one freeLibrary gives back: after two loads, the first call goes from 2 to 1 and the
  // second detaches.
  if (module->loadCount == 0) {
    module->dlHandle = handle;
    module->fileName = fileName;
    if (!attach(module)) {
      module->dlHandle = nullptr;
      dlclose(handle);
      forgetIfUnloaded(module);
      lastLoadErrorText = std::string(fileName) + ": initialisation failed";
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
    // Registered after the library's constructors ran, so it runs before the destructors they
    // registered. Being registered for several libraries does no harm, as detach skips what is
    // already detached.
    std::atexit(detachAllAtExit);
  }
  ++module->loadCount;
  return module;
}

BOOL freeLibrary(HMODULE handle) {
  std::lock_guard lock(moduleLock());
  HINSTANCE module = findModule(handle);
  if (!module || module == mainModule() || module->loadCount == 0 || !module->dlHandle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  void* dl = module->dlHandle;
  // ExitInstance must run while the library's code is still mapped, so before dlclose.
  if (module->loadCount == 1) detach(module);
  if (--module->loadCount == 0) module->dlHandle = nullptr;
  dlclose(dl);
  if (module->loadCount == 0) forgetIfUnloaded(module);
  return TRUE;
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

HMODULE LoadLibraryA(LPCSTR fileName) { return loadLibrary(fileName); }

BOOL FreeLibrary(HMODULE module) { return freeLibrary(module); }

FARPROC GetProcAddress(HMODULE handle, LPCSTR procName) {
  std::lock_guard lock(moduleLock());
  HINSTANCE module = findModule(handle);
  // A record made by address lookup alone has no dlHandle and cannot be searched.
  if (!module || !module->dlHandle || !procName) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* symbol = dlsym(module->dlHandle, procName);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) return mainModule();
  // Looks without loading, and the reference is dropped below, so the caller gets a handle it must
  // not free. A mapped library that has no record is reported as not found.
  void* handle = dlopen(moduleName, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const void* map = linkMapOf(handle);
  dlclose(handle);
  std::lock_guard lock(moduleLock());
  for (auto& [key, record] : table())
    if (key == map) return record.get();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// The text belongs to the calling thread, and the pointer holds until that thread's next failed
// load. A successful load does not clear it.
const char* qvwin::lastLoadError() { return lastLoadErrorText.c_str(); }

// Module states.

AFX_MODULE_STATE* AfxGetModuleState() { return currentModuleState(); }
HINSTANCE AfxGetResourceHandle() { return currentModuleState()->m_hCurrentResourceHandle; }
// Changes the current module's state only, so other modules keep their own resource handle.
void AfxSetResourceHandle(HINSTANCE resource) {
  currentModuleState()->m_hCurrentResourceHandle = resource;
}
HINSTANCE AfxGetInstanceHandle() { return currentModuleState()->m_hCurrentInstanceHandle; }
CWinApp* AfxGetApp() { return currentModuleState()->m_pCurrentWinApp; }

// Application object.

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root of the chain: no parent map, and just the zero entry that ends the list.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CWinApp::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
  std::lock_guard lock(moduleLock());
  // For a global object its own address tells which library defines it, even while that library is
  // still loading.
  HINSTANCE module = moduleForAddress(this);
  m_hInstance = module;
  if (module->state.m_pCurrentWinApp)
    std::fprintf(stderr, "qvwin: %s: a second application object is ignored\n",
                 module->fileName.c_str());
  else
    module->state.m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  std::lock_guard lock(moduleLock());
  // The record may be gone by now, so the handle is looked up first. An ignored second object must
  // not unregister the first.
  if (HINSTANCE module = findModule(m_hInstance); module && module->state.m_pCurrentWinApp == this)
    module->state.m_pCurrentWinApp = nullptr;
}

// Returning TRUE lets an application that overrides nothing attach successfully.
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

void AfxEnableControlContainer(void*) {}
