// Entities the import does not convert: kept with their common properties and
// the data that writers need (multilines, images, wipeouts, OLE frames, lights,
// underlays), plus the generic entity for any other record.
#pragma once
#include "sdk/db/OdDbEntity.h"

// A multiline kept as its stored values; nothing here computes offsets or joins. The vertices,
// directions and miters are three parallel arrays filled by separate calls, so whoever fills them
// must keep them in step.
class OdDbMline : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbMline);
  OdDbMline() = default;

  OdDbObjectId style() const { return m_style; }
  void setStyle(const OdDbObjectId& id) { m_style = id; }
  // Held beside the style id and independent of it: setting one does not update the other.
  OdString styleName() const { return m_styleName; }
  void setStyleName(const OdString& n) { m_styleName = n; }
  double scale() const { return m_scale; }
  void setScale(double s) { m_scale = s; }
  OdInt16 justification() const { return m_justification; }
  void setJustification(OdInt16 j) { m_justification = j; }
  OdInt16 flags() const { return m_flags; }
  void setFlags(OdInt16 f) { m_flags = f; }
  // A stored count, not derived from elementParameters(), so a change to either must be matched by
  // hand in the other.
  OdInt16 numElements() const { return m_elements; }
  void setNumElements(OdInt16 n) { m_elements = n; }
  OdGePoint3d startPoint() const { return m_start; }
  void setStartPoint(const OdGePoint3d& p) { m_start = p; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  int numVertices() const { return static_cast<int>(m_vertices.size()); }
  // The index must be from 0 to numVertices() - 1. A negative one turns into a huge unsigned
  // value, -1 into 4294967295, instead of counting from the end.
  OdGePoint3d vertexAt(int i) const { return m_vertices[static_cast<unsigned>(i)]; }
  void appendVertex(const OdGePoint3d& p) { m_vertices.append(p); }
  // Per vertex: segment direction and miter direction (groups 12 and 13).
  OdGeVector3d axisAt(int i) const { return m_directions[static_cast<unsigned>(i)]; }
  OdGeVector3d miterAt(int i) const { return m_miters[static_cast<unsigned>(i)]; }
  // Adds one entry to both arrays, so axisAt(i) and miterAt(i) belong to the same vertex. Call it
  // once for each appendVertex, in the same order, or index i will mean different vertices in
  // different arrays.
  void appendSegmentData(const OdGeVector3d& direction, const OdGeVector3d& miter) {
    m_directions.append(direction);
    m_miters.append(miter);
  }
  // Element parameters of groups 74/41 and 75/42, per vertex in file order.
  OdGeDoubleArray& elementParameters() { return m_params; }
  // Read-only view; the overload for a non-const multiline hands out the member itself, so changes
  // made through it go straight into the entity.
  const OdGeDoubleArray& elementParameters() const { return m_params; }

 private:
  OdDbObjectId m_style;
  OdString m_styleName;
  double m_scale = 1.0;
  OdInt16 m_justification = 0;
  OdInt16 m_flags = 0;
  OdInt16 m_elements = 0;
  OdGePoint3d m_start;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGePoint3dArray m_vertices;
  OdGeVector3dArray m_directions;
  OdGeVector3dArray m_miters;
  OdGeDoubleArray m_params;
};
using OdDbMlinePtr = OdSmartPtr<OdDbMline>;

// An image placed by its origin and two per-pixel vectors, so its full width is the length of
// uVector() times imageSize().x: a vector 0.5 long and 800 pixels give 400 drawing units. Changing
// the pixel size without rescaling the vectors therefore resizes the image in the drawing.
class OdDbRasterImage : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbRasterImage);
  OdDbRasterImage() = default;

  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  // One pixel's extent along the image's u and v directions.
  OdGeVector3d uVector() const { return m_u; }
  void setUVector(const OdGeVector3d& v) { m_u = v; }
  OdGeVector3d vVector() const { return m_v; }
  void setVVector(const OdGeVector3d& v) { m_v = v; }
  OdGePoint2d imageSize() const { return m_size; }
  void setImageSize(const OdGePoint2d& s) { m_size = s; }
  // Refers to the definition by id only. The image keeps its own size and vectors, so a change in
  // the definition does not reach them.
  OdDbObjectId imageDefId() const { return m_def; }
  void setImageDefId(const OdDbObjectId& id) { m_def = id; }
  OdDbObjectId reactorId() const { return m_reactor; }
  void setReactorId(const OdDbObjectId& id) { m_reactor = id; }
  OdInt16 displayOptions() const { return m_display; }
  void setDisplayOptions(OdInt16 d) { m_display = d; }
  // Separate from the boundary: a stored clip boundary does not turn clipping on, and clearing the
  // boundary does not turn it off.
  bool isClipped() const { return m_clipped; }
  void setClipped(bool on) { m_clipped = on; }
  OdInt8 brightness() const { return m_brightness; }
  void setBrightness(OdInt8 b) { m_brightness = b; }
  OdInt8 contrast() const { return m_contrast; }
  void setContrast(OdInt8 c) { m_contrast = c; }
  OdInt8 fade() const { return m_fade; }
  void setFade(OdInt8 f) { m_fade = f; }
  OdInt16 clipBoundaryType() const { return m_clipType; }
  void setClipBoundaryType(OdInt16 t) { m_clipType = t; }
  const OdGePoint2dArray& clipBoundary() const { return m_clip; }
  // Adds to the end and leaves both the clip flag and the boundary type alone. Call
  // clearClipBoundary() first when replacing a boundary, or the new vertices follow the old ones.
  void appendClipVertex(const OdGePoint2d& p) { m_clip.append(p); }
  void clearClipBoundary() { m_clip.clear(); }
  OdInt32 classVersion() const { return m_classVersion; }
  void setClassVersion(OdInt32 v) { m_classVersion = v; }

 private:
  OdGePoint3d m_origin;
  OdGeVector3d m_u = OdGeVector3d::kXAxis;
  OdGeVector3d m_v = OdGeVector3d::kYAxis;
  // With the unit vectors above, a new image is one pixel covering one drawing unit each way until
  // a reader sets its real size.
  OdGePoint2d m_size{1.0, 1.0};
  OdDbObjectId m_def;
  OdDbObjectId m_reactor;
  OdInt16 m_display = 7;
  bool m_clipped = false;
  OdInt8 m_brightness = 50;
  OdInt8 m_contrast = 50;
  OdInt8 m_fade = 0;
  OdInt16 m_clipType = 1;
  OdGePoint2dArray m_clip;
  OdInt32 m_classVersion = 0;
};
using OdDbRasterImagePtr = OdSmartPtr<OdDbRasterImage>;

// Adds no data of its own; the separate class gives it its own DXF name and run-time class. A
// wipeout also passes as an OdDbRasterImage, so code that treats the two differently has to test
// for the wipeout first.
class OdDbWipeout : public OdDbRasterImage {
  QV_RX_DECLARE_MEMBERS(OdDbWipeout);
  OdDbWipeout() = default;
};
using OdDbWipeoutPtr = OdSmartPtr<OdDbWipeout>;

// Keeps an embedded OLE object as uninterpreted bytes, with the two corners of its frame and the
// descriptive values held apart from them. Changing the corners does not touch the bytes.
class OdDbOle2Frame : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbOle2Frame);
  OdDbOle2Frame() = default;

  OdInt16 oleVersion() const { return m_version; }
  void setOleVersion(OdInt16 v) { m_version = v; }
  OdString userType() const { return m_userType; }
  void setUserType(const OdString& t) { m_userType = t; }
  OdGePoint3d upperLeft() const { return m_upperLeft; }
  void setUpperLeft(const OdGePoint3d& p) { m_upperLeft = p; }
  OdGePoint3d lowerRight() const { return m_lowerRight; }
  void setLowerRight(const OdGePoint3d& p) { m_lowerRight = p; }
  OdInt16 oleObjectType() const { return m_type; }
  void setOleObjectType(OdInt16 t) { m_type = t; }
  OdInt16 tileModeDescriptor() const { return m_tileMode; }
  void setTileModeDescriptor(OdInt16 t) { m_tileMode = t; }
  // A reference to the entity's own bytes, so a later setData() or appendData() shows through it;
  // copy the data to keep an earlier state.
  const OdBinaryData& data() const { return m_data; }
  void setData(const OdBinaryData& d) { m_data = d; }
  // Joins data that arrives in pieces, which must come in file order: chunks of 127 and 10 bytes
  // leave 137. It never starts afresh, so use setData() to replace what is there.
  void appendData(const OdBinaryData& chunk) { m_data.append(chunk); }

 private:
  OdInt16 m_version = 2;
  OdString m_userType;
  OdGePoint3d m_upperLeft;
  OdGePoint3d m_lowerRight;
  OdInt16 m_type = 2;
  OdInt16 m_tileMode = 0;
  OdBinaryData m_data;
};
using OdDbOle2FramePtr = OdSmartPtr<OdDbOle2Frame>;

// A light's stored settings, with no lighting computed from them. Switching it off leaves the
// intensity as it was, so a reader of intensity() has to ask isOn() as well.
class OdDbLight : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbLight);
  OdDbLight() = default;

  OdString name() const { return m_name; }
  void setName(const OdString& n) { m_name = n; }
  OdInt16 lightType() const { return m_type; }
  void setLightType(OdInt16 t) { m_type = t; }
  bool isOn() const { return m_on; }
  void setOn(bool on) { m_on = on; }
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  OdGePoint3d targetLocation() const { return m_target; }
  void setTargetLocation(const OdGePoint3d& p) { m_target = p; }
  double intensity() const { return m_intensity; }
  void setIntensity(double i) { m_intensity = i; }

 private:
  OdString m_name;
  OdInt16 m_type = 1;
  bool m_on = true;
  OdGePoint3d m_position;
  OdGePoint3d m_target;
  double m_intensity = 1.0;
};
using OdDbLightPtr = OdSmartPtr<OdDbLight>;

// Attached PDF, DWF and DGN underlays.
class OdDbUnderlayReference : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbUnderlayReference);

  // The underlay names its definition by id and holds only its own placement and clipping, so
  // several references can share one definition and still differ in position, scale and rotation.
  OdDbObjectId definitionId() const { return m_def; }
  void setDefinitionId(const OdDbObjectId& id) { m_def = id; }
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  OdGeScale3d scaleFactors() const { return m_scale; }
  void setScaleFactors(const OdGeScale3d& s) { m_scale = s; }
  double rotation() const { return m_rotation; }
  void setRotation(double a) { m_rotation = a; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  OdInt16 underlayFlags() const { return m_flags; }
  void setUnderlayFlags(OdInt16 f) { m_flags = f; }
  const OdGePoint2dArray& clipBoundary() const { return m_clip; }
  // The boundary only grows through this call and the class offers none to empty it, so append
  // each vertex once and in order.
  void appendClipVertex(const OdGePoint2d& p) { m_clip.append(p); }

 protected:
  // Protected, so only a derived class can be built, in line with the abstract registration of
  // this class.
  OdDbUnderlayReference() = default;

 private:
  OdDbObjectId m_def;
  OdGePoint3d m_position;
  OdGeScale3d m_scale;
  double m_rotation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdInt16 m_flags = 2;
  OdGePoint2dArray m_clip;
};

// This class and the two after it add no members. They differ in run-time class and DXF name, so
// code that needs only placement or clipping can work on OdDbUnderlayReference.
class OdDbPdfReference : public OdDbUnderlayReference {
  QV_RX_DECLARE_MEMBERS(OdDbPdfReference);
  OdDbPdfReference() = default;
};
class OdDbDwfReference : public OdDbUnderlayReference {
  QV_RX_DECLARE_MEMBERS(OdDbDwfReference);
  OdDbDwfReference() = default;
};
class OdDbDgnReference : public OdDbUnderlayReference {
  QV_RX_DECLARE_MEMBERS(OdDbDgnReference);
  OdDbDgnReference() = default;
};

// Any other entity record, kept as read: its DXF name, its groups in file
// order (unhandledDxfGroups()) or the raw DWG data with its class name.
class OdDbGenericEntity : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbGenericEntity);
  OdDbGenericEntity() = default;

  // Replaces the class's registered name, which is empty for generic entities. Until setDxfName()
  // is called this answers an empty string, so set the name before the entity is written.
  OdString dxfName() const override { return m_dxfName; }
  void setDxfName(const OdString& n) { m_dxfName = n; }
  // Independent of the DXF name: setting one does not fill in the other.
  OdString originalClassName() const { return m_className; }
  void setOriginalClassName(const OdString& n) { m_className = n; }
  const OdBinaryData& rawData() const { return m_raw; }
  // Replaces the whole record data; there is no call to append. The bytes are not parsed here, so
  // the common properties and the unhandled groups do not follow from them.
  void setRawData(const OdBinaryData& d) { m_raw = d; }

 private:
  OdString m_dxfName;
  OdString m_className;
  OdBinaryData m_raw;
};
using OdDbGenericEntityPtr = OdSmartPtr<OdDbGenericEntity>;
