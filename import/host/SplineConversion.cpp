/*
 * Copies a drawing spline's NURBS data into plain arrays and passes them to import_nurbs, which
 * transforms and stores the curve. The arrays are local vectors, so the in-place transform there
 * does not touch the spline. Exceptions are logged here and go no further.
 */
#include <vector>

#include "import/host/CoordConversion.h"
#include "import/host/NurbsBuilders.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbSpline.h"
#include "sdk/rx/OdError.h"

namespace {
constexpr double kCoordLimit = 1e38;
}

void ConvertSpline(OdSmartPtr<OdDbSpline> spline) {
  try {
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    OdGePoint3dArray controlPoints;
    OdGeDoubleArray knots, weights;
    double controlTol = 0.0, knotTol = 0.0;
    spline->getNurbsData(degree, rational, closed, periodic, controlPoints,
                         knots, weights, controlTol, knotTol);
    // Checked as size_t before the casts to short below, where 40000 points would turn into
    // -25536.
    const size_t pointCount = controlPoints.size();
    const size_t knotCount = knots.size();
    // The host counts in 16 bits; a curve it cannot hold, or one without points
    // or knots, is not stored.
    if (pointCount == 0 || knotCount == 0 || pointCount > 0x7FFF ||
        knotCount > 0x7FFF || degree < 1 || degree > 0xFFFF)
      return;
    // Surplus weights are ignored; too few would be read past their end.
    if (rational && weights.size() < pointCount)
      return;

    // Flat x, y, z triples, so point 2 starts at index 6; import_nurbs sees them as double[3]
    // rows.
    std::vector<double> points(pointCount * 3);
    for (size_t i = 0; i < pointCount; ++i) {
      double *p = &points[i * 3];
      ToHostPoint(controlPoints[static_cast<unsigned>(i)], p);
      // Only z is reset; x and y pass as converted.
      if (p[2] > kCoordLimit || p[2] < -kCoordLimit)
        p[2] = 0.0;
    }
    std::vector<double> knotValues(knotCount);
    for (size_t i = 0; i < knotCount; ++i)
      knotValues[i] = knots[static_cast<unsigned>(i)];
    std::vector<double> weightValues;
    if (rational) {
      weightValues.resize(pointCount);
      for (size_t i = 0; i < pointCount; ++i)
        weightValues[i] = weights[static_cast<unsigned>(i)];
    }
    // store_nurbs compares this range with the first and last knots to decide whether the curve is
    // trimmed.
    double t0 = 0.0, t1 = 0.0;
    spline->getStartParam(t0);
    spline->getEndParam(t1);
    import_nurbs(static_cast<short>(pointCount),
                 reinterpret_cast<double(*)[3]>(points.data()),
                 static_cast<short>(knotCount), knotValues.data(),
                 closed ? 1 : 0, periodic ? 1 : 0,
                 static_cast<uint16_t>(degree), rational ? 1 : 0,
                 rational ? weightValues.data() : nullptr, t0, t1);
  } catch (const OdError &error) {
    LogOdError(error);
  } catch (...) {
    LogUnknownException();
  }
}
