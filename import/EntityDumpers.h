/*
 * Declares the handler types that DumperSet instantiates and attaches to the entity classes. Each
 * one overrides importEntity alone and inherits isA, so they all report the runtime class
 * OdDbEntity_Dumper. A further handler needs a line here, a definition of importEntity, and a
 * member and a table row in DumperSet, with kHandledClasses raised to match.
 */
#pragma once

#include "import/EntityDumper.h"

// One handler class per drawing entity class that has a rule or a forwarder of its own.
// Each casts the entity to its class, applies its class's rule and forwards it.
#define QV_DECLARE_DUMPER(Class)                                     \
  class Class##_Dumper : public OdDbEntity_Dumper {                  \
   public:                                                           \
    void importEntity(OdDbEntity* entity, int depth) const override; \
  };

// Every handler derives directly from the base handler, even where the entity classes derive from
// one another. OdDbMInsertBlock_Dumper, for example, takes over nothing from
// OdDbBlockReference_Dumper, so a rule meant for both must be written in both.
QV_DECLARE_DUMPER(OdDb2LineAngularDimension)
QV_DECLARE_DUMPER(OdDb2dPolyline)
QV_DECLARE_DUMPER(OdDb3PointAngularDimension)
QV_DECLARE_DUMPER(OdDb3dPolyline)
QV_DECLARE_DUMPER(OdDb3dSolid)
QV_DECLARE_DUMPER(OdDbAlignedDimension)
QV_DECLARE_DUMPER(OdDbArc)
QV_DECLARE_DUMPER(OdDbArcAlignedText)
QV_DECLARE_DUMPER(OdDbArcDimension)
QV_DECLARE_DUMPER(OdDbBlockReference)
QV_DECLARE_DUMPER(OdDbBody)
QV_DECLARE_DUMPER(OdDbCircle)
QV_DECLARE_DUMPER(OdDbDiametricDimension)
QV_DECLARE_DUMPER(OdDbEllipse)
QV_DECLARE_DUMPER(OdDbFace)
QV_DECLARE_DUMPER(OdDbFcf)
QV_DECLARE_DUMPER(OdDbHatch)
QV_DECLARE_DUMPER(OdDbLeader)
QV_DECLARE_DUMPER(OdDbLine)
QV_DECLARE_DUMPER(OdDbMInsertBlock)
QV_DECLARE_DUMPER(OdDbMText)
QV_DECLARE_DUMPER(OdDbMline)
QV_DECLARE_DUMPER(OdDbOle2Frame)
QV_DECLARE_DUMPER(OdDbOrdinateDimension)
QV_DECLARE_DUMPER(OdDbPoint)
QV_DECLARE_DUMPER(OdDbPolyFaceMesh)
QV_DECLARE_DUMPER(OdDbPolygonMesh)
QV_DECLARE_DUMPER(OdDbPolyline)
QV_DECLARE_DUMPER(OdDbProxyEntity)
QV_DECLARE_DUMPER(OdDbRadialDimension)
QV_DECLARE_DUMPER(OdDbRasterImage)
QV_DECLARE_DUMPER(OdDbRay)
QV_DECLARE_DUMPER(OdDbRegion)
QV_DECLARE_DUMPER(OdDbRotatedDimension)
QV_DECLARE_DUMPER(OdDbShape)
QV_DECLARE_DUMPER(OdDbSolid)
QV_DECLARE_DUMPER(OdDbSpline)
QV_DECLARE_DUMPER(OdDbTable)
QV_DECLARE_DUMPER(OdDbText)
QV_DECLARE_DUMPER(OdDbTrace)
QV_DECLARE_DUMPER(OdDbViewport)
QV_DECLARE_DUMPER(OdDbWipeout)
QV_DECLARE_DUMPER(OdDbXline)

#undef QV_DECLARE_DUMPER
