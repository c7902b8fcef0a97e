#pragma once
// The records a complex entity owns after it, up to its sequence end: a polyline's vertices
// (faces of meshes included) or a block reference's attributes.

#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbPolylines.h"

struct OdDbOwnedSequence {
  const OdDbObjectIdArray* parts = nullptr;  // null: the entity owns no sequence
  OdDbObjectId seqend;
};

inline OdDbOwnedSequence oddbOwnedSequence(const OdDbEntity* entity) {
  if (auto* poly = dynamic_cast<const OdDbPolylineBase*>(entity))
    return {&poly->vertexIds(), poly->seqendId()};
  if (auto* ref = dynamic_cast<const OdDbBlockReference*>(entity))
    return {&ref->attributeIds(), ref->seqendId()};
  return {};
}
