// Text styles (and shape files, which share the table).
#pragma once
#include "sdk/db/OdDbSymbolTable.h"

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);
  OdDbTextStyleTableRecord() = default;

  // Flags of group 70: 1 = shape file, 4 = vertical text.
  bool isShapeFile() const { return (flags() & 1) != 0; }
  void setIsShapeFile(bool on) { setFlagBit(1, on); }
  bool isVertical() const { return (flags() & 4) != 0; }
  void setIsVertical(bool on) { setFlagBit(4, on); }
  // Generation flags of group 71: 2 = backwards, 4 = upside down.
  OdInt16 textGenerationFlags() const { return m_generation; }
  void setTextGenerationFlags(OdInt16 f) { m_generation = f; }
  bool isBackwards() const { return (m_generation & 2) != 0; }
  void setIsBackwards(bool on) { m_generation = static_cast<OdInt16>(on ? (m_generation | 2) : (m_generation & ~2)); }
  bool isUpsideDown() const { return (m_generation & 4) != 0; }
  void setIsUpsideDown(bool on) { m_generation = static_cast<OdInt16>(on ? (m_generation | 4) : (m_generation & ~4)); }

  double textSize() const { return m_textSize; }
  void setTextSize(double s) { m_textSize = s; }
  double xScale() const { return m_xScale; }
  void setXScale(double s) { m_xScale = s; }
  double obliquingAngle() const { return m_oblique; }
  void setObliquingAngle(double a) { m_oblique = a; }
  double priorSize() const { return m_priorSize; }
  void setPriorSize(double s) { m_priorSize = s; }
  OdString fileName() const { return m_fileName; }
  void setFileName(const OdString& f) { m_fileName = f; }
  OdString bigFontFileName() const { return m_bigFontFileName; }
  void setBigFontFileName(const OdString& f) { m_bigFontFileName = f; }

  // A TrueType font by typeface (empty for a stroke font given by fileName()).
  void font(OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  OdString typeface() const { return m_typeface; }
  // The packed form DXF keeps in the style's extended data (group 1071):
  // bold 0x2000000, italic 0x1000000, charset << 8, pitch and family in the low byte.
  OdInt32 fontFlags() const;
  void setFontFlags(OdInt32 flags);

 private:
  OdInt16 m_generation = 0;
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_oblique = 0.0;
  double m_priorSize = 0.2;
  OdString m_fileName;
  OdString m_bigFontFileName;
  OdString m_typeface;
  bool m_bold = false;
  bool m_italic = false;
  int m_charset = 0;
  int m_pitchAndFamily = 0;
};
using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;

class OdDbTextStyleTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbTextStyleTable);
  OdDbTextStyleTable() = default;
  OdRxClass* recordClass() const override { return OdDbTextStyleTableRecord::desc(); }
};
using OdDbTextStyleTablePtr = OdSmartPtr<OdDbTextStyleTable>;
