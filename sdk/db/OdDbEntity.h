// OdDbEntity: an object with a place in a drawing: it belongs to a block, sits
// on a layer, and has colour, linetype, linetype scale, lineweight and
// visibility.
#pragma once
#include <memory>

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/rx/OdCopiedPtr.h"
#include "sdk/ge/OdGeExtents3d.h"
#include "sdk/ge/OdGeMatrix3d.h"

class OdDbBlockTableRecord;
using OdRxObjectPtrArray = OdArray<OdRxObjectPtr>;

class OdDbEntity : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbEntity);

  // The block record that owns the entity.
  OdDbObjectId blockId() const { return ownerId(); }

  // Layer. setLayer by name throws OdError(eKeyNotFound) when the entity's
  // database has no such layer, and OdError(eNoDatabase) without a database.
  OdDbObjectId layerId() const { return m_layerId; }
  OdString layer() const;
  void setLayer(const OdDbObjectId& id, bool doSubents = true) { m_layerId = id; (void)doSubents; }
  void setLayer(const OdString& name, bool doSubents = true);

  OdCmColor color() const { return m_color; }
  void setColor(const OdCmColor& c, bool doSubents = true) { m_color = c; (void)doSubents; }
  OdInt16 colorIndex() const { return m_color.colorIndex(); }
  void setColorIndex(OdInt16 index, bool doSubents = true) { m_color.setColorIndex(index); (void)doSubents; }
  // DXF group 420 form: 0x00RRGGBB, or -1 when not a true colour.
  OdInt32 trueColorValue() const { return m_color.isByColor() ? static_cast<OdInt32>(m_color.rgb()) : -1; }
  void setTrueColorValue(OdInt32 rgb);

  // Linetype; setLinetype by name knows "BYLAYER" and "BYBLOCK" in any case and
  // throws like setLayer when the name is not in the linetype table.
  OdDbObjectId linetypeId() const { return m_linetypeId; }
  OdString linetype() const;
  void setLinetype(const OdDbObjectId& id, bool doSubents = true) { m_linetypeId = id; (void)doSubents; }
  void setLinetype(const OdString& name, bool doSubents = true);
  double linetypeScale() const { return m_linetypeScale; }
  void setLinetypeScale(double s, bool doSubents = true) { m_linetypeScale = s; (void)doSubents; }

  OdDb::LineWeight lineWeight() const { return static_cast<OdDb::LineWeight>(m_lineWeight); }
  void setLineWeight(OdDb::LineWeight w, bool doSubents = true) {
    m_lineWeight = static_cast<OdInt16>(w);
    (void)doSubents;
  }
  void setLineWeight(int w, bool doSubents = true) { setLineWeight(static_cast<OdDb::LineWeight>(w), doSubents); }

  OdDb::Visibility visibility() const { return static_cast<OdDb::Visibility>(m_visibility); }
  void setVisibility(OdDb::Visibility v, bool doSubents = true) {
    m_visibility = static_cast<OdInt16>(v);
    (void)doSubents;
  }
  void setVisibility(int v, bool doSubents = true) {
    setVisibility(v ? OdDb::kInvisible : OdDb::kVisible, doSubents);
  }

  OdString plotStyleName() const { return m_rare ? m_rare->plotStyleName : OdString(); }
  void setPlotStyleName(const OdString& name) {
    if (m_rare || !name.isEmpty()) m_rare.make().plotStyleName = name;
  }
  OdDbObjectId materialId() const { return m_rare ? m_rare->materialId : OdDbObjectId(); }
  void setMaterial(const OdDbObjectId& id) {
    if (m_rare || !id.isNull()) m_rare.make().materialId = id;
  }
  // Paper-space flag of DXF group 67 (informative: the owner decides).
  bool isInPaperSpace() const { return m_paperSpaceFlag; }
  void setInPaperSpaceFlag(bool on) { m_paperSpaceFlag = on; }
  // Proxy graphics (DXF 92/310), kept as read.
  const OdBinaryData& proxyGraphics() const {
    static const OdBinaryData kNone;
    return m_rare ? m_rare->proxyGraphics : kNone;
  }
  void setProxyGraphics(const OdBinaryData& data) {
    if (m_rare || !data.isEmpty()) m_rare.make().proxyGraphics = data;
  }

  // Layer, colour, linetype, linetype scale and lineweight from the database's
  // current values (CLAYER, CECOLOR, CELTYPE, CELTSCALE, CELWEIGHT); layer "0"
  // and by-layer values when the database has none.
  void setDatabaseDefaults(OdDbDatabase* db = nullptr, bool doSubents = false);
  // Copies layer, colour, linetype, linetype scale, lineweight, visibility,
  // material and plot style from another entity.
  void setPropertiesFrom(const OdDbEntity* other);

  // Extents in world coordinates; eInvalidExtents when the class cannot tell.
  virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
  virtual OdResult transformBy(const OdGeMatrix3d& xform);
  // Breaks the entity into simpler entities kept in memory (not in a database).
  virtual OdResult explode(OdRxObjectPtrArray& entitySet) const;
  // Breaks the entity into simpler entities appended to a block record; their
  // ids are added to ids when it is given.
  virtual OdResult explodeGeometryToBlock(OdDbBlockTableRecord* owner, OdDbObjectIdArray* ids = nullptr) const;

 protected:
  OdDbEntity() = default;

 private:
  // The small fields first: they fill the room the object part leaves after its last flag.
  // Lineweights (-3 to 211) and visibilities are 16-bit in every file format.
  bool m_paperSpaceFlag = false;
  OdInt16 m_visibility = OdDb::kVisible;
  OdInt16 m_lineWeight = OdDb::kLnWtByLayer;
  OdDbObjectId m_layerId;
  OdDbObjectId m_linetypeId;
  OdCmColor m_color;
  double m_linetypeScale = 1.0;
  // Rare on entities, so kept apart: one pointer in every entity instead of the fields.
  struct Rare {
    OdDbObjectId materialId;
    OdString plotStyleName;
    OdBinaryData proxyGraphics;
  };
  OdCopiedPtr<Rare> m_rare;
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

// OdDbCurve: entities with a parameterised path.
class OdDbSpline;
using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;

class OdDbCurve : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbCurve);

  virtual bool isClosed() const { return false; }
  virtual bool isPeriodic() const { return false; }
  virtual OdResult getStartParam(double& param) const;
  virtual OdResult getEndParam(double& param) const;
  virtual OdResult getStartPoint(OdGePoint3d& point) const;
  virtual OdResult getEndPoint(OdGePoint3d& point) const;
  virtual OdResult getPointAtParam(double param, OdGePoint3d& point) const;
  virtual OdResult getArea(double& area) const;
  // The curve as a spline; eNotApplicable when it has no exact spline form.
  virtual OdResult getSpline(OdDbSplinePtr* spline) const;

 protected:
  OdDbCurve() = default;
};
using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
