#pragma once

// What ConvertEntity's dispatch calls for each class once its frame has decided that the
// entity is converted (not counted, not masked out). Each function converts one entity
// of its row's class; an error it throws is caught by the frame.

class OdDbEntity;

struct ConversionCall {
  int nested;          // as ConvertEntity received it
  bool viewportBlank;  // model space re-walked through a viewport while paper space is hidden
  bool countOnly;      // a scan: only the viewport row runs, to count model space again
};

void ConvertPointEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertLineEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertCircleEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertArcEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertEllipseEntity(OdDbEntity* entity, const ConversionCall& call);
void Convert2dPolylineEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertLwPolylineEntity(OdDbEntity* entity, const ConversionCall& call);
void Convert3dPolylineEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertPolyFaceMeshEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertPolygonMeshEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertSplineEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertLeaderEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertTextEntity(OdDbEntity* entity, const ConversionCall& call);  // text and attribute
void ConvertFcfEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertMTextEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertTraceEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertSolidEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertFaceEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertProxyEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertBodyEntity(OdDbEntity* entity, const ConversionCall& call);  // solids, bodies, regions, surfaces
// The proxy row's road for proxies of parts (IsPartProxy, import/ModelerBodies.h).
void ConvertPartProxyEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertBlockReferenceEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertRotatedDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertRadialDimensionEntity(OdDbEntity* entity, const ConversionCall& call);  // also large
void ConvertOrdinateDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertDiametricDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertAlignedDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void Convert3PointAngularDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void Convert2LineAngularDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertHelixEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertViewportEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertHatchEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertTableEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertArcDimensionEntity(OdDbEntity* entity, const ConversionCall& call);
void ConvertAttributeDefinitionEntity(OdDbEntity* entity, const ConversionCall& call);
