// Loadable modules. The stand-in's modules are built in: loadModule finds them by
// name and starts them once; an unknown name gives null (and never throws).
#pragma once
#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

class OdRxModule : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  virtual OdString moduleName() const = 0;
  virtual void initApp() {}
  virtual void uninitApp() {}
};
using OdRxModulePtr = OdSmartPtr<OdRxModule>;
using OdRxModuleFactory = OdRxModulePtr (*)(const OdString& name);

class OdRxDynamicLinker : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  // The module of that name (file extensions and folders are ignored), loaded
  // and started on first request; null when there is none. silent is accepted
  // for the interface; unknown modules never throw.
  OdRxModulePtr loadModule(const OdString& moduleName, bool silent = true);
  // Stops and forgets a loaded module; false when it was not loaded.
  bool unloadModule(const OdString& moduleName);
  OdRxModulePtr getModule(const OdString& moduleName) const;
};
using OdRxDynamicLinkerPtr = OdSmartPtr<OdRxDynamicLinker>;

OdRxDynamicLinkerPtr odrxDynamicLinker();

// Makes a built-in module known under a name (before or while the SDK runs).
// The SDK itself provides "RecomputeDimBlock" and "ExFieldEvaluator".
void odrxRegisterBuiltInModule(const OdString& name, OdRxModuleFactory factory);
