// OdRxDictionary: objects by name, and the SDK's service dictionary.
#pragma once
#include <map>

#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

class OdRxDictionary : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdSmartPtr<OdRxDictionary> createObject();

  // Stores obj under key and answers what was stored there before (or null).
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* obj);
  OdRxObjectPtr getAt(const OdString& key) const;
  // Removes the entry and answers it; null when there was none.
  OdRxObjectPtr remove(const OdString& key);
  bool has(const OdString& key) const;
  unsigned int numEntries() const { return static_cast<unsigned int>(m_items.size()); }
  void clear() { m_items.clear(); }

 private:
  std::map<OdString, OdRxObjectPtr> m_items;
};
using OdRxDictionaryPtr = OdSmartPtr<OdRxDictionary>;

// The service dictionary of the running SDK; emptied by odUninitialize.
OdRxDictionaryPtr odrxServiceDictionary();
