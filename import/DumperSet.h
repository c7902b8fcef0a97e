#pragma once

#include "import/EntityDumpers.h"
#include "sdk/rx/OdRxObject.h"

class OdRxClass;
class OdRxObject;

// The handler set of one import run: one handler for each handled entity class.
// The handlers are static objects: attaching them to a class adds no reference, and they
// live exactly as long as the set.
class DumperSet {
 public:
  static constexpr int kHandledClasses = 44;

  // Attaches each handler to its entity class as the OdDbEntity_Dumper extension, in the
  // order of the entity class names.
  void registerAll();
  // Removes the extensions again, in the same order.
  void unregisterAll();

  struct Registration {
    OdRxClass* entityClass;
    OdRxObject* handler;
  };
  // The entity classes with their handlers, in registration order.
  void registrations(Registration (&rows)[kHandledClasses]);

  OdStaticRxObject<OdDb2LineAngularDimension_Dumper> m_2LineAngularDimension;
  OdStaticRxObject<OdDb2dPolyline_Dumper> m_2dPolyline;
  OdStaticRxObject<OdDb3PointAngularDimension_Dumper> m_3PointAngularDimension;
  OdStaticRxObject<OdDb3dPolyline_Dumper> m_3dPolyline;
  OdStaticRxObject<OdDb3dSolid_Dumper> m_3dSolid;
  OdStaticRxObject<OdDbAlignedDimension_Dumper> m_AlignedDimension;
  OdStaticRxObject<OdDbArcAlignedText_Dumper> m_ArcAlignedText;
  OdStaticRxObject<OdDbArcDimension_Dumper> m_ArcDimension;
  OdStaticRxObject<OdDbArc_Dumper> m_Arc;
  OdStaticRxObject<OdDbBlockReference_Dumper> m_BlockReference;
  OdStaticRxObject<OdDbBody_Dumper> m_Body;
  OdStaticRxObject<OdDbCircle_Dumper> m_Circle;
  OdStaticRxObject<OdDbDiametricDimension_Dumper> m_DiametricDimension;
  OdStaticRxObject<OdDbEllipse_Dumper> m_Ellipse;
  OdStaticRxObject<OdDbEntity_Dumper> m_Entity;
  OdStaticRxObject<OdDbFace_Dumper> m_Face;
  OdStaticRxObject<OdDbFcf_Dumper> m_Fcf;
  OdStaticRxObject<OdDbHatch_Dumper> m_Hatch;
  OdStaticRxObject<OdDbLeader_Dumper> m_Leader;
  OdStaticRxObject<OdDbLine_Dumper> m_Line;
  OdStaticRxObject<OdDbMInsertBlock_Dumper> m_MInsertBlock;
  OdStaticRxObject<OdDbMText_Dumper> m_MText;
  OdStaticRxObject<OdDbMline_Dumper> m_Mline;
  OdStaticRxObject<OdDbOle2Frame_Dumper> m_Ole2Frame;
  OdStaticRxObject<OdDbOrdinateDimension_Dumper> m_OrdinateDimension;
  OdStaticRxObject<OdDbPoint_Dumper> m_Point;
  OdStaticRxObject<OdDbPolyFaceMesh_Dumper> m_PolyFaceMesh;
  OdStaticRxObject<OdDbPolygonMesh_Dumper> m_PolygonMesh;
  OdStaticRxObject<OdDbPolyline_Dumper> m_Polyline;
  OdStaticRxObject<OdDbProxyEntity_Dumper> m_ProxyEntity;
  OdStaticRxObject<OdDbRadialDimension_Dumper> m_RadialDimension;
  OdStaticRxObject<OdDbRasterImage_Dumper> m_RasterImage;
  OdStaticRxObject<OdDbRay_Dumper> m_Ray;
  OdStaticRxObject<OdDbRegion_Dumper> m_Region;
  OdStaticRxObject<OdDbRotatedDimension_Dumper> m_RotatedDimension;
  OdStaticRxObject<OdDbShape_Dumper> m_Shape;
  OdStaticRxObject<OdDbSolid_Dumper> m_Solid;
  OdStaticRxObject<OdDbSpline_Dumper> m_Spline;
  OdStaticRxObject<OdDbTable_Dumper> m_Table;
  OdStaticRxObject<OdDbText_Dumper> m_Text;
  OdStaticRxObject<OdDbTrace_Dumper> m_Trace;
  OdStaticRxObject<OdDbViewport_Dumper> m_Viewport;
  OdStaticRxObject<OdDbWipeout_Dumper> m_Wipeout;
  OdStaticRxObject<OdDbXline_Dumper> m_Xline;
};
