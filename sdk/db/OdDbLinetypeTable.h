// Linetypes: dash patterns with optional embedded shapes or texts.
#pragma once
#include <vector>

#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdDbTypes.h"

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);
  OdDbLinetypeTableRecord() = default;

  OdString comments() const { return m_comments; }
  void setComments(const OdString& c) { m_comments = c; }
  // DXF group 72: always 'A' (65).
  OdInt16 alignment() const { return m_alignment; }
  void setAlignment(OdInt16 a) { m_alignment = a; }
  double patternLength() const { return m_patternLength; }
  void setPatternLength(double l) { m_patternLength = l; }
  bool isScaledToFit() const { return m_scaledToFit; }
  void setIsScaledToFit(bool on) { m_scaledToFit = on; }

  int numDashes() const { return static_cast<int>(m_dashes.size()); }
  // Resizes the dash list (new dashes are zero-length); negative counts give 0,
  // absurd ones are capped at 12 dashes, the most a linetype can have.
  void setNumDashes(int count);
  // Dash accessors ignore an index outside 0..numDashes()-1 (getters give 0).
  double dashLengthAt(int i) const;
  void setDashLengthAt(int i, double length);
  OdDbObjectId shapeStyleAt(int i) const;
  void setShapeStyleAt(int i, const OdDbObjectId& id);
  OdUInt16 shapeNumberAt(int i) const;
  void setShapeNumberAt(int i, OdUInt16 n);
  OdGeVector2d shapeOffsetAt(int i) const;
  void setShapeOffsetAt(int i, const OdGeVector2d& v);
  double shapeScaleAt(int i) const;
  void setShapeScaleAt(int i, double s);
  double shapeRotationAt(int i) const;
  void setShapeRotationAt(int i, double r);
  bool shapeIsUcsOrientedAt(int i) const;
  void setShapeIsUcsOrientedAt(int i, bool on);
  OdString textAt(int i) const;
  void setTextAt(int i, const OdString& text);
  // DXF group 74 of a dash: 0 plain, 1 rotation absolute, 2 text, 4 shape.
  OdInt16 dashFlagsAt(int i) const;
  void setDashFlagsAt(int i, OdInt16 flags);

  static constexpr int kMaxDashes = 12;

 private:
  struct Dash {
    double length = 0.0;
    OdInt16 flags = 0;
    OdUInt16 shapeNumber = 0;
    OdDbObjectId shapeStyle;
    OdGeVector2d offset;
    double scale = 1.0;
    double rotation = 0.0;
    OdString text;
  };
  const Dash* dash(int i) const { return i >= 0 && i < numDashes() ? &m_dashes[static_cast<std::size_t>(i)] : nullptr; }
  Dash* dash(int i) { return i >= 0 && i < numDashes() ? &m_dashes[static_cast<std::size_t>(i)] : nullptr; }

  OdString m_comments;
  OdInt16 m_alignment = 'A';
  double m_patternLength = 0.0;
  bool m_scaledToFit = false;
  std::vector<Dash> m_dashes;
};
using OdDbLinetypeTableRecordPtr = OdSmartPtr<OdDbLinetypeTableRecord>;

class OdDbLinetypeTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbLinetypeTable);
  OdDbLinetypeTable() = default;
  OdRxClass* recordClass() const override { return OdDbLinetypeTableRecord::desc(); }
};
using OdDbLinetypeTablePtr = OdSmartPtr<OdDbLinetypeTable>;
