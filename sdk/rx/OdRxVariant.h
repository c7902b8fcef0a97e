// OdRxVariant: a reference-counted value of one of a few kinds, as option dictionaries
// (the DWF importer's properties) hold them.
#pragma once
#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"
#include "sdk/rx/OdTypes.h"

class OdRxVariant : public OdRxObject {
 public:
  enum Type { kVoid, kString, kBool, kInt32 };

  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdSmartPtr<OdRxVariant> createObject();

  Type type() const { return m_type; }
  void setString(const OdString& s) {
    m_type = kString;
    m_string = s;
  }
  void setBool(bool b) {
    m_type = kBool;
    m_int = b ? 1 : 0;
  }
  void setInt32(OdInt32 v) {
    m_type = kInt32;
    m_int = v;
  }
  // Values of another kind read as empty, false and 0.
  OdString getString() const { return m_type == kString ? m_string : OdString(); }
  bool getBool() const { return m_type == kBool && m_int != 0; }
  OdInt32 getInt32() const { return m_type == kInt32 ? m_int : 0; }

 private:
  Type m_type = kVoid;
  OdString m_string;
  OdInt32 m_int = 0;
};
using OdRxVariantPtr = OdSmartPtr<OdRxVariant>;
