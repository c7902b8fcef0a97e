// Conversion rows of the three polyline classes and of polyface and polygon meshes.

#include <cstddef>
#include <vector>

#include "import/EntityConversions.h"
#include "import/ExplodeFallbacks.h"
#include "import/HostGeometry.h"
#include "import/host/PolylineBuilder.h"
#include "import/host/PrimitiveBuilders.h"
#include "sdk/db/OdDbMeshes.h"
#include "sdk/db/OdDbPolylines.h"

namespace {

// The buffer is emptied on every way out, so that a polyline cut short by an error does
// not leak into the next one.
struct PolyBufferScope {
  ~PolyBufferScope() { free_poly_buffer(); }
};

bool uses2dVertex(OdDb::Poly2dType polyType, OdDb::Vertex2dType vertexType) {
  switch (polyType) {
    case OdDb::k2dSimplePoly:
      return vertexType == OdDb::k2dVertex;
    case OdDb::k2dFitCurvePoly:
      return vertexType == OdDb::k2dCurveFitVertex;
    case OdDb::k2dQuadSplinePoly:
    case OdDb::k2dCubicSplinePoly:
      return vertexType == OdDb::k2dSplineFitVertex;
  }
  return false;
}

bool uses3dVertex(OdDb::Poly3dType polyType, OdDb::Vertex3dType vertexType) {
  if (polyType == OdDb::k3dSimplePoly) return vertexType == OdDb::k3dSimpleVertex;
  return vertexType == OdDb::k3dFitVertex;
}

}  // namespace

void Convert2dPolylineEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDb2dPolylinePtr poly = entity;
  PolyBufferScope scope;
  begin_poly(1, poly->isClosed() ? 1 : 0, 0, poly->elevation() * unitScale,
             hostVector(poly->normal()), poly->thickness() * unitScale);
  const OdDb::Poly2dType polyType = poly->polyType();
  for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::cast(it->entity(OdDb::kForRead).get());
    if (vertex.isNull() || !uses2dVertex(polyType, vertex->vertexType())) continue;
    add_poly_vertex(hostPoint(vertex->position()), vertex->bulge());
  }
  build_poly(0);
}

void ConvertLwPolylineEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbPolylinePtr poly = entity;
  PolyBufferScope scope;
  begin_poly(1, poly->isClosed() ? 1 : 0, 0, poly->elevation() * unitScale,
             hostVector(poly->normal()), poly->thickness() * unitScale);
  for (unsigned i = 0; i < poly->numVerts(); ++i) {
    OdGePoint2d p;
    poly->getPointAt(i, p);
    HostXyz vertex;
    ToHostPoint2d(p, vertex.v);
    add_poly_vertex(vertex, poly->getBulgeAt(i));
  }
  build_poly(0);
}

void Convert3dPolylineEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDb3dPolylinePtr poly = entity;
  PolyBufferScope scope;
  const double zAxis[3] = {0.0, 0.0, 1.0};
  begin_poly(0, poly->isClosed() ? 1 : 0, 0, 0.0, zAxis, 0.0);
  const OdDb::Poly3dType polyType = poly->polyType();
  for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(it->entity(OdDb::kForRead).get());
    if (vertex.isNull() || !uses3dVertex(polyType, vertex->vertexType())) continue;
    add_poly_vertex(hostPoint(vertex->position()), 0.0);
  }
  build_poly(0);
}

// The faces come back as pieces that keep the mesh's host attributes.
void ConvertPolyFaceMeshEntity(OdDbEntity* entity, const ConversionCall&) {
  ExplodeToBlockAndConvert(entity->objectId(), 1);
}

// The M x N grid as lines along both directions, closing rows and columns where the mesh
// is closed. A vertex list shorter than the grid leaves the missing points out, with
// every line that would end at one.
void ConvertPolygonMeshEntity(OdDbEntity* entity, const ConversionCall&) {
  OdDbPolygonMeshPtr mesh = entity;
  const int m = mesh->mSize();
  const int n = mesh->nSize();
  if (m <= 1 || n <= 1) return;
  const size_t gridSize = static_cast<size_t>(m) * static_cast<size_t>(n);

  std::vector<HostXyz> grid;
  for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done() && grid.size() < gridSize;
       it->step()) {
    OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::cast(it->entity(OdDb::kForRead).get());
    if (!vertex.isNull()) grid.push_back(hostPoint(vertex->position()));
  }
  const size_t filled = grid.size();
  auto line = [&](int i1, int j1, int i2, int j2) {
    const size_t a = static_cast<size_t>(i1) * n + j1;
    const size_t b = static_cast<size_t>(i2) * n + j2;
    if (a < filled && b < filled) import_line(grid[a], grid[b], 0.0, 1);
  };
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) {
      if (j < n - 1)
        line(i, j, i, j + 1);
      else if (mesh->isNClosed())
        line(i, n - 1, i, 0);
      if (i < m - 1)
        line(i, j, i + 1, j);
      else if (mesh->isMClosed())
        line(m - 1, j, 0, j);
    }
  }
}
