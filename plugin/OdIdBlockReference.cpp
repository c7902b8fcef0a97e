#include "plugin/OdIdBlockReference.h"

#include "sdk/db/OdDbFiler.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxClass.h"

namespace {

OdRxClass* g_idBlockReferenceClass = nullptr;

const char kAppName[] =
    "AcIdViewObj|Product: Inventor Drawing Enabler|Company: Autodesk|Website: "
    "www.autodesk.com";

}  // namespace

OdIdBlockReference::OdIdBlockReference() = default;
OdIdBlockReference::~OdIdBlockReference() = default;

OdRxClass* OdIdBlockReference::desc() { return g_idBlockReferenceClass; }

OdRxObjectPtr OdIdBlockReference::pseudoConstructor() {
  return OdRxObjectPtr(new OdIdBlockReference);
}

void OdIdBlockReference::rxInit() {
  if (g_idBlockReferenceClass) throw OdError(eClassAlreadyRegistered);
  g_idBlockReferenceClass = ::newOdRxClass(
      OdString("AcIdBlockReference"), OdDbBlockReference::desc(),
      &OdIdBlockReference::pseudoConstructor, 27, 1, 1, OdString("ACIDBLOCKREFERENCE"),
      OdString(kAppName));
}

void OdIdBlockReference::rxUninit() {
  if (!g_idBlockReferenceClass) throw OdError(eClassNotRegistered);
  OdRxClass* cls = g_idBlockReferenceClass;
  g_idBlockReferenceClass = nullptr;
  ::deleteOdRxClass(cls);
}

OdRxClass* OdIdBlockReference::isA() const { return g_idBlockReferenceClass; }

// Its own class gives itself; a protocol extension registered on its own class comes
// next; otherwise the block reference's lookup, so that the block reference's handler
// serves it.
OdRxObjectPtr OdIdBlockReference::queryX(const OdRxClass* protocolClass) const {
  if (protocolClass && protocolClass == g_idBlockReferenceClass) return OdRxObjectPtr(this);
  if (g_idBlockReferenceClass && protocolClass) {
    OdRxObjectPtr extension = g_idBlockReferenceClass->getX(protocolClass);
    if (!extension.isNull()) return extension;
  }
  return OdDbBlockReference::queryX(protocolClass);
}

// The fields of this class on file are those of a block reference (its own class has no
// description of its own), followed by the viewport id in DWG.
OdResult OdIdBlockReference::dwgInFields(OdDbDwgFiler* filer) {
  if (!filer) return eInvalidInput;
  const OdResult base = filer->readDescribedFields(this, OdDbBlockReference::desc());
  // A failed read of the block reference stops here and says so.
  if (base != eOk) return base;
  viewportId = filer->rdSoftPointerId();
  return eOk;
}

void OdIdBlockReference::dwgOutFields(OdDbDwgFiler* filer) const {
  if (!filer) return;
  filer->writeDescribedFields(this, OdDbBlockReference::desc());
  filer->wrSoftPointerId(viewportId);
}

OdResult OdIdBlockReference::dxfInFields(OdDbDxfFiler* filer) {
  if (!filer) return eInvalidInput;
  return filer->readDescribedFields(this, OdDbBlockReference::desc());
}

void OdIdBlockReference::dxfOutFields(OdDbDxfFiler* filer) const {
  if (filer) filer->writeDescribedFields(this, OdDbBlockReference::desc());
}
