// A table broken into what shows it: its anonymous block placed, its proxy graphics, or
// its grid and cell texts.
#include <cmath>

#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbProxyGraphics.h"
#include "sdk/db/OdDbTextEntities.h"

namespace {

// Cell texts take this part of their row's height, and sit this part in from the left.
constexpr double kTextToRow = 0.4;
// A row 10 high gets text 4 high, set in 1.5 from the left edge of its cell.
constexpr double kMarginToRow = 0.15;

// Table space: x along the horizontal direction, y up, rows running down from the
// insertion point.
OdGeMatrix3d tableToWorld(const OdDbTable& t) {
  const OdGeVector3d z = t.normal().isZeroLength() ? OdGeVector3d::kZAxis : t.normal().normal();
  // Takes out the part of the direction along the normal, so the axes are at right angles: with
  // normal (0, 0, 1), direction (3, 0, 4) becomes (3, 0, 0).
  OdGeVector3d x = t.direction() - z * t.direction().dotProduct(z);
  // Nothing is left when the direction is zero or parallel to the normal; the plane's own x axis
  // stands in.
  if (x.isZeroLength()) x = OdGeMatrix3d::planeToWorld(z) * OdGeVector3d::kXAxis;
  x.normalize();
  OdGeMatrix3d m;
  m.setCoordSystem(t.position().transformBy(OdGeMatrix3d::planeToWorld(z)), x, z.crossProduct(x), z);
  return m;
}

void grid(const OdDbTable& t, OdRxObjectPtrArray& out) {
  const OdGeMatrix3d m = tableToWorld(t);
  double width = 0, height = 0;
  for (OdUInt32 c = 0; c < t.numColumns(); ++c) width += std::fabs(t.columnWidth(c));
  for (OdUInt32 r = 0; r < t.numRows(); ++r) height += std::fabs(t.rowHeight(r));
  // Written as a negated test so that NaN sizes fail it too. Returning here adds no entities.
  if (!(width > 0 && height > 0) || !std::isfinite(width + height)) return;
  auto line = [&](double x0, double y0, double x1, double y1) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setPropertiesFrom(&t);
    l->setStartPoint(m * OdGePoint3d(x0, y0, 0));
    l->setEndPoint(m * OdGePoint3d(x1, y1, 0));
    out.append(OdRxObjectPtr(l.get()));
  };
  // Text rotation is measured in the plane of the normal, so the table's x axis is brought into
  // that plane first.
  const OdGeVector3d across = (m * OdGeVector3d::kXAxis).transformBy(OdGeMatrix3d::worldToPlane(t.normal()));
  const double rotation = std::atan2(across.y, across.x);
  double y = 0;
  // The top edge; each row then adds its lower edge, so 3 rows give 4 lines.
  line(0, 0, width, 0);
  for (OdUInt32 r = 0; r < t.numRows(); ++r) {
    const double h = std::fabs(t.rowHeight(r));
    double x = 0;
    for (OdUInt32 c = 0; c < t.numColumns(); ++c) {
      const OdString s = t.textString(r, c);
      if (!s.isEmpty() && h > 0) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setPropertiesFrom(&t);
        // Centres the text in its row: with y 0 and h 10 the baseline is at -7 and the text
        // reaches up to -3, leaving 3 on both sides.
        text->setPosition(m * OdGePoint3d(x + kMarginToRow * h, y - h * (1 + kTextToRow) / 2, 0));
        text->setNormal(t.normal());
        text->setHeight(kTextToRow * h);
        text->setRotation(rotation);
        text->setTextString(s);
        out.append(OdRxObjectPtr(text.get()));
      }
      // Absolute widths, as in the total above, so the last vertical line meets the ends of the
      // horizontal ones.
      x += std::fabs(t.columnWidth(c));
    }
    y -= h;
    line(0, y, width, y);
  }
  double x = 0;
  line(0, 0, 0, -height);
  for (OdUInt32 c = 0; c < t.numColumns(); ++c) {
    x += std::fabs(t.columnWidth(c));
    line(x, 0, x, -height);
  }
}

}  // namespace

OdResult OdDbTable::explode(OdRxObjectPtrArray& entitySet) const {
  // The id must also open as a block record; if not, the table falls through to the other two
  // ways.
  if (!blockTableRecord().isNull() && blockTableRecord().isValid() &&
      !OdDbBlockTableRecord::cast(blockTableRecord().openObject().get()).isNull()) {
    OdDbBlockReferencePtr placed = OdDbBlockReference::createObject();
    placed->setPropertiesFrom(this);
    placed->setBlockTableRecord(blockTableRecord());
    placed->setPosition(position());
    placed->setScaleFactors(scaleFactors());
    placed->setNormal(normal());
    placed->setRotation(rotation());
    entitySet.append(OdRxObjectPtr(placed.get()));
    return eOk;
  }
  if (!proxyGraphics().isEmpty()) return oddbExplodeProxyGraphics(this, proxyGraphics(), entitySet);
  grid(*this, entitySet);
  return entitySet.isEmpty() ? eInvalidInput : eOk;
}
