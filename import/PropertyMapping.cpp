/*
 * Turns a drawing entity's layer, colour, linetype and lineweight into the host's level, colour,
 * line style and width. GetEntityProps has two roads: while an EntityPropsCacheScope is alive it
 * takes the layer and linetype results from one shared cache; with no scope, or when a cached
 * lookup fails, it opens the records again for the entity. The cached lookups swallow their
 * errors, so a record that cannot be read is reported by the uncached road. By-layer values are
 * resolved through the entity's layer on both roads, and -1 stands for no host equivalent.
 */
#include "import/PropertyMapping.h"

#include <strings.h>

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "import/EntityProps.h"
#include "import/host/HostColors.h"
#include "import/host/LevelTable.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/rx/OdError.h"

namespace {

// A name from the drawing as the host's narrow text, cut to what the name buffers hold.
std::string narrowName(const OdString& name) {
  std::string narrow = name.toAnsi();
  // One byte is kept for the NUL: a name of 2000 bytes or more is cut to 1999.
  if (narrow.size() > kPropertyNameBuffer - 1) narrow.resize(kPropertyNameBuffer - 1);
  return narrow;
}

OdDbLayerTableRecordPtr openLayer(const OdDbEntity* entity) {
  // safeOpenObject throws instead of giving null, so callers use the record unchecked but must
  // handle the exception.
  return OdDbLayerTableRecordPtr(entity->layerId().safeOpenObject(OdDb::kForRead));
}

short lineStyleOfLinetype(const OdDbObjectId& id) {
  OdDbLinetypeTableRecordPtr linetype = id.safeOpenObject(OdDb::kForRead);
  return linetype_to_line_style(narrowName(linetype->getName()).c_str());
}

}  // namespace

// By-layer also ends in -1 here, because the colour alone does not know its layer; callers with an
// entity resolve that case first.
short MapCmColor(const OdCmColor& color) {
  if (color.isByACI()) return aci_to_host_color(static_cast<uint16_t>(color.colorIndex()));
  if (color.isByColor()) {
    const double rgb[3] = {static_cast<double>(color.red()), static_cast<double>(color.green()),
                           static_cast<double>(color.blue())};
    return nearest_host_color(rgb);
  }
  return -1;
}

short MapEntityColor(OdDbEntity* entity) {
  short result = -1;
  try {
    const OdCmColor color = entity->color();
    // The layer's colour goes through the same mapping, so a layer colour that is neither an index
    // nor RGB still gives -1.
    if (color.isByLayer())
      result = MapCmColor(openLayer(entity)->color());
    else if (color.isByACI() || color.isByColor())
      result = MapCmColor(color);
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  return result;
}

short MapLinetype(OdDbEntity* entity) {
  short result = -1;
  try {
    OdDbLinetypeTableRecordPtr linetype = entity->linetypeId().safeOpenObject(OdDb::kForRead);
    const std::string name = narrowName(linetype->getName());
    if (strcasecmp(name.c_str(), "ByBlock") == 0) return -1;
    if (strcasecmp(name.c_str(), "ByLayer") == 0) {
      // A by-layer linetype is followed one step, to the layer's own linetype; with a null or
      // invalid id there, result stays -1.
      const OdDbObjectId layerLinetype = openLayer(entity)->linetypeObjectId();
      if (!layerLinetype.isNull() && layerLinetype.isValid())
        result = lineStyleOfLinetype(layerLinetype);
      return result;
    }
    result = linetype_to_line_style(name.c_str());
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  return result;
}

// The bounds are tested from the heaviest down, so the first match decides: 25 gives 1.0, 26 to 50
// give 2.0, 100 gives 3.0 and 140 gives 4.0. Negative codes such as by-layer fall through to 1.0;
// the layer's own weight is not looked up.
double MapLineWeight(std::int32_t lineWeight) {
  if (lineWeight >= 141) return 5.0;
  if (lineWeight >= 101) return 4.0;
  if (lineWeight >= 51) return 3.0;
  if (lineWeight >= 26) return 2.0;
  return 1.0;
}

namespace {

// What a layer gives every entity on it. A drawing has few layers and many entities, so
// during a walk each layer and linetype is opened and its name narrowed once, not once
// per entity.
struct LayerFacts {
  short level;
  short color;      // what a by-layer colour maps to
  short lineStyle;  // what a by-layer linetype maps to
};

// A linetype that defers to the entity's layer.
constexpr short kStyleOfLayer = -2;

struct PropertyCache {
  // Number of live scopes; at 0 GetEntityProps passes the cache by.
  int scopes = 0;
  // The keys are stub addresses, which identify a record only while its drawing is loaded, so
  // entries must not outlive the walk that made them.
  std::unordered_map<const OdDbStub*, LayerFacts> layers;
  std::unordered_map<const OdDbStub*, short> linetypes;

  void clear() {
    layers.clear();
    linetypes.clear();
  }
};

PropertyCache& propertyCache() {
  static PropertyCache cache;
  return cache;
}

// The facts of the entity's layer, or nothing when any of them cannot be read; the
// caller then takes the uncached road, which reports the failure as it always did.
std::optional<LayerFacts> layerFacts(const OdDbEntity* entity) {
  PropertyCache& cache = propertyCache();
  const OdDbStub* key = entity->layerId().stub();
  if (auto it = cache.layers.find(key); it != cache.layers.end()) return it->second;
  try {
    OdDbLayerTableRecordPtr layer = openLayer(entity);
    LayerFacts facts{};
    facts.level = layer_to_level(narrowName(layer->getName()).c_str());
    facts.color = MapCmColor(layer->color());
    const OdDbObjectId linetype = layer->linetypeObjectId();
    facts.lineStyle = (!linetype.isNull() && linetype.isValid()) ? lineStyleOfLinetype(linetype)
                                                                  : short(-1);
    // Stored only once all the facts are read: a layer that failed leaves no entry, and the next
    // entity on it tries again.
    cache.layers.emplace(key, facts);
    return facts;
  } catch (...) {
    return std::nullopt;
  }
}

// The style of the entity's linetype, where -1 (by block) is a valid cached answer and
// kStyleOfLayer tells the caller to take the layer's style. Nothing is returned when the record
// cannot be read.
std::optional<short> linetypeStyle(const OdDbEntity* entity) {
  PropertyCache& cache = propertyCache();
  const OdDbStub* key = entity->linetypeId().stub();
  if (auto it = cache.linetypes.find(key); it != cache.linetypes.end()) return it->second;
  try {
    OdDbLinetypeTableRecordPtr linetype = entity->linetypeId().safeOpenObject(OdDb::kForRead);
    const std::string name = narrowName(linetype->getName());
    short style;
    if (strcasecmp(name.c_str(), "ByBlock") == 0)
      style = -1;
    else if (strcasecmp(name.c_str(), "ByLayer") == 0)
      style = kStyleOfLayer;
    else
      style = linetype_to_line_style(name.c_str());
    cache.linetypes.emplace(key, style);
    return style;
  } catch (...) {
    return std::nullopt;
  }
}

void getEntityPropsUncached(OdDbEntity* entity, short* color, int* level, short* lineStyle,
                            double* width) {
  try {
    // The layer is opened before any output is written, so when it cannot be opened the caller's
    // four values stay as they were.
    OdDbLayerTableRecordPtr layer = openLayer(entity);
    *lineStyle = MapLinetype(entity);
    *color = MapEntityColor(entity);
    *level = layer_to_level(narrowName(layer->getName()).c_str());
    *width = MapLineWeight(static_cast<std::int32_t>(entity->lineWeight()));
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}

}  // namespace

// Starts from an empty cache, so nothing read before this walk is reused. A nested scope also
// drops what the outer one gathered, which costs the outer walk some reopening but no correctness.
EntityPropsCacheScope::EntityPropsCacheScope() {
  PropertyCache& cache = propertyCache();
  cache.clear();
  ++cache.scopes;
}

EntityPropsCacheScope::~EntityPropsCacheScope() {
  PropertyCache& cache = propertyCache();
  // Emptied even when an outer scope is still alive; that scope goes on caching, since the count
  // stays above 0.
  cache.clear();
  --cache.scopes;
}

void GetEntityProps(OdDbEntity* entity, short* color, int* level, short* lineStyle, double* width) {
  if (propertyCache().scopes == 0) return getEntityPropsUncached(entity, color, level, lineStyle, width);
  const std::optional<LayerFacts> facts = layerFacts(entity);
  const std::optional<short> style = facts ? linetypeStyle(entity) : std::nullopt;
  // Nothing has been written to the outputs yet, so the uncached road can start over and log the
  // failure.
  if (!facts || !style) return getEntityPropsUncached(entity, color, level, lineStyle, width);
  try {
    *lineStyle = *style == kStyleOfLayer ? facts->lineStyle : *style;
    const OdCmColor entityColor = entity->color();
    if (entityColor.isByLayer())
      *color = facts->color;
    else if (entityColor.isByACI() || entityColor.isByColor())
      *color = MapCmColor(entityColor);
    else
      *color = -1;
    *level = facts->level;
    *width = MapLineWeight(static_cast<std::int32_t>(entity->lineWeight()));
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}
