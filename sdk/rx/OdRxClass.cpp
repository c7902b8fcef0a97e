/*
 * Keeps the registry of runtime classes: creating, finding and deleting descriptors, and attaching
 * extension objects to them. The shared runtime state owns the descriptors in one list, while the
 * maps by name and by DXF name hold plain pointers into it, so adding or removing a class must
 * keep them in step. Built-in classes register through their desc() functions, parent first,
 * either on first use or together when a lookup is made. Each desc() caches its result in a static
 * slot.
 */
#include "sdk/rx/OdRxClass.h"

#include <algorithm>

#include "sdk/rx/OdRxRuntimeState.h"

namespace {

// DXF names are stored and looked up in upper case; both sides must use this for the match to
// ignore case.
OdString upperOf(const OdString& s) {
  OdString u(s);
  u.makeUpper();
  return u;
}

}  // namespace

OdRxClass* OdRxClass::desc() {
  static OdRxClass* s_desc = nullptr;
  // The slot is more than a cache: registering passes its address on, so that deleting the class
  // can set it back to null and the next call registers afresh.
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxClass", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}

OdRxClass* OdRxClass::isA() const { return desc(); }

OdRxClass::~OdRxClass() = default;

OdRxObjectPtr OdRxClass::create() const {
  // A class registered without a constructor function can be described and derived from, but not
  // instantiated.
  if (!m_ctor) throw OdError(eNotApplicable, OdString("Class ") + m_name + " cannot be instantiated");
  return m_ctor();
}

// A class counts as derived from itself; a null argument gives false.
bool OdRxClass::isDerivedFrom(const OdRxClass* cls) const {
  if (!cls) return false;
  // The parent chain is short; guard against a cycle made by hand anyway.
  int depth = 0;
  for (const OdRxClass* c = this; c && depth < 256; c = c->m_parent, ++depth)
    if (c == cls) return true;
  return false;
}

// Attaches, replaces or, with a null ext, removes the extension for a protocol class. Returns the
// one that was there before, or null.
OdRxObjectPtr OdRxClass::addX(OdRxClass* protocolClass, OdRxObject* ext) {
  if (!protocolClass) throw OdError(eInvalidInput);
  OdRxObjectPtr previous;
  auto it = m_extensions.find(protocolClass);
  if (it != m_extensions.end()) {
    // Taken before the entry is overwritten or erased, so the old extension is still held when it
    // is returned.
    previous = it->second;
    if (ext)
      it->second = OdRxObjectPtr(ext);
    else
      m_extensions.erase(it);
  } else if (ext) {
    m_extensions.emplace(protocolClass, OdRxObjectPtr(ext));
  }
  return previous;
}

OdRxObjectPtr OdRxClass::delX(OdRxClass* protocolClass) {
  auto it = m_extensions.find(protocolClass);
  if (it == m_extensions.end()) return OdRxObjectPtr();
  OdRxObjectPtr removed = it->second;
  m_extensions.erase(it);
  return removed;
}

// Looks at this class only, unlike findX, which also climbs to the parents.
OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const {
  auto it = m_extensions.find(protocolClass);
  return it == m_extensions.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr OdRxClass::findX(const OdRxClass* protocolClass) const {
  int depth = 0;
  // The nearest class wins, so an extension on a derived class hides one on its parent.
  for (const OdRxClass* c = this; c && depth < 256; c = c->m_parent, ++depth) {
    auto it = c->m_extensions.find(protocolClass);
    if (it != c->m_extensions.end()) return it->second;
  }
  return OdRxObjectPtr();
}

// Registry operations need the private members.
struct OdRxClassAccess {
  static OdRxClass* make(const OdString& name, OdRxClass* parent, OdPseudoConstructorType ctor, int dwgVersion,
                         int maintVersion, int proxyFlags, const OdString& dxfName, const OdString& appName) {
    OdRxClass* c = new OdRxClass;
    c->m_name = name;
    c->m_parent = parent;
    c->m_ctor = ctor;
    c->m_dwgVersion = dwgVersion;
    c->m_maintVersion = maintVersion;
    c->m_proxyFlags = proxyFlags;
    c->m_dxfName = dxfName;
    c->m_appName = appName;
    return c;
  }
  static void unlinkParent(OdRxClass* child) { child->m_parent = nullptr; }
  static void dropExtensions(OdRxClass* c) { c->m_extensions.clear(); }
};

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType ctor, int dwgVersion,
                        int maintVersion, int proxyFlags, const OdString& dxfName, const OdString& appName) {
  qvrx::RuntimeState& st = qvrx::state();
  // Checked before anything is changed, so a duplicate name throws and leaves the registry as it
  // was.
  if (st.byName.count(name))
    throw OdError(eClassAlreadyRegistered, OdString("Class ") + name + " is already registered");
  OdRxClass* c =
      OdRxClassAccess::make(name, parent, ctor, dwgVersion, maintVersion, proxyFlags, dxfName, appName);
  // This list holds the owning reference; the maps filled below only borrow the pointer.
  st.classes.push_back(OdRxClassPtr(c));
  st.byName[name] = c;
  if (!dxfName.isEmpty()) {
    // Several classes share some DXF names; the name finds the class a reader
    // starts from: a block reference rather than a multiple insert, a 2-D
    // polyline and vertex rather than the other kinds, a rotated dimension.
    // Otherwise the first class with a constructor keeps the name.
    static const char* const preferred[] = {"OdDbBlockReference", "OdDb2dPolyline", "OdDb2dVertex",
                                            "OdDbRotatedDimension"};
    OdString key = upperOf(dxfName);
    auto it = st.byDxfName.find(key);
    bool isPreferred = std::any_of(std::begin(preferred), std::end(preferred), [&](const char* p) { return name == p; });
    if (it == st.byDxfName.end())
      st.byDxfName.emplace(key, c);
    else if (isPreferred || (!it->second->constructor() && ctor))
      it->second = c;
  }
  return c;
}

void deleteOdRxClass(OdRxClass* cls) {
  qvrx::RuntimeState& st = qvrx::state();
  auto pos = std::find_if(st.classes.begin(), st.classes.end(), [&](const OdRxClassPtr& p) { return p.get() == cls; });
  // Null and unregistered classes are refused before the first change.
  if (!cls || pos == st.classes.end()) throw OdError(eClassNotRegistered);
  st.byName.erase(cls->name());
  for (auto it = st.byDxfName.begin(); it != st.byDxfName.end();)
    it = it->second == cls ? st.byDxfName.erase(it) : std::next(it);
  // Children stay registered but become roots, since their parent pointer would otherwise dangle.
  // isDerivedFrom then no longer reaches their former ancestors.
  for (auto& other : st.classes)
    if (other->myParent() == cls) OdRxClassAccess::unlinkParent(other.get());
  auto slot = st.builtInSlots.find(cls);
  if (slot != st.builtInSlots.end()) {
    *slot->second = nullptr;
    st.builtInSlots.erase(slot);
  }
  // Also needed by the last step: without it, erasing the list entry could destroy the class
  // before its extensions are dropped.
  OdRxClassPtr keep = *pos;  // the descriptor dies when the last holder lets go
  st.classes.erase(pos);
  OdRxClassAccess::dropExtensions(cls);
}

namespace {
std::vector<OdRxClass* (*)()>& builtInList() {
  // A function-local static exists from its first use, so BuiltInClass objects in other source
  // files can add to it during static initialisation in whatever order they run.
  static std::vector<OdRxClass* (*)()> list;
  return list;
}
bool g_allRegistered = false;
}  // namespace

qvrx::BuiltInClass::BuiltInClass(OdRxClass* (*descFn)()) { builtInList().push_back(descFn); }

void qvrx::registerAllBuiltIns() {
  if (g_allRegistered) return;
  // Set before the loop so that a lookup made while a class registers returns at once instead of
  // starting the loop again.
  g_allRegistered = true;
  for (auto fn : builtInList()) fn();
}

OdRxClass* odrxFindClass(const OdString& name) {
  qvrx::registerAllBuiltIns();
  qvrx::RuntimeState& st = qvrx::state();
  auto it = st.byName.find(name);
  if (it != st.byName.end()) return it->second;
  // DWG class sections name the SDK's classes with their original prefix
  // ("AcDbRasterImage", "AcAsSurfBody").
  if (name.left(2) == "Ac") {
    // Swaps the first two letters: "AcDbRasterImage" is looked up as "OdDbRasterImage". The exact
    // name was tried first, so a class registered under an "Ac" name is preferred.
    it = st.byName.find(OdString("Od") + name.mid(2));
    if (it != st.byName.end()) return it->second;
  }
  return nullptr;
}

OdRxClass* odrxFindClassByDxfName(const OdString& dxfName) {
  qvrx::registerAllBuiltIns();
  qvrx::RuntimeState& st = qvrx::state();
  OdString key = upperOf(dxfName);
  auto it = st.byDxfName.find(key);
  if (it != st.byDxfName.end()) return it->second;
  // Every kind of surface record is one surface class.
  static const char* const surfaces[] = {"PLANESURFACE", "EXTRUDEDSURFACE", "LOFTEDSURFACE",
                                         "REVOLVEDSURFACE", "SWEPTSURFACE", "NURBSURFACE"};
  for (const char* s : surfaces)
    if (key == s) {
      // Reached only when the specific record name has no class of its own.
      it = st.byDxfName.find(OdString("SURFACE"));
      return it == st.byDxfName.end() ? nullptr : it->second;
    }
  // Old drawings write 3-D lines as their own record.
  if (key == "3DLINE") {
    it = st.byDxfName.find(OdString("LINE"));
    return it == st.byDxfName.end() ? nullptr : it->second;
  }
  return nullptr;
}

std::vector<OdRxClass*> odrxRegisteredClasses() {
  qvrx::registerAllBuiltIns();
  // A copy in registration order, so the caller can loop over it while the registry changes. The
  // pointers are borrowed and do not keep a class alive.
  std::vector<OdRxClass*> out;
  for (auto& c : qvrx::state().classes) out.push_back(c.get());
  return out;
}

OdRxClass* qvrx::registerBuiltIn(OdRxClass** slot, const char* name, OdRxClass* (*parentDesc)(),
                                 OdPseudoConstructorType ctor, const char* dxfName, int dwgVersion, int maintVersion,
                                 int proxyFlags, const char* appName) {
  if (*slot) return *slot;
  // Registering the parent first puts it ahead of its children in the class list and gives
  // newOdRxClass a finished parent pointer.
  OdRxClass* parent = parentDesc ? parentDesc() : nullptr;
  if (*slot) return *slot;  // registered while the parent was
  RuntimeState& st = state();
  OdString className(name);
  auto existing = st.byName.find(className);
  if (existing != st.byName.end()) {  // an application class took the name: use it
    *slot = existing->second;
    return *slot;
  }
  OdRxClass* c = newOdRxClass(className, parent, ctor, dwgVersion, maintVersion, proxyFlags, OdString(dxfName),
                              OdString(appName));
  *slot = c;
  // Remembers where the pointer is cached, so the slot must live as long as the registration; the
  // desc() functions use a static for it.
  st.builtInSlots[c] = slot;
  return c;
}

void qvrx::clearRegistry() {
  // Lets the next lookup register the built-in classes again.
  g_allRegistered = false;
  RuntimeState& st = state();
  for (auto& [cls, slot] : st.builtInSlots) *slot = nullptr;
  st.builtInSlots.clear();
  // The maps only borrow, so they are emptied before the descriptors go. The classes themselves
  // are released from the back, newest first, so a built-in class goes before its parent.
  st.byName.clear();
  st.byDxfName.clear();
  // Extensions may hold objects whose release touches classes: drop them first.
  for (auto& c : st.classes) OdRxClassAccess::dropExtensions(c.get());
  while (!st.classes.empty()) st.classes.pop_back();
}
