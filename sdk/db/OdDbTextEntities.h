// Text: single-line text, attributes and their definitions, multi-line text
// (raw MText codes), feature control frames and text along an arc.
#pragma once
#include "sdk/db/OdDbEntity.h"

// Keeps the data of text-like entities as plain fields: most setters store their argument
// unchanged and the matching getter hands it back. Attribute definitions and attributes build on
// single-line text and take their flags, tag and field length from a second base that is not an
// entity. Multi-line text, feature control frames and arc text derive straight from the entity
// base, so code that handles single-line text does not reach them. Among the inline setters, only
// the integer overloads for the two alignment modes check their argument; other values must be
// valid before they are set.
class OdDbText : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbText);
  OdDbText() = default;

  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  OdGePoint3d alignmentPoint() const { return m_alignment; }
  void setAlignmentPoint(const OdGePoint3d& p) { m_alignment = p; }
  // Worked out from the two modes on each call, so it cannot go stale. Both must be at their
  // defaults: left with top gives false. In DXF the second alignment point counts only when this
  // is false.
  bool isDefaultAlignment() const { return m_horizontal == OdDb::kTextLeft && m_vertical == OdDb::kTextBase; }
  double height() const { return m_height; }
  void setHeight(double h) { m_height = h; }
  OdString textString() const { return m_text; }
  void setTextString(const OdString& s) { m_text = s; }
  double rotation() const { return m_rotation; }
  void setRotation(double a) { m_rotation = a; }
  double widthFactor() const { return m_widthFactor; }
  void setWidthFactor(double w) { m_widthFactor = w; }
  double oblique() const { return m_oblique; }
  void setOblique(double a) { m_oblique = a; }
  OdDbObjectId textStyle() const { return m_style; }
  void setTextStyle(const OdDbObjectId& id) { m_style = id; }
  // Generation flags of group 71: 2 mirrored in X (backwards), 4 in Y (upside down).
  OdInt16 generationFlags() const { return m_generation; }
  void setGenerationFlags(OdInt16 f) { m_generation = f; }
  bool isMirroredInX() const { return (m_generation & 2) != 0; }
  // Touches bit 2 only, so the other generation bits survive: flags 6 with on = false become 4.
  // The cast is needed because the bit operators promote to int.
  void mirrorInX(bool on) { m_generation = static_cast<OdInt16>(on ? (m_generation | 2) : (m_generation & ~2)); }
  bool isMirroredInY() const { return (m_generation & 4) != 0; }
  // Works on bit 4 independently of mirrorInX(): flags 2 with on = true become 6, mirrored both
  // ways.
  void mirrorInY(bool on) { m_generation = static_cast<OdInt16>(on ? (m_generation | 4) : (m_generation & ~4)); }
  OdDb::TextHorzMode horizontalMode() const { return m_horizontal; }
  void setHorizontalMode(OdDb::TextHorzMode m) { m_horizontal = m; }
  // For raw integer codes. The range test comes before the cast, so a code outside the registered
  // range, such as 7, becomes kTextLeft. Passing a TextHorzMode picks the overload above, which
  // does no test.
  void setHorizontalMode(int m) {
    m_horizontal = OdDbEnumRange<OdDb::TextHorzMode>::contains(m)
                       ? static_cast<OdDb::TextHorzMode>(m)
                       : OdDb::kTextLeft;
  }
  OdDb::TextVertMode verticalMode() const { return m_vertical; }
  void setVerticalMode(OdDb::TextVertMode m) { m_vertical = m; }
  // Same rule as the horizontal overload, with kTextBase as the fallback. If both codes are out of
  // range, the text ends up with its default alignment and isDefaultAlignment() returns true.
  void setVerticalMode(int m) {
    m_vertical = OdDbEnumRange<OdDb::TextVertMode>::contains(m) ? static_cast<OdDb::TextVertMode>(m)
                                                                : OdDb::kTextBase;
  }
  double thickness() const { return m_thickness; }
  void setThickness(double t) { m_thickness = t; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

 private:
  OdGePoint3d m_position;
  // Independent of m_position: setting one point does not move the other, so code that moves or
  // transforms a text has to update both.
  OdGePoint3d m_alignment;
  double m_height = 0.2;
  OdString m_text;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  OdDbObjectId m_style;
  OdInt16 m_generation = 0;
  OdDb::TextHorzMode m_horizontal = OdDb::kTextLeft;
  OdDb::TextVertMode m_vertical = OdDb::kTextBase;
  double m_thickness = 0.0;
  // Stored as given, without normalizing, so callers should pass a unit vector.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbTextPtr = OdSmartPtr<OdDbText>;

// Flags of group 70 shared by attributes and their definitions:
// 1 invisible, 2 constant, 4 verify, 8 preset.
class OdDbAttributeFlags {
 public:
  OdInt16 attributeFlags() const { return m_flags; }
  // Replaces the whole word, including bits that have no named accessor here. To change one
  // property, use its own setter, which leaves the other bits alone.
  void setAttributeFlags(OdInt16 f) { m_flags = f; }
  bool isInvisible() const { return (m_flags & 1) != 0; }
  void setInvisible(bool on) { setBit(1, on); }
  bool isConstant() const { return (m_flags & 2) != 0; }
  void setConstant(bool on) { setBit(2, on); }
  bool isVerifiable() const { return (m_flags & 4) != 0; }
  void setVerifiable(bool on) { setBit(4, on); }
  bool isPreset() const { return (m_flags & 8) != 0; }
  void setPreset(bool on) { setBit(8, on); }
  OdString tag() const { return m_tag; }
  void setTag(const OdString& t) { m_tag = t; }
  OdInt16 fieldLength() const { return m_fieldLength; }
  void setFieldLength(OdInt16 n) { m_fieldLength = n; }
  // Kept outside the flag word, so attributeFlags() does not carry it. Code that copies or saves
  // the flags must handle this value separately.
  bool lockPositionInBlock() const { return m_lockPosition; }
  void setLockPositionInBlock(bool on) { m_lockPosition = on; }

 private:
  // The first argument is a mask, not a bit position: passing 3 would change invisible and
  // constant together. Example: flags 9 (invisible and preset) with setBit(1, false) give 9 & ~1 =
  // 8, leaving preset.
  void setBit(OdInt16 bit, bool on) { m_flags = static_cast<OdInt16>(on ? (m_flags | bit) : (m_flags & ~bit)); }
  OdInt16 m_flags = 0;
  OdString m_tag;
  OdInt16 m_fieldLength = 0;
  bool m_lockPosition = false;
};

// The entity side comes from OdDbText alone. OdDbAttributeFlags has no virtual destructor, so an
// object must not be deleted through a pointer to that base.
class OdDbAttributeDefinition : public OdDbText, public OdDbAttributeFlags {
  QV_RX_DECLARE_MEMBERS(OdDbAttributeDefinition);
  OdDbAttributeDefinition() = default;

  OdString prompt() const { return m_prompt; }
  void setPrompt(const OdString& p) { m_prompt = p; }
  // A text that shows the tag where the definition stands, with its properties.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;

 private:
  OdString m_prompt;
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;

// Adds no fields of its own. Its value is the inherited textString() and its name is tag(), so
// filling one from a definition means copying from both bases; the prompt stays with the
// definition.
class OdDbAttribute : public OdDbText, public OdDbAttributeFlags {
  QV_RX_DECLARE_MEMBERS(OdDbAttribute);
  OdDbAttribute() = default;
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;

class OdDbMText : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbMText);
  OdDbMText() = default;

  // Numbered row by row from the top left, so for a value a the row is (a - 1) / 3 and the column
  // (a - 1) % 3. Example: 6 gives row 1 and column 2, which is middle right.
  enum AttachmentPoint { kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5,
                         kMiddleRight = 6, kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9 };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

  OdGePoint3d location() const { return m_location; }
  void setLocation(const OdGePoint3d& p) { m_location = p; }
  double textHeight() const { return m_textHeight; }
  void setTextHeight(double h) { m_textHeight = h; }
  // Width of the reference rectangle (0: no wrapping).
  double width() const { return m_width; }
  void setWidth(double w) { m_width = w; }
  double definedHeight() const { return m_definedHeight; }
  void setDefinedHeight(double h) { m_definedHeight = h; }
  int attachment() const { return m_attachment; }
  // Takes a plain int and stores it unchecked, unlike the integer alignment setters of OdDbText. A
  // value such as 0, which no enumerator has, is returned as it came, so a switch on attachment()
  // needs a default branch.
  void setAttachment(int a) { m_attachment = a; }
  int flowDirection() const { return m_flow; }
  // Also unchecked; the same care applies when reading it back.
  void setFlowDirection(int f) { m_flow = f; }
  // The text with its formatting codes, as the file holds it.
  OdString contents() const { return m_contents; }
  void setContents(const OdString& s) { m_contents = s; }
  OdDbObjectId textStyle() const { return m_style; }
  void setTextStyle(const OdDbObjectId& id) { m_style = id; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  // The text's x direction in world coordinates; rotation() is its angle in the
  // plane of the normal, and setRotation turns the direction accordingly.
  OdGeVector3d direction() const { return m_direction; }
  // Neither the length nor the right angle to the normal is enforced here. A change shows up in
  // rotation(), since the direction is where the angle is kept.
  void setDirection(const OdGeVector3d& v) { m_direction = v; }
  // There is no angle field; the result depends on the direction and the normal. setNormal()
  // leaves the direction alone, so changing the normal can change the angle reported for the same
  // text.
  double rotation() const;
  void setRotation(double a);
  // Line spacing: 1 at least, 2 exactly.
  int lineSpacingStyle() const { return m_spacingStyle; }
  void setLineSpacingStyle(int s) { m_spacingStyle = s; }
  double lineSpacingFactor() const { return m_spacingFactor; }
  void setLineSpacingFactor(double f) { m_spacingFactor = f; }
  // As last computed by the program that wrote the file (groups 42 and 43).
  double actualWidth() const { return m_actualWidth; }
  // Nothing here recomputes the actual size: after a change to the contents, width or text height,
  // the old values remain until they are set again.
  void setActualWidth(double w) { m_actualWidth = w; }
  double actualHeight() const { return m_actualHeight; }
  void setActualHeight(double h) { m_actualHeight = h; }
  OdInt32 backgroundFlags() const { return m_backgroundFlags; }
  // Flags, scale and color are stored independently, so setting a background color does not change
  // the flags.
  void setBackgroundFlags(OdInt32 f) { m_backgroundFlags = f; }
  double backgroundScaleFactor() const { return m_backgroundScale; }
  void setBackgroundScaleFactor(double s) { m_backgroundScale = s; }
  OdInt16 backgroundColorIndex() const { return m_backgroundColor; }
  void setBackgroundColorIndex(OdInt16 c) { m_backgroundColor = c; }

 private:
  OdGePoint3d m_location;
  double m_textHeight = 0.2;
  double m_width = 0.0;
  double m_definedHeight = 0.0;
  // Starts at 1 because the attachment values have no 0.
  int m_attachment = kTopLeft;
  int m_flow = kLtoR;
  OdString m_contents;
  OdDbObjectId m_style;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  // Perpendicular to the default normal, so a new object starts with a consistent pair of axes.
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  int m_spacingStyle = 1;
  double m_spacingFactor = 1.0;
  double m_actualWidth = 0.0;
  double m_actualHeight = 0.0;
  OdInt32 m_backgroundFlags = 0;
  double m_backgroundScale = 1.5;
  OdInt16 m_backgroundColor = 0;
};
using OdDbMTextPtr = OdSmartPtr<OdDbMText>;

// Feature control frame (TOLERANCE): the frame text with its GD&T codes; text
// height and style come from the dimension style unless overridden in the
// frame's extended data.
class OdDbFcf : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbFcf);
  OdDbFcf() = default;

  OdString text() const { return m_text; }
  void setText(const OdString& t) { m_text = t; }
  OdGePoint3d location() const { return m_location; }
  void setLocation(const OdGePoint3d& p) { m_location = p; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  OdGeVector3d direction() const { return m_direction; }
  void setDirection(const OdGeVector3d& v) { m_direction = v; }
  OdDbObjectId dimensionStyle() const { return m_dimStyle; }
  void setDimensionStyle(const OdDbObjectId& id) { m_dimStyle = id; }
  // DIMTXT and DIMTXSTY in effect: override, else style, else database.
  double dimtxt() const;
  OdDbObjectId dimtxsty() const;
  // Gives the frame's own override without the fallback of dimtxsty(). Use this one when saving,
  // so that an inherited style is not written out as an override.
  OdDbObjectId dimtxstyOverride() const { return m_txstyOverride; }
  // Writes to this frame only. The dimension style is not touched, so other frames that use it
  // keep their text style.
  void setDimtxsty(const OdDbObjectId& id) { m_txstyOverride = id; }
  void setDimtxt(double h) { m_dimtxtOverride = h; }

 private:
  OdString m_text;
  OdGePoint3d m_location;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  OdDbObjectId m_dimStyle;
  OdDbObjectId m_txstyOverride;
  // Starts at a value that cannot be a real text height, so a new frame carries no usable
  // override.
  double m_dimtxtOverride = -1.0;
};
using OdDbFcfPtr = OdSmartPtr<OdDbFcf>;

// The center, radius and angles are the text's own copy of its geometry. setArcId() only records
// the link and reads nothing from the arc, so the two have to be brought into line by the caller.
// A new object has radius 0 and equal angles and needs its geometry set before use.
class OdDbArcAlignedText : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbArcAlignedText);
  OdDbArcAlignedText() = default;

  OdString textString() const { return m_text; }
  void setTextString(const OdString& s) { m_text = s; }
  OdGePoint3d center() const { return m_center; }
  void setCenter(const OdGePoint3d& p) { m_center = p; }
  double radius() const { return m_radius; }
  void setRadius(double r) { m_radius = r; }
  double startAngle() const { return m_startAngle; }
  void setStartAngle(double a) { m_startAngle = a; }
  double endAngle() const { return m_endAngle; }
  void setEndAngle(double a) { m_endAngle = a; }
  // Same role as height() in OdDbText, under another name; xScale() likewise matches
  // widthFactor().
  double textSize() const { return m_height; }
  void setTextSize(double h) { m_height = h; }
  double xScale() const { return m_widthFactor; }
  void setXScale(double w) { m_widthFactor = w; }
  OdDbObjectId textStyle() const { return m_style; }
  void setTextStyle(const OdDbObjectId& id) { m_style = id; }
  OdDbObjectId arcId() const { return m_arc; }
  void setArcId(const OdDbObjectId& id) { m_arc = id; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }

 private:
  OdString m_text;
  OdGePoint3d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_height = 0.2;
  double m_widthFactor = 1.0;
  OdDbObjectId m_style;
  OdDbObjectId m_arc;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
using OdDbArcAlignedTextPtr = OdSmartPtr<OdDbArcAlignedText>;
