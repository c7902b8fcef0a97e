/*
 * Turns a NURBS curve given as plain arrays into a stored host entity. import_nurbs moves the
 * control points through the insert transforms and hands them to store_nurbs, which checks the
 * counts, fills the shared entBuffer and puts the curve in the database. Colour, level, attributes
 * and the blanked flag are read from entBuffer, so they must be set beforehand. Both functions
 * return nothing, so a rejected curve is dropped silently.
 */
#include <cmath>
#include <cstring>

#include "host/Curves.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "import/host/NurbsBuilders.h"

namespace {
constexpr double kUntrimmedTol = 1e-5;
}

// Pass a point array only once: a second call with it would transform the points twice.
void import_nurbs(short pointCount, double (*points)[3], short knotCount, const double* knots,
                  uint8_t closed, uint8_t periodic, uint16_t degree, uint8_t rational,
                  const double* weights, double t0, double t1) {
  if (insert_xform_overflow() || pointCount <= 0 || !points) return;
  for (int i = 0; i < pointCount; ++i) xform_point(points[i]);
  store_nurbs(pointCount, knotCount, rational, closed, periodic, degree, points, knots, weights, t0,
              t1);
}

// The knot count must match exactly: a cubic with 4 points needs 4 + 3 + 1 = 8 knots.
void store_nurbs(int pointCount, int knotCount, uint8_t rational, uint8_t closed, uint8_t periodic,
                 uint16_t degree, const double (*points)[3], const double* knots,
                 const double* weights, double t0, double t1) {
  // A curve the host could not evaluate is not stored.
  if (pointCount < 2 || !points || !knots || degree < 1 || degree >= pointCount ||
      knotCount != pointCount + degree + 1 || pointCount > 0x7FFF || knotCount > 0x7FFF ||
      (rational && !weights))
    return;
  if (!pts_in_clip_window(3, pointCount, &points[0][0])) return;

  nb_type& nb = entBuffer.geom.nurbs;
  entBuffer.type = ENT_NURBS;
  nb.pointCount = static_cast<int16_t>(pointCount);
  nb.knotCount = static_cast<int16_t>(knotCount);
  nb.degree = static_cast<uint8_t>(degree);
  // Nothing of an ellipse built before may stay: its flags and plane are not this curve's.
  uint16_t flags = nb.nbFlags & static_cast<uint16_t>(~(NB_ELLIPSE_A | NB_ELLIPSE_B |
                                                        NB_NON_RATIONAL | NB_CLOSED | NB_PERIODIC));
  if (!rational) flags |= NB_NON_RATIONAL;
  if (closed) flags |= NB_CLOSED;
  if (periodic) flags |= NB_PERIODIC;
  nb.nbFlags = flags;
  nb.planeNormal[0] = nb.planeNormal[1] = nb.planeNormal[2] = 0.0;
  // A rational point takes four doubles with the weight first, so point 2 starts at index 8;
  // otherwise three, starting at index 6.
  nb.dimension = rational ? 4 : 3;
  if (!alloc_nurbs_data_ptr(&nb, 0)) return;
  for (int i = 0; i < pointCount; ++i) {
    double* p = nb.points + static_cast<size_t>(i) * nb.dimension;
    if (rational) {
      p[0] = weights[i];
      std::memcpy(p + 1, points[i], 3 * sizeof(double));
    } else {
      std::memcpy(p, points[i], 3 * sizeof(double));
    }
  }
  std::memcpy(nb.knots, knots, static_cast<size_t>(knotCount) * sizeof(double));
  // The full knot range goes in first; a trimmed curve gets its narrower range on the stored copy
  // below.
  nb.t1 = knots[0];
  nb.t2 = knots[knotCount - 1];
  nb.nbAux = 1;
  if (rational) nbrat_3d_to_4d(&nb);
  // Taken from the caller's array, not nb.points, which by now holds the weighted form of a
  // rational curve.
  std::memcpy(nb.firstPoint, points[0], sizeof nb.firstPoint);
  std::memcpy(nb.lastPoint, points[pointCount - 1], sizeof nb.lastPoint);
  if (!ent_in_clip_window(&entBuffer)) return;

  const bool importBlanked = (entBuffer.flags & ENT_FLAG_BLANKED) != 0;
  // With knots from 0 to 1, a range of 0 to 0.999999 counts as whole, while 0 to 0.9 takes the
  // trimmed path.
  if (std::fabs(t0 - knots[0]) <= kUntrimmedTol &&
      std::fabs(t1 - knots[knotCount - 1]) <= kUntrimmedTol) {
    put_nurbs_in_db(&nb, entBuffer.color, entBuffer.level, &entBuffer.attribs,
                    importBlanked ? 1 : 0, nullptr);
    return;
  }
  // Trimmed: stored hidden with its whole range, then cut to t0..t1 and shown.
  db_list_ent_type* eptr = nullptr;
  put_nurbs_in_db(&nb, entBuffer.color, entBuffer.level, &entBuffer.attribs, 1, &eptr);
  if (!eptr) return;
  ent stored;
  if (get_ent_from_eptr(eptr, &stored) != 0) return;
  // Both end points are evaluated while the entity still carries its full range; t1 and t2 are
  // narrowed only afterwards.
  eval_curve(&stored, 0, t0, stored.geom.nurbs.firstPoint, nullptr);
  eval_curve(&stored, 0, t1, stored.geom.nurbs.lastPoint, nullptr);
  stored.geom.nurbs.t1 = t0;
  stored.geom.nurbs.t2 = t1;
  if (!importBlanked) stored.flags = static_cast<uint16_t>(stored.flags & ~ENT_FLAG_BLANKED);
  rewrite_ent(&stored, 0);
  draw_ent(&stored, entBuffer.color);
}
