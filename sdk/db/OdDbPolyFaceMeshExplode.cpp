// Exploding a poly-face mesh: one 3-D face per face record.

#include <vector>

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbMeshes.h"
#include "sdk/db/OdDbPlanarEntities.h"

namespace {

// The piece keeps what the mesh shows with: layer, colour, linetype and its scale,
// lineweight, visibility.
void copyDisplayProperties(const OdDbEntity& from, OdDbEntity& to) {
  to.setLayer(from.layerId());
  to.setColor(from.color());
  to.setLinetype(from.linetypeId());
  to.setLinetypeScale(from.linetypeScale());
  to.setLineWeight(from.lineWeight());
  to.setVisibility(from.visibility());
}

}  // namespace

// Face records index the vertex records from 1; a negative index hides the edge that
// starts at that vertex, and a 0 in the fourth place makes the face a triangle, whose
// closing edge is the one that starts at its third vertex. Faces naming a vertex that
// is not there are left out.
OdResult OdDbPolyFaceMesh::explode(OdRxObjectPtrArray& entitySet) const {
  OdGePoint3dArray vertices;
  std::vector<OdDbFaceRecordPtr> faces;
  for (OdDbObjectIteratorPtr it = vertexIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::cast(e.get()); !v.isNull())
      vertices.append(v->position());
    else if (OdDbFaceRecordPtr f = OdDbFaceRecord::cast(e.get()); !f.isNull())
      faces.push_back(f);
  }
  for (const OdDbFaceRecordPtr& f : faces) {
    int index[4];
    for (int k = 0; k < 4; ++k) index[k] = f->getVertexAt(k);
    const bool triangle = index[3] == 0;
    if (triangle) index[3] = index[2];
    bool usable = true;
    for (int k = 0; k < 4; ++k) {
      const int i = index[k] < 0 ? -index[k] : index[k];
      if (i < 1 || i > static_cast<int>(vertices.size())) usable = false;
    }
    if (!usable) continue;
    OdDbFacePtr face = OdDbFace::createObject();
    copyDisplayProperties(*this, *face);
    for (OdUInt16 k = 0; k < 4; ++k) {
      const int i = index[k] < 0 ? -index[k] : index[k];
      face->setVertexAt(k, vertices[static_cast<unsigned>(i - 1)]);
      const int edgeOwner = (triangle && k == 3) ? index[2] : index[k];
      if (edgeOwner < 0) face->makeEdgeInvisibleAt(k);
    }
    entitySet.append(OdRxObjectPtr(face.get()));
  }
  return eOk;
}

OdResult OdDbPolyFaceMesh::explodeGeometryToBlock(OdDbBlockTableRecord* owner,
                                                  OdDbObjectIdArray* ids) const {
  if (!owner) return eInvalidInput;
  OdRxObjectPtrArray pieces;
  const OdResult result = explode(pieces);
  if (result != eOk) return result;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    OdDbEntityPtr piece = OdDbEntity::cast(pieces[i].get());
    if (piece.isNull()) continue;
    const OdDbObjectId id = owner->appendOdDbEntity(piece.get());
    if (ids) ids->append(id);
  }
  return eOk;
}
