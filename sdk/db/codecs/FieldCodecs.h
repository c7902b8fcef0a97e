// The codecs that class descriptions name for their spots of repeated groups, one
// per spot (OdDbFieldCodec.h says what a codec does).
#pragma once

#include "sdk/db/OdDbFieldCodec.h"

class OdResBuf;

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

// Surfaces: a placement of how a surface was made, 16 reals (row by row) under one code,
// kept under the name given; the entities it was made from, per entity its type (90, or
// 91 for a swept surface's path), 90 its bit count and 310 its bytes.
const OdDbFieldCodec* surfacePlacement(const char* name, int code);
const OdDbFieldCodec* surfaceEntities();

// LTYPE: per dash 49 its length, then 74 flags, 75 shape number, 340 shape style, 46 scale,
// 50 rotation, 44/45 offset, 9 text.
const OdDbFieldCodec* linetypeDashes();

// DICTIONARY: 3 each entry's name, then 350 its id (360 when the dictionary owns it hard).
const OdDbFieldCodec* dictionaryEntries();
// GROUP: 340 each entity.
const OdDbFieldCodec* groupEntities();
// VIEWPORT: 331 each frozen layer (341 in DWG records).
const OdDbFieldCodec* viewportFrozenLayers();
// XRECORD: every group is data, in order.
const OdDbFieldCodec* xrecordData();
// MLINESTYLE: 71 the element count; per element 49 offset, 62 colour, 6 linetype.
const OdDbFieldCodec* mlineStyleElements();

// Any entity: the graphics its class drew (92 or 160 their size, 310 chunks).
const OdDbFieldCodec* proxyGraphics();
// ACAD_PROXY_ENTITY, ACAD_PROXY_OBJECT: graphics, data and the ids the data refers to.
template <class Proxy>
const OdDbFieldCodec* proxyGraphicsAndData();

// Structure, read and written as nothing (counts the writers work out).
const OdDbFieldCodec* structure();
// Kept as the file gave them, written back with the object's other kept groups.
const OdDbFieldCodec* keptAsRead();
// INSERT: 66 = 1 when attributes follow.
const OdDbFieldCodec* insertAttributesFollow();
// POLYLINE: 66 = 1 (its vertices follow) and the point of zeros, in DXF only.
const OdDbFieldCodec* polylineVerticesFollow();
const OdDbFieldCodec* polylineDummyPoint();

// Whether an insert is followed by attribute records (group 66 = 1, then ATTRIB ... SEQEND).
bool attributesFollow(const OdDbObject* object);
// A resbuf entry in the form of the value it holds.
void writeResBufValue(const OdResBuf& rb, OdDbDxfFiler& out);

// HATCH: 2 the pattern's name and 70 solid fill, set with the pattern type (76, after the
// hatch style); 91 the boundary loops; 78 the pattern lines; 98 the seed points; 450 the
// gradient.
const OdDbFieldCodec* hatchPattern();
const OdDbFieldCodec* hatchPatternType();
const OdDbFieldCodec* hatchLoops();
const OdDbFieldCodec* hatchPatternLines();
const OdDbFieldCodec* hatchSeedPoints();
const OdDbFieldCodec* hatchGradient();

// MTEXT: the contents (3 pieces, then 1), and 50 the rotation where no direction (11) is given.
const OdDbFieldCodec* mtextContents();
const OdDbFieldCodec* mtextRotation();

// STYLE: the TrueType face in ACAD extended data (1001, 1000 typeface, 1071 flags).
const OdDbFieldCodec* textStyleFont();
// BLOCK: what it says of its block record: 2 (and 3) the name, 70 the flags, 10 the origin,
// 1 the path, 4 the description.
const OdDbFieldCodec* blockName();
const OdDbFieldCodec* blockFlags();
const OdDbFieldCodec* blockOrigin();
const OdDbFieldCodec* blockPathName();
const OdDbFieldCodec* blockDescription();

// PDFUNDERLAY, DWFUNDERLAY: 11/21 the clip vertices (with 281 and 282 among them).
const OdDbFieldCodec* underlayClipBoundary();
// VIEWPORT of R12: the view in ACAD MVIEW extended data.
const OdDbFieldCodec* viewportR12ViewData();

// The one codec object of a kind (made on first use, so that descriptions built at load
// time may name it).
template <class Codec, auto... args>
const OdDbFieldCodec* theCodec() {
  static const Codec codec(args...);
  return &codec;
}

}  // namespace qvcodec
