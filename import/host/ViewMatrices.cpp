/*
 * Builds the matrix that takes model space to a viewport's place on paper, and keeps such matrices
 * in a table reached by index. ViewportMatrixFromParams composes paper-to-view and view-to-world
 * matrices and joins their inverses, with the perspective between them. The ByView functions fetch
 * a stored matrix through GetViewMatrix and apply it in place; an index outside the table gives
 * the identity, which changes nothing.
 */
#include "import/host/ViewMatrices.h"

#include <cmath>
#include <cstring>

#include "import/host/CoordConversion.h"
#include "sdk/ge/OdGeTol.h"

std::vector<mymat> viewMatrices;

namespace {

constexpr double kOneOver42 = 0.023809523809523808;

// The view's axes in world coordinates: Z along the view direction, X = Z axis x dir.
void viewAxes(const OdGeVector3d& dir, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
  z = dir.normal(OdGeContext::gTol);
  x = OdGeVector3d::kZAxis.crossProduct(dir);
  // The cross product vanishes when dir runs along world Z, so it is tested before normalising.
  // For dir (0,-1,0) it gives x = (1,0,0) and y = (0,0,1).
  if (!x.isZeroLength(OdGeContext::gTol)) {
    x.normalize(OdGeContext::gTol);
    y = z.crossProduct(x);
  } else if (z.z >= 0.0) {
    x = OdGeVector3d::kXAxis;
    y = OdGeVector3d::kYAxis;
    z = OdGeVector3d::kZAxis;
  } else {
    // Looking from below, X is flipped together with Z so that the axes stay right-handed.
    x = -OdGeVector3d::kXAxis;
    y = OdGeVector3d::kYAxis;
    z = -OdGeVector3d::kZAxis;
  }
}

}  // namespace

void ViewportMatrixFromParams(const ViewportViewParams& view, OdGeMatrix3d& out) {
  const OdGePoint3d vc(view.viewCenter.x, view.viewCenter.y, 0.0);
  const double twist = -view.twistAngle;
  const double ratio = view.viewHeight / view.height;

  OdGeVector3d xAxis, yAxis, zAxis;
  viewAxes(view.viewDirection, xAxis, yAxis, zAxis);

  // Sends a paper point p to ratio * (p - centerPoint). With viewHeight 100 and height 5 the ratio
  // is 20, so 1 unit on paper covers 20 in the model.
  const OdGeMatrix3d ps2Dcs = OdGeMatrix3d::translation(OdGePoint3d::kOrigin - view.centerPoint) *
                              OdGeMatrix3d::scaling(ratio, view.centerPoint);

  OdGeMatrix3d matCoords;
  matCoords.setCoordSystem(OdGePoint3d::kOrigin, xAxis, yAxis, zAxis);
  // Read from right to left: shift by the view centre, turn into world axes, move to the target,
  // then twist about the target.
  const OdGeMatrix3d dcs2wcs = OdGeMatrix3d::rotation(twist, zAxis, view.viewTarget) *
                               OdGeMatrix3d::translation(view.viewTarget - OdGePoint3d::kOrigin) *
                               matCoords * OdGeMatrix3d::translation(vc - OdGePoint3d::kOrigin);

  OdGeMatrix3d perspMat;
  if (view.perspectiveOn) {
    const double aspect = view.width / view.height;
    const double f =
        view.viewHeight * view.lensLength * std::sqrt(1.0 + aspect * aspect) * kOneOver42;
    // A lens length of 0 has no focal point: show the view in parallel instead.
    if (f > 0.0 && std::isfinite(f)) {
      const double d = view.viewDirection.length();
      const double n = d - f;
      // The divisor becomes (d - z) / f, which is 1 at z = n. With d = 10 and f = 2, points at z =
      // 8 keep their size and points at z = 0 shrink to a fifth.
      perspMat[2][2] = (f - n) / f;
      perspMat[2][3] = (d - f) * n / f;
      perspMat[3][2] = -1.0 / f;
      perspMat[3][3] = d / f;
    }
  }
  out = ps2Dcs.inverse() * perspMat * dcs2wcs.inverse();
}

int AddViewMatrix(const OdGeMatrix3d& matrix) {
  mymat m;
  std::memcpy(m.m, matrix.entry, sizeof m.m);
  viewMatrices.push_back(m);
  return static_cast<int>(viewMatrices.size()) - 1;
}

void GetViewMatrix(int index, OdGeMatrix3d& out) {
  if (index < 0 || static_cast<size_t>(index) >= viewMatrices.size()) {
    out.setToIdentity();
    return;
  }
  std::memcpy(out.entry, viewMatrices[static_cast<size_t>(index)].m, sizeof out.entry);
}

void TransformPoint(double p[3], const OdGeMatrix3d& matrix) {
  OdGePoint3d q;
  ToGePoint(p, q);
  q.transformBy(matrix);
  ToHostPoint(q, p);
}

void TransformVector(double v[3], const OdGeMatrix3d& matrix) {
  OdGeVector3d w;
  ToGeVector(v, w);
  w.transformBy(matrix);
  ToHostVector(w, v);
}

void TransformPointByView(double p[3], int index) {
  OdGeMatrix3d m;
  GetViewMatrix(index, m);
  TransformPoint(p, m);
}

void TransformVectorByView(double v[3], int index) {
  OdGeMatrix3d m;
  GetViewMatrix(index, m);
  TransformVector(v, m);
}

void ScaleByView(double* length, int index) {
  OdGeMatrix3d m;
  GetViewMatrix(index, m);
  *length *= m.scale();
}
