// Proxy graphics: the drawing commands an entity carries so that a program that does not
// know its class can still draw it, decoded into simple entities.
#pragma once
#include "sdk/db/OdDbEntity.h"

// Decodes `stream` (the entity's proxyGraphics() unless given) into lines, circles,
// arcs, elliptic arcs, 3-D faces (shells and meshes), texts and points, in world
// coordinates, with the entity's properties changed by the stream's colour, layer,
// linetype and lineweight commands and its model transforms applied. Commands of unknown
// type are skipped by their size; a stream cut short or with sizes that do not fit ends
// at the last whole command. eOk with no pieces for an empty stream; eInvalidInput when
// the stream's header is not there.
OdResult oddbExplodeProxyGraphics(const OdDbEntity* owner, const OdBinaryData& stream, OdRxObjectPtrArray& pieces);
