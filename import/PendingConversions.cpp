// Placeholders for the conversions not built yet. Each is removed from here when its real
// conversion lands; until then the entities of its class reach ConvertEntity's frame
// (cancel, visibility, counting, mask) and make no host entity.

#include "import/EntityConversions.h"
#include "import/EntityProps.h"

void ConvertPointEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertLineEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertCircleEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertArcEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertEllipseEntity(OdDbEntity*, const ConversionCall&) {}
void Convert2dPolylineEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertLwPolylineEntity(OdDbEntity*, const ConversionCall&) {}
void Convert3dPolylineEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertPolyFaceMeshEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertPolygonMeshEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertSplineEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertLeaderEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertTextEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertFcfEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertMTextEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertTraceEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertSolidEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertFaceEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertProxyEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertBodyEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertBlockReferenceEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertRotatedDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertRadialDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertOrdinateDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertDiametricDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertAlignedDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void Convert3PointAngularDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void Convert2LineAngularDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertHelixEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertViewportEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertHatchEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertTableEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertArcDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertAttributeDefinitionEntity(OdDbEntity*, const ConversionCall&) {}

void GetEntityProps(OdDbEntity*, short*, int*, short*, double*) {}

