#pragma once

#include "sdk/db/OdDbBlockReference.h"

// The block references of Inventor drawings ("AcIdBlockReference"): a block reference
// that also names the paper-space viewport through which its block is seen. Registered
// for the time of an import run only.
class OdIdBlockReference : public OdDbBlockReference {
 public:
  OdIdBlockReference();
  ~OdIdBlockReference() override;

  // The registered descriptor; null while the class is not registered.
  static OdRxClass* desc();
  static OdRxObjectPtr pseudoConstructor();
  // OdError 144 when already registered.
  static void rxInit();
  // OdError 117 when not registered.
  static void rxUninit();

  OdRxClass* isA() const override;
  OdRxObjectPtr queryX(const OdRxClass* protocolClass) const override;

  // DWG: the block reference's fields, then the viewport id.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // DXF: the block reference's fields only.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The paper-space viewport that shows the referenced block; null in a new object.
  // Read and written in DWG after the block reference's own fields; not part of DXF.
  OdDbObjectId viewportId;
};
