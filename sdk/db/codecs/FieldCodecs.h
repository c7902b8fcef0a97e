// The codecs that class descriptions name for their spots of repeated groups, one
// per spot (OdDbFieldCodec.h says what a codec does).
#pragma once

#include "sdk/db/OdDbFieldCodec.h"

namespace qvcodec {

// LWPOLYLINE: the vertex count (90), written from the vertices and read as nothing more.
const OdDbFieldCodec* polylineVertexCount();
// LWPOLYLINE: per vertex 10/20 the point, then 40/41 the widths, 42 the bulge (91 an id
// that is not kept).
const OdDbFieldCodec* polylineVertices();

// SPLINE: the counts of knots, control points and fit points (72-74), written from the
// lists and read as nothing more.
const OdDbFieldCodec* splineCounts();
const OdDbFieldCodec* splineKnots();          // 40 each
const OdDbFieldCodec* splineWeights();        // 41 each, of a rational spline
const OdDbFieldCodec* splineControlPoints();  // 10/20/30 each
const OdDbFieldCodec* splineFitPoints();      // 11/21/31 each

// LEADER: 76 the vertex count, then the vertices in 10/20/30.
const OdDbFieldCodec* leaderVertices();

// MLINE: the vertex count (72), written from the vertices and read as nothing more.
const OdDbFieldCodec* mlineVertexCount();
// MLINE: per vertex 11 the point, 12 the direction, 13 the miter, then per element the
// counts 74 and 75 with their 41 and 42 parameters.
const OdDbFieldCodec* mlineVertices();
// IMAGE, WIPEOUT: 91 the count, then the clip vertices in 14/24.
const OdDbFieldCodec* imageClipBoundary();
// OLE2FRAME: 90 the length, 310 the data, 1 "OLE".
const OdDbFieldCodec* oleData();

// LTYPE: per dash 49 its length, then 74 flags, 75 shape number, 340 shape style, 46 scale,
// 50 rotation, 44/45 offset, 9 text.
const OdDbFieldCodec* linetypeDashes();

// Surfaces: a placement of how a surface was made, 16 reals (row by row) under one code,
// kept under the name given; the entities it was made from, per entity its type (90, or
// 91 for a swept surface's path), 90 its bit count and 310 its bytes.
const OdDbFieldCodec* surfacePlacement(const char* name, int code);
const OdDbFieldCodec* surfaceEntities();

// HATCH: 2 the pattern's name and 70 solid fill, set with the pattern type (76, after the
// hatch style); 91 the boundary loops; 78 the pattern lines; 98 the seed points; 450 the
// gradient.
const OdDbFieldCodec* hatchPattern();
const OdDbFieldCodec* hatchPatternType();
const OdDbFieldCodec* hatchLoops();
const OdDbFieldCodec* hatchPatternLines();
const OdDbFieldCodec* hatchSeedPoints();
const OdDbFieldCodec* hatchGradient();

// The one codec object of a kind (made on first use, so that descriptions built at load
// time may name it).
template <class Codec, auto... args>
const OdDbFieldCodec* theCodec() {
  static const Codec codec(args...);
  return &codec;
}

}  // namespace qvcodec
