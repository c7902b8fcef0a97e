// OdRxClass: the run-time descriptor of a class, and the class registry.
//
// Descriptors are registered while the SDK runs (odInitialize .. odUninitialize).
// The SDK's own classes register themselves on first use of their desc(); classes
// of the application register through newOdRxClass and leave through
// deleteOdRxClass. A stop deletes every descriptor and with it every protocol
// extension, so nothing registered survives odUninitialize.
#pragma once
#include <map>
#include <vector>

#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

using OdPseudoConstructorType = OdRxObjectPtr (*)();

class OdRxClass : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  const OdString& name() const { return m_name; }
  OdRxClass* myParent() const { return m_parent; }
  OdRxClass* parent() const { return m_parent; }
  OdPseudoConstructorType constructor() const { return m_ctor; }
  // A new object of the class; throws OdError(eNotApplicable) for a class
  // without a pseudo-constructor.
  OdRxObjectPtr create() const;
  int getDwgVersion() const { return m_dwgVersion; }
  int getMaintenanceVersion() const { return m_maintVersion; }
  int proxyFlags() const { return m_proxyFlags; }
  const OdString& dxfName() const { return m_dxfName; }
  const OdString& appName() const { return m_appName; }

  // True when this is cls or one of cls's descendants.
  bool isDerivedFrom(const OdRxClass* cls) const;

  // Protocol extensions. addX attaches ext for protocolClass and answers the
  // extension it replaced (null if none); delX removes it and answers it (null
  // when there was none: removing a missing extension does nothing); getX
  // answers this class's own extension only; findX searches this class and then
  // its ancestors, nearest first.
  OdRxObjectPtr addX(OdRxClass* protocolClass, OdRxObject* ext);
  OdRxObjectPtr delX(OdRxClass* protocolClass);
  OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
  OdRxObjectPtr findX(const OdRxClass* protocolClass) const;

  // One pointer of data that other parts of the SDK keep with the class (the
  // database keeps the class's field description here).
  const void* userData() const { return m_userData; }
  void setUserData(const void* data) { m_userData = data; }

  ~OdRxClass() override;

 private:
  friend OdRxClass* newOdRxClass(const OdString&, OdRxClass*, OdPseudoConstructorType, int, int, int,
                                 const OdString&, const OdString&);
  friend struct OdRxClassAccess;
  OdRxClass() = default;

  OdString m_name;
  OdRxClass* m_parent = nullptr;
  OdPseudoConstructorType m_ctor = nullptr;
  int m_dwgVersion = 0;
  int m_maintVersion = 0;
  int m_proxyFlags = 0;
  OdString m_dxfName;
  OdString m_appName;
  std::map<const OdRxClass*, OdRxObjectPtr> m_extensions;
  const void* m_userData = nullptr;
};
using OdRxClassPtr = OdSmartPtr<OdRxClass>;

// Registers a class. Throws OdError(eClassAlreadyRegistered = 144) when a class
// of that name is registered already; nothing is registered then.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType ctor = nullptr,
                        int dwgVersion = 0, int maintVersion = 0, int proxyFlags = 0,
                        const OdString& dxfName = OdString::kEmpty, const OdString& appName = OdString::kEmpty);
// Unregisters and deletes a class. Throws OdError(eClassNotRegistered = 117) when
// cls is null or not registered. Classes derived from it lose their parent link.
void deleteOdRxClass(OdRxClass* cls);

// Registry look-ups; null when absent. odrxFindClass takes the C++ class name
// ("OdDbLine"); the names that DWG class sections use ("AcDbRasterImage") find
// the SDK's own class too. odrxFindClassByDxfName is case-insensitive ("LINE").
OdRxClass* odrxFindClass(const OdString& name);
OdRxClass* odrxFindClassByDxfName(const OdString& dxfName);
// Every registered class, in registration order.
std::vector<OdRxClass*> odrxRegisteredClasses();

// ---------------------------------------------------------------------------
// Declaring classes of the SDK's kind.
//
// In the class body:   QV_RX_DECLARE_MEMBERS(OdDbLine);
// In one .cpp file:    QV_RX_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "LINE", kConcrete);
// The descriptor is registered when desc() is first called while the SDK runs
// (its parent first) and is deleted by odUninitialize.
// ---------------------------------------------------------------------------
namespace qvrx {
// Every class declared with the macros below is listed at load time, so that
// a start of the SDK (and the registry look-ups) can register them all.
struct BuiltInClass {
  explicit BuiltInClass(OdRxClass* (*descFn)());
};
// Registers every listed class that is not registered yet.
void registerAllBuiltIns();
// Registers the descriptor in *slot now unless it is there; returns it.
OdRxClass* registerBuiltIn(OdRxClass** slot, const char* name, OdRxClass* (*parentDesc)(),
                           OdPseudoConstructorType ctor, const char* dxfName, int dwgVersion, int maintVersion,
                           int proxyFlags, const char* appName);
}  // namespace qvrx

#define QV_RX_DECLARE_MEMBERS(ClassName)                                  \
 public:                                                                  \
  static OdRxClass* desc();                                               \
  OdRxClass* isA() const override;                                        \
  static OdSmartPtr<ClassName> cast(const OdRxObject* p);                 \
  static OdSmartPtr<ClassName> createObject();                            \
  static OdRxObjectPtr pseudoConstructor();                               \
  OdRxObjectPtr clone() const override;                                   \
                                                                          \
 private:                                                                 \
  static OdRxClass* s_desc;                                               \
                                                                          \
 public:

// Flags for QV_RX_DEFINE_MEMBERS: kConcrete classes get a pseudo-constructor.
namespace qvrx {
enum Kind { kAbstract = 0, kConcrete = 1 };
template <class T, Kind K>
OdSmartPtr<T> makeObject() {
  if constexpr (K == kConcrete) {
    return OdSmartPtr<T>(new T);
  } else {
    throw OdError(eNotApplicable);
  }
}
// Copies through the class's copy constructor; null for abstract classes.
template <class T, Kind K>
OdRxObjectPtr makeClone(const T* self) {
  if constexpr (K == kConcrete) {
    return OdRxObjectPtr(new T(*self));
  } else {
    return OdRxObjectPtr();
  }
}
}  // namespace qvrx

#define QV_RX_DEFINE_MEMBERS_FULL(ClassName, ParentName, dxfName, kind, dwgVer, maintVer, proxyFl, appName) \
  OdRxClass* ClassName::s_desc = nullptr;                                                                   \
  static qvrx::BuiltInClass s_builtIn_##ClassName(&ClassName::desc);                                        \
  OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(createObject()); }                   \
  OdSmartPtr<ClassName> ClassName::createObject() { return qvrx::makeObject<ClassName, qvrx::kind>(); }     \
  OdRxClass* ClassName::desc() {                                                                            \
    if (s_desc) return s_desc;                                                                              \
    return qvrx::registerBuiltIn(&s_desc, #ClassName, &ParentName::desc,                                    \
                                 qvrx::kind == qvrx::kConcrete ? &ClassName::pseudoConstructor : nullptr,   \
                                 dxfName, dwgVer, maintVer, proxyFl, appName);                              \
  }                                                                                                         \
  OdRxClass* ClassName::isA() const { return desc(); }                                                      \
  OdRxObjectPtr ClassName::clone() const { return qvrx::makeClone<ClassName, qvrx::kind>(this); }          \
  OdSmartPtr<ClassName> ClassName::cast(const OdRxObject* p) {                                              \
    if (!p) return OdSmartPtr<ClassName>();                                                                 \
    OdRxObjectPtr answer = p->queryX(desc());                                                               \
    return OdSmartPtr<ClassName>(static_cast<ClassName*>(answer.detach()), kOdRxObjAttach);                \
  }

#define QV_RX_DEFINE_MEMBERS(ClassName, ParentName, dxfName, kind) \
  QV_RX_DEFINE_MEMBERS_FULL(ClassName, ParentName, dxfName, kind, 0, 0, 0, "")
