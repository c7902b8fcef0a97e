// OdDbHostAppServices: what a database asks of the application that holds it.
// The example services derive from this (and from OdRxSystemServices).
#pragma once
#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

class OdDbHostAppServices : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  bool getSAVEDWGCHECKSUM() const { return m_saveChecksum; }
  void setSAVEDWGCHECKSUM(bool on) { m_saveChecksum = on; }
  // Password for encrypted drawings; the default answers "no password" at once.
  virtual bool getPassword(const OdString& drawingName, bool isXref, OdString& password);
  // The program's name for the file header's "last saved by" note.
  virtual OdString program() { return OdString("Quorvan"); }
  // A note that work went on without something (objects a file written has
  // no form for); the default keeps none.
  virtual void warning(const OdString& /*message*/) {}

 private:
  bool m_saveChecksum = true;
};
