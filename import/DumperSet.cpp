/*
 * Pairs each handled entity class with its handler in this set, and attaches or detaches the pairs
 * as protocol extensions. Both directions build their rows from the same table, so what is
 * attached is also what gets detached. The extension key is the handler class's descriptor, which
 * is null until OdDbEntity_Dumper::rxInit has run; registerAll therefore comes after rxInit, and
 * unregisterAll before rxUninit.
 */
#include "import/DumperSet.h"

#include "import/EntityDumper.h"
#include "sdk/db/OdDbEntities.h"
#include "sdk/rx/OdRxClass.h"

// The handler pointers point into this object, so the set must outlive the registration.
void DumperSet::registrations(Registration (&rows)[kHandledClasses]) {
  // The array size rejects surplus rows at compile time, but a missing row would leave null
  // pointers at the end; change kHandledClasses together with the table.
  const Registration table[kHandledClasses] = {
      {OdDb2LineAngularDimension::desc(), &m_2LineAngularDimension},
      {OdDb2dPolyline::desc(), &m_2dPolyline},
      {OdDb3PointAngularDimension::desc(), &m_3PointAngularDimension},
      {OdDb3dPolyline::desc(), &m_3dPolyline},
      {OdDb3dSolid::desc(), &m_3dSolid},
      {OdDbAlignedDimension::desc(), &m_AlignedDimension},
      {OdDbArc::desc(), &m_Arc},
      {OdDbArcAlignedText::desc(), &m_ArcAlignedText},
      {OdDbArcDimension::desc(), &m_ArcDimension},
      {OdDbBlockReference::desc(), &m_BlockReference},
      {OdDbBody::desc(), &m_Body},
      {OdDbCircle::desc(), &m_Circle},
      {OdDbDiametricDimension::desc(), &m_DiametricDimension},
      {OdDbEllipse::desc(), &m_Ellipse},
      {OdDbEntity::desc(), &m_Entity},
      {OdDbFace::desc(), &m_Face},
      {OdDbFcf::desc(), &m_Fcf},
      {OdDbHatch::desc(), &m_Hatch},
      {OdDbLeader::desc(), &m_Leader},
      {OdDbLine::desc(), &m_Line},
      {OdDbMInsertBlock::desc(), &m_MInsertBlock},
      {OdDbMText::desc(), &m_MText},
      {OdDbMline::desc(), &m_Mline},
      {OdDbOle2Frame::desc(), &m_Ole2Frame},
      {OdDbOrdinateDimension::desc(), &m_OrdinateDimension},
      {OdDbPoint::desc(), &m_Point},
      {OdDbPolyFaceMesh::desc(), &m_PolyFaceMesh},
      {OdDbPolygonMesh::desc(), &m_PolygonMesh},
      {OdDbPolyline::desc(), &m_Polyline},
      {OdDbProxyEntity::desc(), &m_ProxyEntity},
      {OdDbRadialDimension::desc(), &m_RadialDimension},
      {OdDbRasterImage::desc(), &m_RasterImage},
      {OdDbRay::desc(), &m_Ray},
      {OdDbRegion::desc(), &m_Region},
      {OdDbRotatedDimension::desc(), &m_RotatedDimension},
      {OdDbShape::desc(), &m_Shape},
      {OdDbSolid::desc(), &m_Solid},
      {OdDbSpline::desc(), &m_Spline},
      {OdDbTable::desc(), &m_Table},
      {OdDbText::desc(), &m_Text},
      {OdDbTrace::desc(), &m_Trace},
      {OdDbViewport::desc(), &m_Viewport},
      {OdDbWipeout::desc(), &m_Wipeout},
      {OdDbXline::desc(), &m_Xline},
  };
  for (int i = 0; i < kHandledClasses; ++i) rows[i] = table[i];
}

// A throw from addX leaves the earlier rows attached; ExProtocolExtension::initialize then calls
// unregisterAll.
void DumperSet::registerAll() {
  Registration rows[kHandledClasses];
  registrations(rows);
  for (const Registration& row : rows) row.entityClass->addX(OdDbEntity_Dumper::desc(), row.handler);
}

// After a registration that broke off, this also calls delX for classes that had not yet received
// a handler.
void DumperSet::unregisterAll() {
  Registration rows[kHandledClasses];
  registrations(rows);
  for (const Registration& row : rows) row.entityClass->delX(OdDbEntity_Dumper::desc());
}
