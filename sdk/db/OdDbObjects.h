// Non-graphical objects other than tables, dictionaries and layouts: xrecords,
// groups, placeholders, variables, multiline styles, image definitions, and the
// generic object that keeps any other class as read.
#pragma once
#include <string>
#include <vector>

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbObject.h"

class OdDbXrecord : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbXrecord);
  OdDbXrecord() = default;

  // The data chain (any group codes but 5 and 105), null when empty.
  OdResBufPtr rbChain() const { return m_data; }
  void setFromRbChain(const OdResBuf* chain) { m_data = OdResBufPtr(chain); }
  OdInt16 mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdInt16 s) { m_mergeStyle = s; }

 private:
  OdResBufPtr m_data;
  OdInt16 m_mergeStyle = 1;
};
using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;

class OdDbGroup : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbGroup);
  OdDbGroup() = default;

  OdString description() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }
  bool isAnonymous() const { return m_anonymous; }
  void setAnonymous(bool on) { m_anonymous = on; }
  bool isSelectable() const { return m_selectable; }
  void setSelectable(bool on) { m_selectable = on; }
  const OdDbObjectIdArray& allEntityIds() const { return m_entities; }
  unsigned int numEntities() const { return m_entities.size(); }
  void append(const OdDbObjectId& id) { m_entities.append(id); }
  void clear() { m_entities.clear(); }

 private:
  OdString m_description;
  bool m_anonymous = false;
  bool m_selectable = true;
  OdDbObjectIdArray m_entities;
};
using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;

class OdDbPlaceHolder : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbPlaceHolder);
  OdDbPlaceHolder() = default;
};

// A named system variable kept in the ACDBVARIABLEDICTIONARY.
class OdDbDictionaryVar : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbDictionaryVar);
  OdDbDictionaryVar() = default;

  OdString value() const { return m_value; }
  void setValue(const OdString& v) { m_value = v; }
  OdInt16 schema() const { return m_schema; }
  void setSchema(OdInt16 s) { m_schema = s; }

 private:
  OdString m_value;
  OdInt16 m_schema = 0;
};

class OdDbMlineStyle : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbMlineStyle);
  OdDbMlineStyle() = default;

  OdString name() const { return m_name; }
  void setName(const OdString& n) { m_name = n; }
  OdString description() const { return m_description; }
  void setDescription(const OdString& d) { m_description = d; }
  OdInt16 flags() const { return m_flags; }
  void setFlags(OdInt16 f) { m_flags = f; }
  OdCmColor fillColor() const { return m_fill; }
  void setFillColor(const OdCmColor& c) { m_fill = c; }
  OdInt16 fillColorIndex() const { return m_fill.colorIndex(); }
  void setFillColorIndex(OdInt16 i) { m_fill.setColorIndex(i); }
  double startAngle() const { return m_startAngle; }
  void setStartAngle(double a) { m_startAngle = a; }
  double endAngle() const { return m_endAngle; }
  void setEndAngle(double a) { m_endAngle = a; }

  struct Element {
    double offset = 0.0;
    OdCmColor color;
    OdDbObjectId linetypeId;
    OdString linetypeName;  // as DXF names it, until resolved
  };
  int numElements() const { return static_cast<int>(m_elements.size()); }
  const Element* elementAt(int i) const {
    return i >= 0 && i < numElements() ? &m_elements[static_cast<std::size_t>(i)] : nullptr;
  }
  void addElement(const Element& e) { m_elements.push_back(e); }

 private:
  OdString m_name;
  OdString m_description;
  OdInt16 m_flags = 0;
  OdCmColor m_fill{OdCmEntityColor::kByLayer};
  double m_startAngle = 1.5707963267948966;
  double m_endAngle = 1.5707963267948966;
  std::vector<Element> m_elements;
};
using OdDbMlineStylePtr = OdSmartPtr<OdDbMlineStyle>;

class OdDbRasterImageDef : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbRasterImageDef);
  OdDbRasterImageDef() = default;

  OdString sourceFileName() const { return m_fileName; }
  void setSourceFileName(const OdString& f) { m_fileName = f; }
  OdGePoint2d size() const { return m_size; }  // pixels
  void setSize(const OdGePoint2d& s) { m_size = s; }
  OdGePoint2d pixelSize() const { return m_pixelSize; }  // drawing units per pixel
  void setPixelSize(const OdGePoint2d& s) { m_pixelSize = s; }
  bool isLoaded() const { return m_loaded; }
  void setLoaded(bool on) { m_loaded = on; }
  OdInt16 resolutionUnits() const { return m_resUnits; }
  void setResolutionUnits(OdInt16 u) { m_resUnits = u; }

 private:
  OdString m_fileName;
  OdGePoint2d m_size;
  OdGePoint2d m_pixelSize{1.0, 1.0};
  bool m_loaded = true;
  OdInt16 m_resUnits = 0;
};
using OdDbRasterImageDefPtr = OdSmartPtr<OdDbRasterImageDef>;

// A value an object's DWG record holds that no DXF group carries, under the name
// the record's DWG form gives it. `form` says to the DWG reader and writer how
// the value was stored; `extra` is what that form adds to the value (a bit
// count, the coordinates a point has).
struct OdDbDwgOnlyValue {
  std::string name;
  int form = 0;
  OdInt64 extra = 0;
  OdDbFieldValue value;
};
using OdDbDwgOnlyValues = std::vector<OdDbDwgOnlyValue>;

// Any other object, kept as read: its DXF name and its groups in file order
// (unhandledDxfGroups()); DWG readers keep the class name and raw data, and the
// values its record holds beyond its groups (dwgOnlyValues(), which no DXF file
// has and DXF writers leave alone).
class OdDbGenericObject : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbGenericObject);
  OdDbGenericObject() = default;

  OdString dxfName() const override { return m_dxfName; }
  void setDxfName(const OdString& n) { m_dxfName = n; }
  OdString originalClassName() const { return m_className; }
  void setOriginalClassName(const OdString& n) { m_className = n; }
  const OdBinaryData& rawData() const { return m_raw; }
  void setRawData(const OdBinaryData& d) { m_raw = d; }
  const OdDbDwgOnlyValues& dwgOnlyValues() const { return m_dwgOnly; }
  void setDwgOnlyValues(OdDbDwgOnlyValues values) { m_dwgOnly = std::move(values); }

 private:
  OdString m_dxfName;
  OdString m_className;
  OdBinaryData m_raw;
  OdDbDwgOnlyValues m_dwgOnly;
};
using OdDbGenericObjectPtr = OdSmartPtr<OdDbGenericObject>;
