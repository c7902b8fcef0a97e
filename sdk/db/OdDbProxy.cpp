#include "sdk/db/OdDbProxy.h"

QV_RX_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity, "ACAD_PROXY_ENTITY", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject, "ACAD_PROXY_OBJECT", kConcrete)
