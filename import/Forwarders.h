#pragma once

class OdDbEntity;
class OdDbText;
class OdDbAttribute;
class OdDbBlockReference;
class OdDbDimension;
class OdDbRasterImage;

// The roads from a handler to the converter. Every road ends in ForwardEntity, which
// converts the entity as a top-level entity. Nothing is caught here: an object that
// cannot be opened on the way ends the walk.
void ForwardEntity(OdDbEntity* entity);
void ForwardText(OdDbText* text);
void ForwardAttribute(OdDbAttribute* attribute);
// The reference first, then each attribute that is not erased, in list order.
void ForwardBlockReference(OdDbBlockReference* reference);
void ForwardCurve(OdDbEntity* entity);
// A dimension without a dimension block is passed over; otherwise the block is opened
// (it must be a block table record) before the dimension is converted.
void ForwardDimension(OdDbDimension* dimension);
void ForwardRasterImage(OdDbRasterImage* image);
