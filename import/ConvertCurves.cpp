// Conversion rows of points, lines, circles, arcs, ellipses, splines, helices and
// leaders.

#include <cmath>
#include <vector>

#include "import/CurveRanges.h"
#include "import/EntityConversions.h"
#include "import/HostGeometry.h"
#include "import/host/LeaderBuilder.h"
#include "import/host/NurbsBuilders.h"
#include "import/host/PrimitiveBuilders.h"
#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbLeader.h"
#include "sdk/db/OdDbPlanarEntities.h"
#include "sdk/db/OdDbSpline.h"

namespace {

// End of the full parameter range, the starting value for an ellipse's end parameter.
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void ConvertPointEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbPointPtr point = entity;
  // A piece made in memory may have no drawing behind it: its PDMODE is the default.
  const OdDbDatabase* db = point->database();
  const int pdmode = db ? static_cast<int>(db->getPDMODE()) : 0;
  import_point(hostPoint(point->position()), pdmode);
}

void ConvertLineEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbLinePtr line = entity;
  // Points go through hostPoint; a bare length such as the thickness is multiplied by unitScale
  // here.
  import_line(hostPoint(line->startPoint()), hostPoint(line->endPoint()),
              line->thickness() * unitScale, 1);
}

void ConvertCircleEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbCirclePtr circle = entity;
  // The normal is a direction, so unlike the radius and thickness it takes no unit scale.
  import_circle(1, hostPoint(circle->center()), circle->radius() * unitScale,
                hostVector(circle->normal()), circle->thickness() * unitScale);
}

void ConvertArcEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbArcPtr arc = entity;
  // The getters' status is not checked, so the zeros stand in for a value that a getter leaves
  // unset.
  double start = 0.0;
  double end = 0.0;
  double area = 0.0;
  arc->getStartParam(start);
  arc->getEndParam(end);
  arc->getArea(area);
  // Radius and area are both passed in drawing units; a scaled radius would no longer match the
  // area. The host takes a start angle and a sweep, not an end angle.
  const double sweep = ArcSweep(start, end, arc->radius(), area);
  import_arc(1, hostPoint(arc->center()), arc->radius() * unitScale, hostVector(arc->normal()),
             start, sweep, arc->thickness() * unitScale);
}

// Prefers the spline form of the ellipse, and builds host ellipses only when the drawing library
// gives no spline.
void ConvertEllipseEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbEllipsePtr ellipse = entity;
  OdDbSplinePtr spline;
  if (ellipse->getSpline(&spline) == eOk && !spline.isNull()) {
    ConvertSpline(spline);
    return;
  }
  const HostXyz centre = hostPoint(ellipse->center());
  HostXyz major = hostVector(ellipse->majorAxis());
  // The major axis carries a length as well as a direction, so it must be scaled, unlike the
  // normal. The ratio has no unit: a major axis of 10 with ratio 0.5 means a minor one of 5, and
  // at a scale of 25.4 they become 254 and 127.
  if (unitScaleOn) ScaleHostVector(major);
  const HostXyz normal = hostVector(ellipse->normal());
  const double ratio = ellipse->radiusRatio();

  // The starting values describe a whole ellipse, from 0 to two pi.
  double startParam = 0.0;
  double endParam = kTwoPi;
  ellipse->getStartParam(startParam);
  ellipse->getEndParam(endParam);
  OdGePoint3d startPt, endPt;
  ellipse->getStartPoint(startPt);
  ellipse->getEndPoint(endPt);
  const HostXyz startPoint = hostPoint(startPt);
  const HostXyz endPoint = hostPoint(endPt);

  // The array has room for two pieces, the most SplitEllipseRange may return. A piece's flags tell
  // whether the ellipse's own start or end point goes with it; null is passed otherwise.
  EllipsePiece pieces[2];
  const int count = SplitEllipseRange(startParam, endParam, pieces);
  for (int i = 0; i < count; ++i)
    import_ellipse(centre, major, ratio, normal, pieces[i].start, pieces[i].end,
                   pieces[i].startPoint ? startPoint.v : nullptr,
                   pieces[i].endPoint ? endPoint.v : nullptr);
}

void ConvertSplineEntity(OdDbEntity* entity, const ConversionCall&) {
  ConvertSpline(OdDbSplinePtr(entity));
}

// A helix is the spline it is made of.
void ConvertHelixEntity(OdDbEntity* entity, const ConversionCall&) {
  // The cast holds because the helix class derives from the spline class.
  ConvertSpline(OdDbSplinePtr(entity));
}

void ConvertLeaderEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbLeaderPtr leader = entity;
  const int count = leader->numVertices();
  // Also keeps a negative count from becoming a huge size in the vector below.
  if (count <= 0) return;
  std::vector<double> points(3 * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Coordinates lie flat, three to a vertex: vertex 2 takes elements 6 to 8.
    double* p = &points[3 * static_cast<size_t>(i)];
    ToHostPoint(leader->vertexAt(i), p);
    // An absurdly large height is flattened to zero so that the vertex still counts; x and y are
    // kept as they are.
    if (p[2] > 1e38 || p[2] < -1e38) p[2] = 0.0;
  }
  // The cast views the flat array as count rows of three, which is why the vector must hold
  // exactly x, y, z in turn.
  import_leader(reinterpret_cast<const double(*)[3]>(points.data()), count,
                hostVector(leader->normal()), leader->hasArrowHead() ? 1 : 0,
                leader->dimasz() * unitScale);
}
