#pragma once

// The model-to-paper matrices of the paper-space viewports, kept in one table for the
// life of the library and addressed by index, and their application to host points,
// vectors and lengths.

#include <vector>

#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector3d.h"

// One view matrix: the 4x4 entries of an OdGeMatrix3d, row by row.
struct mymat {
  double m[16];
};

// Grows only: one entry per viewport converted, across imports.
extern std::vector<mymat> viewMatrices;

// The view parameters of a viewport as the matrix needs them.
struct ViewportViewParams {
  OdGeVector3d viewDirection;  // as stored, not normalised (its length drives a perspective)
  OdGePoint2d viewCenter;
  OdGePoint3d viewTarget;
  double twistAngle = 0.0;
  OdGePoint3d centerPoint;  // the viewport's centre on paper
  double viewHeight = 0.0;  // model-space height shown
  double height = 0.0;      // viewport height on paper
  double width = 0.0;
  double lensLength = 50.0;
  bool perspectiveOn = false;
};

// Model space to paper space for the viewport. A perspective whose focal length is not
// positive (lens length 0) is treated as a parallel view. Throws OdError for a view
// height of 0 (no inverse).
void ViewportMatrixFromParams(const ViewportViewParams& view, OdGeMatrix3d& out);

// The same from the open viewport (see ViewportMatrix.cpp); errors go to the caller.
class OdDbViewport;
template <class T>
class OdSmartPtr;
void GetViewportMatrix(OdSmartPtr<OdDbViewport> viewport, OdGeMatrix3d& out);

// Appends a copy; returns its index (the count before the append).
int AddViewMatrix(const OdGeMatrix3d& matrix);
// A copy of entry index, or the identity when index is not below the count.
void GetViewMatrix(int index, OdGeMatrix3d& out);

// In place, through the matrix itself (points with the homogeneous divide).
void TransformPoint(double p[3], const OdGeMatrix3d& matrix);
void TransformVector(double v[3], const OdGeMatrix3d& matrix);

// In place, through the matrix of index.
void TransformPointByView(double p[3], int index);
void TransformVectorByView(double v[3], int index);
// Multiplies the length by the matrix's scale factor.
void ScaleByView(double* length, int index);
