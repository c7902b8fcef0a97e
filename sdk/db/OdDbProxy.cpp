/*
 * Registers both proxy classes with the runtime class system and explodes a proxy entity by
 * handing its stored graphics to the decoder.
 */
#include "sdk/db/OdDbProxy.h"

#include "sdk/db/OdDbProxyGraphics.h"

QV_RX_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, "ACAD_PROXY_ENTITY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, "ACAD_PROXY_OBJECT", kConcrete)

OdResult OdDbProxyEntity::explode(OdRxObjectPtrArray& entitySet) const {
  if (proxyGraphics().isEmpty()) return eNotApplicable;
  return oddbExplodeProxyGraphics(this, proxyGraphics(), entitySet);
}
