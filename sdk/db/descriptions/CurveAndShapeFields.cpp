// Field descriptions: splines, polylines and their vertices, meshes, points,
// traces, solids, faces and shapes.
#include "sdk/db/OdDbMeshes.h"
#include "sdk/db/OdDbPlanarEntities.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbSpline.h"
#include "sdk/db/codecs/FieldCodecs.h"
#include "sdk/db/descriptions/DescriptionCommon.h"

using namespace qvspec;

namespace {

// The POLYLINE record head shared by every polyline and mesh kind: 66 and the
// dummy point 10 (its z is the elevation of a 2-D polyline).
#define QV_POLY_HEAD QV_FIELD_CODEC("verticesFollow", 66, "66", qvcodec::polylineVerticesFollow())

// Describes a four-cornered flat entity for a class C that has corner0 to corner3, thickness and
// normal with their setters. Only the field names are parameters; the groups 10 to 13 are fixed,
// so n0 always goes with group 10 and corner0. It is a template because QV_FIELD binds each field
// to the members of a definite class.
template <class C>
std::vector<OdDbFieldSpec> cornerFields(const char* n0, const char* n1, const char* n2, const char* n3) {
  // The corners are passed on in file order, without any swap. In DXF the third and fourth corners
  // of these entities run crosswise: a unit square is (0,0), (1,0), (0,1), (1,1). Whoever draws
  // the outline has to go 0, 1, 3, 2.
  return {QV_FIELD(C, n0, 10, kPoint3d, corner0, setCorner0, p3()),
          QV_FIELD(C, n1, 11, kPoint3d, corner1, setCorner1, p3()),
          QV_FIELD(C, n2, 12, kPoint3d, corner2, setCorner2, p3()),
          QV_FIELD(C, n3, 13, kPoint3d, corner3, setCorner3, p3()),
          QV_FIELD(C, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
          QV_FIELD(C, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)};
}

// Besides single-record entities this covers families of records: a POLYLINE head, its VERTEX
// records and the closing SEQEND. Several classes share the names POLYLINE and VERTEX, and they
// are told apart by their segment and by the bits of group 70, which is why the flag defaults
// below differ from class to class.
std::vector<OdDbClassSpec> make() {
  std::vector<OdDbClassSpec> v;

  // The counts stand before the lists because they are limits for reading them. Each list has its
  // own repeated group, so knots, weights and points can be collected separately. The default
  // flags of 8 mean a planar spline in DXF, and a zero tangent stands for one that is not given.
  // Four of these fields get a different form for DWG below.
  v.push_back({"OdDbSpline", "SPLINE", 36, "OdDbCurve",
               {{"AcDbSpline",
                 {QV_FIELD(OdDbSpline, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbSpline, "splineFlags", 70, kInt16, splineFlags, setSplineFlags, i(8)),
                  QV_FIELD(OdDbSpline, "degree", 71, kInt16, degree, setDegree, i(3)),
                  // Counts 72-74 are written from the lists and read as limits.
                  QV_FIELD_CODEC("counts", 72, "72 73 74", qvcodec::splineCounts()),
                  QV_FIELD(OdDbSpline, "knotTolerance", 42, kDouble, knotTolerance, setKnotTolerance, d(1e-10), kOpt),
                  QV_FIELD(OdDbSpline, "controlPointTolerance", 43, kDouble, controlPointTolerance, setControlPointTolerance, d(1e-10), kOpt),
                  QV_FIELD(OdDbSpline, "fitTolerance", 44, kDouble, fitTolerance, setFitTolerance, d(1e-10), kOpt),
                  QV_FIELD(OdDbSpline, "startFitTangent", 12, kVector3d, startFitTangent, setStartFitTangent, OdDbFieldValue(OdGeVector3d()), kOpt),
                  QV_FIELD(OdDbSpline, "endFitTangent", 13, kVector3d, endFitTangent, setEndFitTangent, OdDbFieldValue(OdGeVector3d()), kOpt),
                  // Repeated: 40 knots, 41 weights, 10 control points, 11 fit points.
                  QV_FIELD_CODEC("knots", 40, "40", qvcodec::splineKnots()),
                  QV_FIELD_CODEC("weights", 41, "41", qvcodec::splineWeights()),
                  QV_FIELD_CODEC("controlPoints", 10, "10 20 30", qvcodec::splineControlPoints()),
                  QV_FIELD_CODEC("fitPoints", 11, "11 21 31", qvcodec::splineFitPoints())}}},
               true});
  // DWG files a spline by its fit data alone (1024) or by its control points
  // (closed, periodic, rational); planarity is not stored. How the spline was made
  // (the knots' spacing, the frame) goes along; the fit bit follows the fit points.
  qvfield::dwgForm(v.back(), "splineFlags", [](const OdDbObject* o, OdDb::DwgVersion) {
    // The cast is unchecked but holds for helices too, since OdDbHelix has OdDbSpline as its
    // parent.
    auto* s = static_cast<const OdDbSpline*>(o);
    const OdInt64 flags = s->splineFlags();
    // Bits 32 to 512 are passed on in either case. Then the fit points decide: with some, 1024 is
    // added and the low three bits are left out; without, the low three bits stay. Flags of 11
    // (closed, periodic, planar) give 3 without fit points and 1024 with them. A 1024 already in
    // the flags is in neither mask, so a stale one disappears when the fit points are gone.
    return OdDbFieldValue((flags & (32 | 64 | 128 | 256 | 512)) | (s->numFitPoints() > 0 ? 1024 : (flags & 7)));
  });
  // The fit data means nothing without fit points (as in DXF).
  qvfield::dwgForm(v.back(), "startFitTangent", [](const OdDbObject* o, OdDb::DwgVersion) {
    auto* s = static_cast<const OdDbSpline*>(o);
    // Empty means the field is absent, which is not the same as a zero vector: with fit points
    // present, a zero tangent is still passed on as a value. The version plays no part in this
    // choice.
    return s->numFitPoints() == 0 ? OdDbFieldValue() : OdDbFieldValue(s->startFitTangent());
  });
  // Uses the same test as the start tangent, so the two are present or absent together.
  qvfield::dwgForm(v.back(), "endFitTangent", [](const OdDbObject* o, OdDb::DwgVersion) {
    auto* s = static_cast<const OdDbSpline*>(o);
    return s->numFitPoints() == 0 ? OdDbFieldValue() : OdDbFieldValue(s->endFitTangent());
  });
  // Only the fit tolerance depends on the fit points. The knot and control point tolerances keep
  // their ordinary form, as they apply to the control point data.
  qvfield::dwgForm(v.back(), "fitTolerance", [](const OdDbObject* o, OdDb::DwgVersion) {
    auto* s = static_cast<const OdDbSpline*>(o);
    return s->numFitPoints() == 0 ? OdDbFieldValue() : OdDbFieldValue(s->fitTolerance());
  });
  // The helix segment comes on top of the spline's and reuses its groups: 10 is a control point
  // there and the axis point here, 40 a knot there and the base radius here, 42 the knot tolerance
  // there and the turn height here. Values must therefore be sorted by segment first, then by
  // group. The spline data is separate from these parameters, so setting turns through this entry
  // does not by itself reshape the curve.
  v.push_back({"OdDbHelix", "HELIX", 0, "OdDbSpline",
               {{"AcDbHelix",
                 {QV_FIELD_CODEC("versions", 90, "90 91", qvcodec::structure()),
                  QV_FIELD(OdDbHelix, "axisPoint", 10, kPoint3d, axisPoint, setAxisPoint, p3()),
                  QV_FIELD(OdDbHelix, "startPoint", 11, kPoint3d, startPoint, setStartPoint, p3()),
                  QV_FIELD(OdDbHelix, "axisVector", 12, kVector3d, axisVector, setAxisVector, zAxis()),
                  QV_FIELD(OdDbHelix, "baseRadius", 40, kDouble, baseRadius, setBaseRadius, d(1.0)),
                  QV_FIELD(OdDbHelix, "turns", 41, kDouble, turns, setTurns, d(3.0)),
                  QV_FIELD(OdDbHelix, "turnHeight", 42, kDouble, turnHeight, setTurnHeight, d(1.0)),
                  QV_FIELD(OdDbHelix, "twist", 290, kBool, twist, setTwist, b(true)),
                  QV_FIELD(OdDbHelix, "constrain", 280, kInt8, constrain, setConstrain, i(0))}}},
               true});

  // Unlike the POLYLINE kinds, this one holds its vertices in its own record. A new group 10
  // starts the next vertex, and the widths and bulge after it belong to that vertex, so the order
  // of the groups carries meaning. The points have no z; the height is the separate group 38. One
  // width for the whole line is group 43, distinct from the widths 40 and 41 of a vertex.
  v.push_back({"OdDbPolyline", "LWPOLYLINE", 77, "OdDbCurve",
               {{"AcDbPolyline",
                 {QV_FIELD_CODEC("numVerts", 90, "90", qvcodec::polylineVertexCount()),
                  QV_FIELD(OdDbPolyline, "polylineFlags", 70, kInt16, polylineFlags, setPolylineFlags, i(0)),
                  QV_FIELD(OdDbPolyline, "constantWidth", 43, kDouble, getConstantWidth, setConstantWidth, d(0.0), kOpt),
                  QV_FIELD(OdDbPolyline, "elevation", 38, kDouble, elevation, setElevation, d(0.0), kOpt),
                  QV_FIELD(OdDbPolyline, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
                  // Per vertex: 10/20 point, then 40, 41 widths, 42 bulge, 91 id.
                  QV_FIELD_CODEC("vertices", 10, "10 20 40 41 42 91", qvcodec::polylineVertices()),
                  QV_FIELD(OdDbPolyline, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)}}},
               true});

  // Here group 10 is a real field, so this kind does without the dummy point codec. Only z counts:
  // an elevation of 3 goes out as (0, 0, 3), and x and y are dropped on reading. opensComplex
  // marks a record whose vertices follow as records of their own up to SEQEND; without the mark
  // they would not be tied to this head.
  v.push_back({"OdDb2dPolyline", "POLYLINE", 15, "OdDbCurve",
               {{"AcDb2dPolyline",
                 {QV_POLY_HEAD,
                  QV_FIELD_FN(OdDb2dPolyline, "elevation", 10, kPoint3d, OdGePoint3d(0, 0, c->elevation()),
                              c->setElevation(odFieldAsPoint3d(v).z), p3()),
                  QV_FIELD(OdDb2dPolyline, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
                  QV_FIELD(OdDb2dPolyline, "polyFlags", 70, kInt16, polyFlags, setPolyFlags, i(0)),
                  QV_FIELD(OdDb2dPolyline, "defaultStartWidth", 40, kDouble, defaultStartWidth, setDefaultStartWidth, d(0.0), kOpt),
                  QV_FIELD(OdDb2dPolyline, "defaultEndWidth", 41, kDouble, defaultEndWidth, setDefaultEndWidth, d(0.0), kOpt),
                  QV_FIELD(OdDb2dPolyline, "curveType", 75, kInt16, curveType, setCurveType, i(0), kOpt),
                  QV_FIELD(OdDb2dPolyline, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)}}},
               true, {.opensComplex = true}});
  // Each vertex has its own z, so the head's point says nothing and is left to a codec. The
  // default flag 8 is what makes a POLYLINE three-dimensional in DXF; with 0 the same record would
  // read as a 2-D polyline.
  v.push_back({"OdDb3dPolyline", "POLYLINE", 16, "OdDbCurve",
               {{"AcDb3dPolyline",
                 {QV_POLY_HEAD,
                  QV_FIELD_CODEC("dummyPoint", 10, "10 20 30", qvcodec::polylineDummyPoint()),
                  QV_FIELD(OdDb3dPolyline, "polyFlags", 70, kInt16, polyFlags, setPolyFlags, i(8)),
                  QV_FIELD(OdDb3dPolyline, "curveType", 75, kInt16, curveType, setCurveType, i(0), kOpt)}}},
               true, {.opensComplex = true}});
  // Flag 16 marks the polygon mesh. mSize and nSize give the grid that the following vertices
  // fill, so a plain 4 by 3 mesh needs 12 of them. These sizes are stored values, not derived from
  // the vertices here, and have to be kept in step with them.
  v.push_back({"OdDbPolygonMesh", "POLYLINE", 30, "OdDbEntity",
               {{"AcDbPolygonMesh",
                 {QV_POLY_HEAD,
                  QV_FIELD_CODEC("dummyPoint", 10, "10 20 30", qvcodec::polylineDummyPoint()),
                  QV_FIELD(OdDbPolygonMesh, "polyFlags", 70, kInt16, polyFlags, setPolyFlags, i(16)),
                  QV_FIELD(OdDbPolygonMesh, "mSize", 71, kInt16, mSize, setMSize, i(0)),
                  QV_FIELD(OdDbPolygonMesh, "nSize", 72, kInt16, nSize, setNSize, i(0)),
                  QV_FIELD(OdDbPolygonMesh, "mSurfaceDensity", 73, kInt16, mSurfaceDensity, setMSurfaceDensity, i(0), kOpt),
                  QV_FIELD(OdDbPolygonMesh, "nSurfaceDensity", 74, kInt16, nSurfaceDensity, setNSurfaceDensity, i(0), kOpt),
                  QV_FIELD(OdDbPolygonMesh, "surfaceType", 75, kInt16, surfaceType, setSurfaceType, i(0), kOpt)}}},
               true, {.opensComplex = true}});
  // Groups 71 and 72 are totals in this kind, not the sides of a grid as in the polygon mesh; flag
  // 64 tells which meaning holds. Two sorts of VERTEX record follow the head: the points, then the
  // faces that refer to them by number.
  v.push_back({"OdDbPolyFaceMesh", "POLYLINE", 29, "OdDbEntity",
               {{"AcDbPolyFaceMesh",
                 {QV_POLY_HEAD,
                  QV_FIELD_CODEC("dummyPoint", 10, "10 20 30", qvcodec::polylineDummyPoint()),
                  QV_FIELD(OdDbPolyFaceMesh, "polyFlags", 70, kInt16, polyFlags, setPolyFlags, i(64)),
                  QV_FIELD(OdDbPolyFaceMesh, "numVertices", 71, kInt16, numVertices, setNumVertices, i(0)),
                  QV_FIELD(OdDbPolyFaceMesh, "numFaces", 72, kInt16, numFaces, setNumFaces, i(0))}}},
               true, {.opensComplex = true}});

  // VERTEX records: AcDbVertex, then the kind's own segment.
  v.push_back({"OdDbVertex", "", 0, "OdDbEntity", {{"AcDbVertex", {}}}, true});
  // The bulge is the tangent of a quarter of the arc's angle: 0 is a straight segment, 1 a half
  // circle, and the sign gives the side. It describes the segment that starts at this vertex.
  v.push_back({"OdDb2dVertex", "VERTEX", 10, "OdDbVertex",
               {{"AcDb2dVertex",
                 {QV_FIELD(OdDb2dVertex, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDb2dVertex, "startWidth", 40, kDouble, startWidth, setStartWidth, d(0.0), kOpt),
                  QV_FIELD(OdDb2dVertex, "endWidth", 41, kDouble, endWidth, setEndWidth, d(0.0), kOpt),
                  QV_FIELD(OdDb2dVertex, "bulge", 42, kDouble, bulge, setBulge, d(0.0), kOpt),
                  QV_FIELD(OdDb2dVertex, "vertexFlags", 70, kInt16, vertexFlags, setVertexFlags, i(0)),
                  QV_FIELD(OdDb2dVertex, "tangent", 50, kAngle, tangent, setTangent, d(0.0), kOpt),
                  QV_FIELD(OdDb2dVertex, "vertexIdentifier", 91, kInt32, vertexIdentifier, setVertexIdentifier, i(0), kOpt | since(OdDb::vAC13))}}},
               true});
  // The default flag 32 marks a vertex of a 3-D polyline, matching the 8 in its head.
  v.push_back({"OdDb3dPolylineVertex", "VERTEX", 11, "OdDbVertex",
               {{"AcDb3dPolylineVertex",
                 {QV_FIELD(OdDb3dPolylineVertex, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDb3dPolylineVertex, "vertexFlags", 70, kInt16, vertexFlags, setVertexFlags, i(32))}}},
               true});
  // The default flag 64 marks a vertex of a polygon mesh. The polyface vertex below has this bit
  // as well, so testing for 64 alone does not separate the two.
  v.push_back({"OdDbPolygonMeshVertex", "VERTEX", 12, "OdDbVertex",
               {{"AcDbPolygonMeshVertex",
                 {QV_FIELD(OdDbPolygonMeshVertex, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDbPolygonMeshVertex, "vertexFlags", 70, kInt16, vertexFlags, setVertexFlags, i(64))}}},
               true});
  // 192 is 128 and 64 together: 128 says that the record belongs to a polyface mesh, 64 that it
  // holds a point. A face record has the 128 without the 64.
  v.push_back({"OdDbPolyFaceMeshVertex", "VERTEX", 13, "OdDbVertex",
               {{"AcDbPolyFaceMeshVertex",
                 {QV_FIELD(OdDbPolyFaceMeshVertex, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDbPolyFaceMeshVertex, "vertexFlags", 70, kInt16, vertexFlags, setVertexFlags, i(192))}}},
               true});
  // A face has no place of its own, only numbers of vertices, hence the dummy point. The field
  // names count from 1 and getVertexAt from 0, so vertex1 is index 0. The vertices themselves are
  // numbered from 1 in DXF, which leaves 0 for an unused corner, and a negative number hides the
  // edge that starts there: 1, 2, -3, 0 is a triangle whose third edge is invisible. Values are
  // narrowed to 16 bits on reading.
  v.push_back({"OdDbFaceRecord", "VERTEX", 14, "OdDbVertex",
               {{"AcDbFaceRecord",
                 {QV_FIELD_CODEC("dummyPoint", 10, "10 20 30", qvcodec::polylineDummyPoint()),
                  QV_FIELD(OdDbFaceRecord, "vertexFlags", 70, kInt16, vertexFlags, setVertexFlags, i(128)),
                  QV_FIELD_FN(OdDbFaceRecord, "vertex1", 71, kInt16, c->getVertexAt(0), c->setVertexAt(0, static_cast<OdInt16>(odFieldAsInt(v))), i(0)),
                  QV_FIELD_FN(OdDbFaceRecord, "vertex2", 72, kInt16, c->getVertexAt(1), c->setVertexAt(1, static_cast<OdInt16>(odFieldAsInt(v))), i(0)),
                  QV_FIELD_FN(OdDbFaceRecord, "vertex3", 73, kInt16, c->getVertexAt(2), c->setVertexAt(2, static_cast<OdInt16>(odFieldAsInt(v))), i(0), kOpt),
                  QV_FIELD_FN(OdDbFaceRecord, "vertex4", 74, kInt16, c->getVertexAt(3), c->setVertexAt(3, static_cast<OdInt16>(odFieldAsInt(v))), i(0), kOpt)}}},
               true});
  // Has no segments because the record itself is the message: it ends the run of vertices that an
  // opensComplex head began.
  v.push_back({"OdDbSequenceEnd", "SEQEND", 6, "OdDbEntity", {}, true});

  // The rotation turns the mark drawn for the point and does not affect its position.
  v.push_back({"OdDbPoint", "POINT", 27, "OdDbEntity",
               {{"AcDbPoint",
                 {QV_FIELD(OdDbPoint, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDbPoint, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
                  QV_FIELD(OdDbPoint, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt),
                  QV_FIELD(OdDbPoint, "ecsRotation", 50, kAngle, ecsRotation, setEcsRotation, d(0.0), kOpt)}}},
               true});
  // The segment's field list is built by the shared template, so a change there affects solids as
  // well.
  v.push_back({"OdDbTrace", "TRACE", 32, "OdDbEntity",
               {{"AcDbTrace", cornerFields<OdDbTrace>("corner0", "corner1", "corner2", "corner3")}}, true});
  // The segment is AcDbTrace here too, as DXF solids use that name. Only the record name and the
  // number separate a solid from a trace, so do not rename the segment after the class.
  v.push_back({"OdDbSolid", "SOLID", 31, "OdDbEntity",
               {{"AcDbTrace", cornerFields<OdDbSolid>("corner0", "corner1", "corner2", "corner3")}}, true});
  // Not built with cornerFields: a face has no thickness or normal, and its corners run around the
  // outline in order. The edge flags have one bit per edge, starting with the edge from vertex0:
  // 5, which is 1 and 4, hides the first and the third.
  v.push_back({"OdDbFace", "3DFACE", 28, "OdDbEntity",
               {{"AcDbFace",
                 {QV_FIELD(OdDbFace, "vertex0", 10, kPoint3d, vertex0, setVertex0, p3()),
                  QV_FIELD(OdDbFace, "vertex1", 11, kPoint3d, vertex1, setVertex1, p3()),
                  QV_FIELD(OdDbFace, "vertex2", 12, kPoint3d, vertex2, setVertex2, p3()),
                  QV_FIELD(OdDbFace, "vertex3", 13, kPoint3d, vertex3, setVertex3, p3()),
                  QV_FIELD(OdDbFace, "invisibleEdgeFlags", 70, kInt16, invisibleEdgeFlags, setInvisibleEdgeFlags, i(0), kOpt)}}},
               true});
  // The name is a kString, unlike the dimension's block, which uses the same group 2 as a
  // kSymbolName: a shape is named within a shape file and is not a symbol table record, so no id
  // is looked up. The oblique angle is group 51 here but 52 in dimensions.
  v.push_back({"OdDbShape", "SHAPE", 33, "OdDbEntity",
               {{"AcDbShape",
                 {QV_FIELD(OdDbShape, "thickness", 39, kDouble, thickness, setThickness, d(0.0), kOpt),
                  QV_FIELD(OdDbShape, "position", 10, kPoint3d, position, setPosition, p3()),
                  QV_FIELD(OdDbShape, "size", 40, kDouble, size, setSize, d(1.0)),
                  QV_FIELD(OdDbShape, "name", 2, kString, name, setName, s("")),
                  QV_FIELD(OdDbShape, "rotation", 50, kAngle, rotation, setRotation, d(0.0), kOpt),
                  QV_FIELD(OdDbShape, "widthFactor", 41, kDouble, widthFactor, setWidthFactor, d(1.0), kOpt),
                  QV_FIELD(OdDbShape, "oblique", 51, kAngle, oblique, setOblique, d(0.0), kOpt),
                  QV_FIELD(OdDbShape, "normal", 210, kVector3d, normal, setNormal, zAxis(), kOpt)}}},
               true});
  return v;
}

// The variable and make have the same names in the annotation descriptions. The unnamed namespaces
// keep them apart, so both must stay inside theirs.
qvfield::Registrar g_registrar(&make);

}  // namespace
