// Placeholders for the conversions not built yet. Each is removed from here when its real
// conversion lands; until then the entities of its class reach ConvertEntity's frame
// (cancel, visibility, counting, mask) and make no host entity.

#include "import/EntityConversions.h"

void ConvertTextEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertFcfEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertMTextEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertProxyEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertBodyEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertRotatedDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertRadialDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertOrdinateDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertDiametricDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertAlignedDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void Convert3PointAngularDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void Convert2LineAngularDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertViewportEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertHatchEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertTableEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertArcDimensionEntity(OdDbEntity*, const ConversionCall&) {}
void ConvertAttributeDefinitionEntity(OdDbEntity*, const ConversionCall&) {}
