#include "import/EntityDumpers.h"

#include "import/Forwarders.h"
#include "sdk/db/OdDbEntities.h"

// The cast is a typed smart pointer made from the entity: an entity of another class
// throws OdError_NotThatKindOfClass, which the handler lookup never lets happen.
#define QV_SIMPLE_DUMPER(Class, Forwarder)                                     \
  void Class##_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const { \
    OdSmartPtr<Class> typed(entity);                                           \
    Forwarder(typed.get());                                                    \
  }

// Handlers with no rule of their own: cast, then the class's forwarder.
QV_SIMPLE_DUMPER(OdDb2LineAngularDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDb2dPolyline, ForwardCurve)
QV_SIMPLE_DUMPER(OdDb3PointAngularDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDb3dPolyline, ForwardCurve)
QV_SIMPLE_DUMPER(OdDb3dSolid, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbAlignedDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbArc, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbArcAlignedText, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbArcDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbBody, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbCircle, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbDiametricDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbEllipse, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbFace, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbFcf, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbHatch, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbLeader, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbLine, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbMText, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbMline, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbOle2Frame, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbOrdinateDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbPoint, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbPolyline, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbProxyEntity, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbRadialDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbRasterImage, ForwardRasterImage)
QV_SIMPLE_DUMPER(OdDbRay, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbRegion, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbRotatedDimension, ForwardDimension)
QV_SIMPLE_DUMPER(OdDbShape, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbSolid, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbSpline, ForwardCurve)
QV_SIMPLE_DUMPER(OdDbTable, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbText, ForwardText)
QV_SIMPLE_DUMPER(OdDbTrace, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbViewport, ForwardEntity)
QV_SIMPLE_DUMPER(OdDbWipeout, ForwardRasterImage)
QV_SIMPLE_DUMPER(OdDbXline, ForwardCurve)

#undef QV_SIMPLE_DUMPER

// A reference without a block record yields nothing, its attributes included. The record
// is opened (it must be a block table record) and stays open while the reference and its
// attributes are converted.
void OdDbBlockReference_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const {
  OdSmartPtr<OdDbBlockReference> reference(entity);
  const OdDbObjectId recordId = reference->blockTableRecord();
  if (recordId.isNull()) return;
  OdSmartPtr<OdDbBlockTableRecord> record(recordId.safeOpenObject(OdDb::kForRead, false));
  ForwardBlockReference(reference.get());
}

// A multiple insert has no block-record test: its attributes are converted even when its
// record id is null.
void OdDbMInsertBlock_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const {
  OdSmartPtr<OdDbMInsertBlock> reference(entity);
  ForwardBlockReference(reference.get());
}

// The vertex and face records reach the converter before the mesh, in the mesh's list
// order; entries of other classes and erased ones are passed over.
void OdDbPolyFaceMesh_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const {
  OdSmartPtr<OdDbPolyFaceMesh> mesh(entity);
  OdDbObjectIteratorPtr vertices = mesh->vertexIterator();
  for (; !vertices->done(); vertices->step(true, true)) {
    OdDbEntityPtr record = vertices->entity(OdDb::kForRead, false);
    if (record.isNull()) continue;
    if (record->isKindOf(OdDbPolyFaceMeshVertex::desc()))
      ForwardEntity(record.get());
    else if (record->isKindOf(OdDbFaceRecord::desc()))
      ForwardEntity(record.get());
  }
  ForwardEntity(mesh.get());
}

// Each vertex is opened and must be a polygon-mesh vertex; none is forwarded.
void OdDbPolygonMesh_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const {
  OdSmartPtr<OdDbPolygonMesh> mesh(entity);
  OdDbObjectIteratorPtr vertices = mesh->vertexIterator();
  for (; !vertices->done(); vertices->step(true, true)) {
    OdDbEntityPtr vertex = vertices->entity(OdDb::kForRead, false);
    if (vertex.isNull()) continue;
    OdSmartPtr<OdDbPolygonMeshVertex> typed(vertex.get());
  }
  ForwardEntity(mesh.get());
}
