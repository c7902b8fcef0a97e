// Proxies: objects and entities of classes the reader does not know, kept with
// their original class, their graphics and their data so they survive a save.
#pragma once
#include "sdk/db/OdDbEntity.h"

// What both proxy kinds keep.
class OdDbProxyData {
 public:
  OdString originalClassName() const { return m_className; }
  void setOriginalClassName(const OdString& n) { m_className = n; }
  OdString originalDxfName() const { return m_dxfName; }
  void setOriginalDxfName(const OdString& n) { m_dxfName = n; }
  OdString applicationDescription() const { return m_appName; }
  void setApplicationDescription(const OdString& s) { m_appName = s; }
  OdInt32 proxyClassId() const { return m_classId; }  // DXF group 91
  void setProxyClassId(OdInt32 id) { m_classId = id; }
  OdInt32 proxyFlags() const { return m_proxyFlags; }
  void setProxyFlags(OdInt32 f) { m_proxyFlags = f; }
  // The object's own data as its class wrote it, with its length in bits.
  const OdBinaryData& data() const { return m_data; }
  OdInt32 dataSizeInBits() const { return m_dataBits; }
  void setData(const OdBinaryData& d, OdInt32 bits) {
    m_data = d;
    m_dataBits = bits;
  }
  // Ids the data refers to, in order (DXF groups 330-369).
  const OdDbObjectIdArray& referencedIds() const { return m_ids; }
  void appendReferencedId(const OdDbObjectId& id) { m_ids.append(id); }
  // Release and maintenance release of the data's format (group 95 packs them).
  OdInt32 dataFormat() const { return m_format; }
  void setDataFormat(OdInt32 f) { m_format = f; }
  bool originalDataIsDxf() const { return m_dxfFormat; }
  void setOriginalDataIsDxf(bool on) { m_dxfFormat = on; }

 private:
  OdString m_className;
  OdString m_dxfName;
  OdString m_appName;
  OdInt32 m_classId = 499;
  OdInt32 m_proxyFlags = 0;
  OdBinaryData m_data;
  OdInt32 m_dataBits = 0;
  OdDbObjectIdArray m_ids;
  OdInt32 m_format = 0;
  bool m_dxfFormat = false;
};

class OdDbProxyEntity : public OdDbEntity, public OdDbProxyData {
  QV_RX_DECLARE_MEMBERS(OdDbProxyEntity);
  OdDbProxyEntity() = default;

  // The graphics the class drew itself (proxyGraphics() of OdDbEntity).
  OdInt32 graphicsMetafileType() const { return proxyGraphics().isEmpty() ? 0 : 2; }
  // The entities its graphics draw (OdDbProxyGraphics.h); eNotApplicable without graphics.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;
};
using OdDbProxyEntityPtr = OdSmartPtr<OdDbProxyEntity>;

class OdDbProxyObject : public OdDbObject, public OdDbProxyData {
  QV_RX_DECLARE_MEMBERS(OdDbProxyObject);
  OdDbProxyObject() = default;
};
using OdDbProxyObjectPtr = OdSmartPtr<OdDbProxyObject>;
