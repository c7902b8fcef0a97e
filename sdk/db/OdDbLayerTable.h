// Layers.
#pragma once
#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdDbTypes.h"

// A layer's state is kept in two places: frozen, frozen in new viewports and locked are bits of
// the base record's flags(), while off and plottable are members here. Code that copies or
// compares flags() alone misses those two.
class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbLayerTableRecord);
  OdDbLayerTableRecord() = default;

  OdCmColor color() const { return m_color; }
  void setColor(const OdCmColor& c) { m_color = c; }
  // Takes no account of m_off; the negative form for a layer that is off comes from
  // dxfColorValue().
  OdInt16 colorIndex() const { return m_color.colorIndex(); }
  void setColorIndex(OdInt16 index) { m_color.setColorIndex(index); }
  // The -1 tells a caller that the colour is not held as RGB, so the index should be read instead.
  OdInt32 trueColorValue() const { return m_color.isByColor() ? static_cast<OdInt32>(m_color.rgb()) : -1; }
  void setTrueColorValue(OdInt32 rgb);
  // DXF group 62 form: the index, negative when the layer is off.
  OdInt16 dxfColorValue() const;
  void setDxfColorValue(OdInt16 value);

  bool isOff() const { return m_off; }
  void setIsOff(bool off) { m_off = off; }
  // The flag bits are independent: a value of 5 means frozen (1) and locked (4), but not frozen in
  // new viewports (2).
  bool isFrozen() const { return (flags() & 1) != 0; }
  void setIsFrozen(bool on) { setFlagBit(1, on); }
  bool isFrozenInNewViewports() const { return (flags() & 2) != 0; }
  void setVPDFLT(bool on) { setFlagBit(2, on); }
  bool isLocked() const { return (flags() & 4) != 0; }
  void setIsLocked(bool on) { setFlagBit(4, on); }
  bool isPlottable() const { return m_plottable; }
  void setIsPlottable(bool on) { m_plottable = on; }

  OdDbObjectId linetypeObjectId() const { return m_linetypeId; }
  // The id is stored as given, with no check here that it names a linetype; the plot style and
  // material setters below do the same.
  void setLinetypeObjectId(const OdDbObjectId& id) { m_linetypeId = id; }
  OdDb::LineWeight lineWeight() const { return m_lineWeight; }
  void setLineWeight(OdDb::LineWeight w) { m_lineWeight = w; }
  OdDbObjectId plotStyleNameId() const { return m_plotStyleId; }
  void setPlotStyleName(const OdDbObjectId& id) { m_plotStyleId = id; }
  OdDbObjectId materialId() const { return m_materialId; }
  void setMaterialId(const OdDbObjectId& id) { m_materialId = id; }
  OdString description() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }

 private:
  OdCmColor m_color = OdCmColor(OdCmEntityColor::kByACI);  // white (7) by default
  bool m_off = false;
  bool m_plottable = true;
  OdDbObjectId m_linetypeId;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLwDefault;
  OdDbObjectId m_plotStyleId;
  OdDbObjectId m_materialId;
  OdString m_description;
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;

class OdDbLayerTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbLayerTable);
  OdDbLayerTable() = default;
  // Overrides the base table's virtual, so code holding only an OdDbSymbolTable can learn which
  // record class belongs to it.
  OdRxClass* recordClass() const override { return OdDbLayerTableRecord::desc(); }
};
using OdDbLayerTablePtr = OdSmartPtr<OdDbLayerTable>;
