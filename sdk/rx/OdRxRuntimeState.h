// Internal: the state of the running SDK (class registry, services, modules).
#pragma once
#include <map>
#include <vector>

#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxDynamicLinker.h"
#include "sdk/rx/OdRxSystemServices.h"

namespace qvrx {

struct RuntimeState {
  std::vector<OdRxClassPtr> classes;  // registration order
  std::map<OdString, OdRxClass*> byName;
  std::map<OdString, OdRxClass*> byDxfName;  // upper-cased DXF names
  std::map<OdRxClass*, OdRxClass**> builtInSlots;
  OdRxDictionaryPtr services;
  std::map<OdString, OdRxModulePtr> loadedModules;  // by upper-cased base name
  OdRxSystemServices* systemServices = nullptr;
  int initCount = 0;
};

RuntimeState& state();
void clearRegistry();

}  // namespace qvrx
