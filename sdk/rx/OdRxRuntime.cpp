// Start and stop of the SDK, the service dictionary and the built-in modules.
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "sdk/rx/OdRxRuntimeState.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_LSAN 1
#endif
#endif
#ifdef QV_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace qvrx {
// Built on first use, so static initializers of other files can reach it in any order.
RuntimeState& state() {
  static RuntimeState* s = [] {
    auto* created = new RuntimeState;  // never destroyed: objects may outlive static teardown
#ifdef QV_LSAN
    // Kept on purpose; when a host unloads the library with its users, it is not a leak.
    __lsan_ignore_object(created);
#endif
    return created;
  }();
  return *s;
}
}  // namespace qvrx

namespace {

// A function-local static, so hooks can be added during static initialization, before this file's
// own globals exist.
std::vector<void (*)()>& uninitHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

// Factories by moduleKey(). They are kept outside RuntimeState, so a stop does not drop them and a
// later start finds them again.
std::map<OdString, OdRxModuleFactory>& builtInModules() {
  static std::map<OdString, OdRxModuleFactory> m;
  return m;
}

// The key of a module: its base name without folder or extension, upper-cased.
OdString moduleKey(const OdString& name) {
  // For "C:\bin\ExFieldEvaluator.tx" the last slash is at 6, which leaves "ExFieldEvaluator.tx";
  // the dot at 16 then cuts it to "ExFieldEvaluator", and the key is "EXFIELDEVALUATOR".
  OdString s(name);
  int slash = std::max(s.reverseFind('/'), s.reverseFind('\\'));
  if (slash >= 0) s = s.mid(slash + 1);
  int dot = s.reverseFind('.');
  // A dot at position 0 does not count as an extension, so ".tx" keeps its text instead of
  // becoming an empty key.
  if (dot > 0) s = s.left(dot);
  s.makeUpper();
  return s;
}

// A module that only has to be there: the stand-in builds its work in.
class PlainModule : public OdRxModule {
 public:
  explicit PlainModule(const OdString& name) : m_name(name) {}
  OdString moduleName() const override { return m_name; }

 private:
  OdString m_name;
};

OdRxModulePtr makePlainModule(const OdString& name) { return OdRxModulePtr(new PlainModule(name)); }

// The constructor runs during static initialization, so both names are known before the first
// odInitialize().
struct DefaultModules {
  DefaultModules() {
    builtInModules()[moduleKey("RecomputeDimBlock")] = &makePlainModule;
    builtInModules()[moduleKey("ExFieldEvaluator")] = &makePlainModule;
  }
} g_defaultModules;

}  // namespace

void odInitialize(OdRxSystemServices* services) {
  qvrx::RuntimeState& st = qvrx::state();
  // Only the step from 0 to 1 starts anything; a nested call just raises the count, and its
  // services argument is ignored.
  if (st.initCount++ > 0) return;
  st.systemServices = services;
  // A new dictionary replaces one that odrxServiceDictionary() may have made before the start.
  st.services = OdRxDictionary::createObject();
}

void odUninitialize() {
  qvrx::RuntimeState& st = qvrx::state();
  // A stop without a start is ignored, so the count never goes negative here.
  if (st.initCount == 0) return;
  // After two starts the first stop takes the count from 2 to 1 and returns; the second reaches 0
  // and tears down. The count is already 0 during the teardown, so odIsInitialized() answers false
  // inside uninitApp() and the hooks.
  if (--st.initCount > 0) return;
  // The map sorts by key, so modules stop in reverse name order, not reverse load order. Both
  // kinds of services are still in place for uninitApp().
  for (auto it = st.loadedModules.rbegin(); it != st.loadedModules.rend(); ++it) it->second->uninitApp();
  st.loadedModules.clear();
  st.services = nullptr;
  st.systemServices = nullptr;
  // Hooks run before clearRegistry() but after the modules and services are gone, so
  // odSystemServices() answers null to them.
  for (auto hook : uninitHooks()) hook();
  qvrx::clearRegistry();
}

bool odIsInitialized() { return qvrx::state().initCount > 0; }

OdRxSystemServices* odSystemServices() { return qvrx::state().systemServices; }

void odrxAddUninitializeHook(void (*hook)()) {
  auto& hooks = uninitHooks();
  // A hook added again keeps its first position and runs once per stop.
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

OdRxClass* OdRxSystemServices::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxSystemServices", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdRxSystemServices::isA() const { return desc(); }

OdStreamBufPtr OdRxSystemServices::createFile(const OdString& fileName,
                                              OdRxSystemServices::FileAccessMode,
                                              OdRxSystemServices::FileShareMode,
                                              OdRxSystemServices::FileCreationDisposition) {
  throw OdError(eCantOpenFile, OdString("Cannot open file ") + fileName);
}

bool OdRxSystemServices::accessFile(const OdString& fileName, int accessMode) {
  // F_OK alone tests existence; each flag asked for adds its permission, and access() succeeds
  // only when all of them are granted.
  int mode = F_OK;
  if (accessMode & OdRxSystemServices::kFileRead) mode |= R_OK;
  if (accessMode & OdRxSystemServices::kFileWrite) mode |= W_OK;
  return ::access(fileName.toUtf8().c_str(), mode) == 0;
}

// --- service dictionary --------------------------------------------------

OdRxClass* OdRxDictionary::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxDictionary", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdRxDictionary::isA() const { return desc(); }
OdSmartPtr<OdRxDictionary> OdRxDictionary::createObject() { return OdSmartPtr<OdRxDictionary>(new OdRxDictionary); }

OdRxObjectPtr OdRxDictionary::putAt(const OdString& key, OdRxObject* obj) {
  OdRxObjectPtr previous;
  auto it = m_items.find(key);
  if (it != m_items.end()) {
    // Held here so that the replaced object lives on for the caller even if the dictionary had its
    // last reference.
    previous = it->second;
    it->second = OdRxObjectPtr(obj);
  } else {
    m_items.emplace(key, OdRxObjectPtr(obj));
  }
  return previous;
}
OdRxObjectPtr OdRxDictionary::getAt(const OdString& key) const {
  auto it = m_items.find(key);
  return it == m_items.end() ? OdRxObjectPtr() : it->second;
}
OdRxObjectPtr OdRxDictionary::remove(const OdString& key) {
  auto it = m_items.find(key);
  if (it == m_items.end()) return OdRxObjectPtr();
  OdRxObjectPtr removed = it->second;
  m_items.erase(it);
  return removed;
}
// An entry holding null still counts here, whereas getAt() answers null both for it and for a
// missing key.
bool OdRxDictionary::has(const OdString& key) const { return m_items.count(key) != 0; }

OdRxDictionaryPtr odrxServiceDictionary() {
  qvrx::RuntimeState& st = qvrx::state();
  if (st.services.isNull()) st.services = OdRxDictionary::createObject();  // used before a start
  return st.services;
}

// --- modules -------------------------------------------------------------

OdRxClass* OdRxModule::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxModule", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdRxModule::isA() const { return desc(); }

OdRxClass* OdRxDynamicLinker::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxDynamicLinker", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdRxDynamicLinker::isA() const { return desc(); }

OdRxModulePtr OdRxDynamicLinker::loadModule(const OdString& moduleName, bool) {
  qvrx::RuntimeState& st = qvrx::state();
  OdString key = moduleKey(moduleName);
  auto loaded = st.loadedModules.find(key);
  if (loaded != st.loadedModules.end()) return loaded->second;
  auto factory = builtInModules().find(key);
  if (factory == builtInModules().end()) return OdRxModulePtr();
  OdRxModulePtr module;
  try {
    // The factory gets the name as requested, folder and extension included; only the maps use the
    // key.
    module = factory->second(moduleName);
    if (module.isNull()) return module;
    module->initApp();
  } catch (...) {
    return OdRxModulePtr();  // a module that fails to start is not there
  }
  // Recorded only after initApp() has returned, so a failed start is tried again on the next
  // request, and getModule() does not find the module while it is still starting.
  st.loadedModules[key] = module;
  return module;
}

bool OdRxDynamicLinker::unloadModule(const OdString& moduleName) {
  qvrx::RuntimeState& st = qvrx::state();
  auto it = st.loadedModules.find(moduleKey(moduleName));
  if (it == st.loadedModules.end()) return false;
  OdRxModulePtr module = it->second;
  // Erased before uninitApp(), so look-ups made while it stops no longer find it; the local
  // pointer keeps the object alive until then.
  st.loadedModules.erase(it);
  module->uninitApp();
  return true;
}

OdRxModulePtr OdRxDynamicLinker::getModule(const OdString& moduleName) const {
  qvrx::RuntimeState& st = qvrx::state();
  auto it = st.loadedModules.find(moduleKey(moduleName));
  return it == st.loadedModules.end() ? OdRxModulePtr() : it->second;
}

OdRxDynamicLinkerPtr odrxDynamicLinker() {
  // addRef and release do nothing on this object, so no smart pointer to it can delete the static.
  static OdStaticRxObject<OdRxDynamicLinker> linker;
  return OdRxDynamicLinkerPtr(&linker);
}

void odrxRegisterBuiltInModule(const OdString& name, OdRxModuleFactory factory) {
  // Registering a name again replaces its factory, but a module already loaded under that key
  // stays in use until it is unloaded.
  builtInModules()[moduleKey(name)] = factory;
}
