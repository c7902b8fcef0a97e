// Plot settings and layouts. Each layout names the block record that holds its
// entities; the layouts live in the ACAD_LAYOUT dictionary.
#pragma once
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbTypes.h"

// Holds plot settings and layouts as plain stored values: setters write a field, getters hand it
// back, and nothing is recalculated from anything else. A layout derives from the plot settings,
// so it carries its own full set and adds a name, the id of its block record, limits, extents and
// a UCS. Related values, such as window corners or scale parts, are separate fields that the
// caller must keep consistent. References to other objects are held as ids, which have to be
// opened before use.
class OdDbPlotSettings : public OdDbObject {
  QV_RX_DECLARE_MEMBERS(OdDbPlotSettings);
  OdDbPlotSettings() = default;

  // The page setup name is separate from the layout name: a layout has both, and setting one
  // leaves the other as it was.
  OdString getPlotSettingsName() const { return m_pageSetupName; }
  void setPlotSettingsName(const OdString& s) { m_pageSetupName = s; }
  OdString getPlotCfgName() const { return m_plotCfgName; }
  void setPlotCfgName(const OdString& s) { m_plotCfgName = s; }
  OdString getCanonicalMediaName() const { return m_mediaName; }
  void setCanonicalMediaName(const OdString& s) { m_mediaName = s; }
  OdString getPlotViewName() const { return m_plotViewName; }
  void setPlotViewName(const OdString& s) { m_plotViewName = s; }
  OdString getCurrentStyleSheet() const { return m_styleSheet; }
  void setCurrentStyleSheet(const OdString& s) { m_styleSheet = s; }
  double leftMargin() const { return m_margins[0]; }
  double bottomMargin() const { return m_margins[1]; }
  double rightMargin() const { return m_margins[2]; }
  double topMargin() const { return m_margins[3]; }
  // The argument order is left, bottom, right, top, which is also the slot order 0 to 3 that
  // marginAt and setMarginAt use.
  void setMargins(double left, double bottom, double right, double top) {
    m_margins[0] = left;
    m_margins[1] = bottom;
    m_margins[2] = right;
    m_margins[3] = top;
  }
  // An index outside 0..3 reads as 0.0, which the caller cannot tell from a real zero margin. For
  // example, marginAt(1) is the bottom margin and marginAt(4) is 0.0.
  double marginAt(int i) const { return i >= 0 && i < 4 ? m_margins[i] : 0.0; }
  // An index outside 0..3 is ignored without any report, so the four margins stay unchanged.
  void setMarginAt(int i, double v) {
    if (i >= 0 && i < 4) m_margins[i] = v;
  }
  double paperWidth() const { return m_paperWidth; }
  void setPaperWidth(double w) { m_paperWidth = w; }
  double paperHeight() const { return m_paperHeight; }
  void setPaperHeight(double h) { m_paperHeight = h; }
  OdGePoint2d plotOrigin() const { return m_plotOrigin; }
  void setPlotOrigin(const OdGePoint2d& p) { m_plotOrigin = p; }
  // The two window corners are stored independently and are not sorted, so a caller that needs min
  // below max has to order them before setting.
  OdGePoint2d plotWindowMin() const { return m_windowMin; }
  void setPlotWindowMin(const OdGePoint2d& p) { m_windowMin = p; }
  OdGePoint2d plotWindowMax() const { return m_windowMax; }
  void setPlotWindowMax(const OdGePoint2d& p) { m_windowMax = p; }
  // The custom scale is a ratio kept in two parts, and setting either part does not update
  // stdScale or stdScaleType. A zero denominator is stored as given, so check it before dividing.
  double customScaleNumerator() const { return m_scaleNumerator; }
  void setCustomScaleNumerator(double v) { m_scaleNumerator = v; }
  double customScaleDenominator() const { return m_scaleDenominator; }
  void setCustomScaleDenominator(double v) { m_scaleDenominator = v; }
  OdInt16 plotLayoutFlags() const { return m_flags; }
  // Replaces the whole flag word; to change one bit, read plotLayoutFlags(), alter that bit and
  // write the result back.
  void setPlotLayoutFlags(OdInt16 f) { m_flags = f; }
  OdInt16 plotPaperUnits() const { return m_paperUnits; }
  void setPlotPaperUnits(OdInt16 u) { m_paperUnits = u; }
  OdInt16 plotRotation() const { return m_rotation; }
  void setPlotRotation(OdInt16 r) { m_rotation = r; }
  OdInt16 plotType() const { return m_plotType; }
  void setPlotType(OdInt16 t) { m_plotType = t; }
  OdInt16 stdScaleType() const { return m_stdScaleType; }
  void setStdScaleType(OdInt16 t) { m_stdScaleType = t; }
  double stdScale() const { return m_stdScale; }
  void setStdScale(double s) { m_stdScale = s; }
  OdInt16 shadePlot() const { return m_shadePlot; }
  void setShadePlot(OdInt16 s) { m_shadePlot = s; }
  OdInt16 shadePlotResLevel() const { return m_shadePlotResLevel; }
  void setShadePlotResLevel(OdInt16 s) { m_shadePlotResLevel = s; }
  OdInt16 shadePlotCustomDpi() const { return m_shadePlotDpi; }
  void setShadePlotCustomDpi(OdInt16 d) { m_shadePlotDpi = d; }
  OdGePoint2d paperImageOrigin() const { return m_paperImageOrigin; }
  void setPaperImageOrigin(const OdGePoint2d& p) { m_paperImageOrigin = p; }
  OdDbObjectId shadePlotId() const { return m_shadePlotId; }
  void setShadePlotId(const OdDbObjectId& id) { m_shadePlotId = id; }

 private:
  OdString m_pageSetupName;
  OdString m_plotCfgName;
  OdString m_mediaName;
  OdString m_plotViewName;
  OdString m_styleSheet;
  // Slots are left, bottom, right, top; the named getters, setMargins and the indexed accessors
  // all depend on this order.
  double m_margins[4] = {0.0, 0.0, 0.0, 0.0};
  double m_paperWidth = 0.0;
  double m_paperHeight = 0.0;
  OdGePoint2d m_plotOrigin;
  OdGePoint2d m_windowMin;
  OdGePoint2d m_windowMax;
  // Both parts start at 1, so the ratio is 1:1 and can be divided before any setter has run.
  double m_scaleNumerator = 1.0;
  double m_scaleDenominator = 1.0;
  // 688 is 512 + 128 + 32 + 16, so new settings start with four bits already on.
  OdInt16 m_flags = 688;
  OdInt16 m_paperUnits = 0;
  OdInt16 m_rotation = 0;
  OdInt16 m_plotType = 5;
  OdInt16 m_stdScaleType = 16;
  double m_stdScale = 1.0;
  OdInt16 m_shadePlot = 0;
  OdInt16 m_shadePlotResLevel = 2;
  OdInt16 m_shadePlotDpi = 300;
  OdGePoint2d m_paperImageOrigin;
  OdDbObjectId m_shadePlotId;
};
using OdDbPlotSettingsPtr = OdSmartPtr<OdDbPlotSettings>;

// Because the plot settings are a base class and not a referenced object, changing them on one
// layout affects that layout alone.
class OdDbLayout : public OdDbPlotSettings {
  QV_RX_DECLARE_MEMBERS(OdDbLayout);
  OdDbLayout() = default;

  OdString getLayoutName() const { return m_name; }
  void setLayoutName(const OdString& name) { m_name = name; }
  OdDbObjectId getBlockTableRecordId() const { return m_blockId; }
  // Stores this side of the link only; the block record itself is not touched here.
  void setBlockTableRecordId(const OdDbObjectId& id) { m_blockId = id; }
  int getTabOrder() const { return m_tabOrder; }
  // Any number is accepted, so keeping tab orders distinct among layouts is up to the caller.
  void setTabOrder(int order) { m_tabOrder = order; }
  bool modelType() const;  // true for the model-space layout
  // Group 70 of AcDbLayout: 1 = PSLTSCALE, 2 = LIMCHECK.
  OdInt16 layoutFlags() const { return m_layoutFlags; }
  // Replaces both flags at once. To turn on LIMCHECK and keep the default PSLTSCALE, write 1 | 2 =
  // 3; writing 2 alone would clear PSLTSCALE.
  void setLayoutFlags(OdInt16 f) { m_layoutFlags = f; }

  OdGePoint2d getLimMin() const { return m_limMin; }
  void setLimMin(const OdGePoint2d& p) { m_limMin = p; }
  OdGePoint2d getLimMax() const { return m_limMax; }
  void setLimMax(const OdGePoint2d& p) { m_limMax = p; }
  OdGePoint3d getINSBASE() const { return m_insBase; }
  void setINSBASE(const OdGePoint3d& p) { m_insBase = p; }
  OdGePoint3d getEXTMIN() const { return m_extMin; }
  void setEXTMIN(const OdGePoint3d& p) { m_extMin = p; }
  OdGePoint3d getEXTMAX() const { return m_extMax; }
  void setEXTMAX(const OdGePoint3d& p) { m_extMax = p; }
  double getELEVATION() const { return m_elevation; }
  void setELEVATION(double e) { m_elevation = e; }
  OdGePoint3d getUCSORG() const { return m_ucsOrigin; }
  void setUCSORG(const OdGePoint3d& p) { m_ucsOrigin = p; }
  OdGeVector3d getUCSXDIR() const { return m_ucsX; }
  // The axes are stored as given, neither normalised nor made perpendicular to the Y direction,
  // which has its own setter.
  void setUCSXDIR(const OdGeVector3d& v) { m_ucsX = v; }
  OdGeVector3d getUCSYDIR() const { return m_ucsY; }
  void setUCSYDIR(const OdGeVector3d& v) { m_ucsY = v; }
  OdInt16 getUCSORTHOVIEW() const { return m_orthoView; }
  void setUCSORTHOVIEW(OdInt16 v) { m_orthoView = v; }
  OdDbObjectId activeViewportId() const { return m_activeViewport; }
  void setActiveViewportId(const OdDbObjectId& id) { m_activeViewport = id; }
  OdDbObjectId namedUcsId() const { return m_namedUcs; }
  void setNamedUcsId(const OdDbObjectId& id) { m_namedUcs = id; }
  OdDbObjectId baseUcsId() const { return m_baseUcs; }
  void setBaseUcsId(const OdDbObjectId& id) { m_baseUcs = id; }

 private:
  OdString m_name;
  OdDbObjectId m_blockId;
  int m_tabOrder = 0;
  OdInt16 m_layoutFlags = 1;
  OdGePoint2d m_limMin{0.0, 0.0};
  OdGePoint2d m_limMax{12.0, 9.0};
  OdGePoint3d m_insBase;
  // The extents start inside out, with the minimum at +1e20 and the maximum at -1e20, so a layout
  // whose extents were never set shows min greater than max. Growing the box by comparison then
  // works from the first point: for x = 5, min(1e20, 5) and max(-1e20, 5) both give 5.
  OdGePoint3d m_extMin{1e20, 1e20, 1e20};
  OdGePoint3d m_extMax{-1e20, -1e20, -1e20};
  double m_elevation = 0.0;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsX = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsY = OdGeVector3d::kYAxis;
  OdInt16 m_orthoView = 0;
  OdDbObjectId m_activeViewport;
  OdDbObjectId m_namedUcs;
  OdDbObjectId m_baseUcs;
};
using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;
