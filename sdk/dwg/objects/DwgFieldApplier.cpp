#include "sdk/dwg/objects/DwgFieldApplier.h"

#include "sdk/db/OdDbObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace dwg {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

OdDbFieldValue dwgFieldValue(const DwgGroup& g, OdDbFieldKind kind, const DwgIdOf& idOf) {
  using K = OdDbFieldKind;
  using G = DwgGroup::Kind;
  switch (kind) {
  case K::kInt8:
  case K::kInt16:
  case K::kInt32:
  case K::kInt64:
    if (g.kind == G::Real || g.kind == G::Angle)
      return OdDbFieldValue(static_cast<OdInt64>(std::llround(g.p.x)));
    return OdDbFieldValue(static_cast<OdInt64>(g.i));
  case K::kBool:
    return OdDbFieldValue(g.kind == G::Real ? g.p.x != 0.0 : g.i != 0);
  case K::kDouble:
    if (g.kind == G::Int)
      return OdDbFieldValue(static_cast<double>(g.i));
    // An angle in a plain real field: the field keeps what DXF gives, degrees.
    if (g.kind == G::Angle)
      return OdDbFieldValue(g.p.x * 180.0 / kPi);
    return OdDbFieldValue(g.p.x);
  case K::kAngle:
    if (g.kind == G::Int)
      return OdDbFieldValue(static_cast<double>(g.i));
    return OdDbFieldValue(g.p.x);
  case K::kString:
    if (g.kind == G::Text)
      return OdDbFieldValue(OdString(g.s));
    return OdDbFieldValue(OdString());
  case K::kPoint3d:
    return OdDbFieldValue(OdGePoint3d(g.p.x, g.p.y, g.p.z));
  case K::kPoint2d:
    return OdDbFieldValue(OdGePoint2d(g.p.x, g.p.y));
  case K::kVector3d:
    return OdDbFieldValue(OdGeVector3d(g.p.x, g.p.y, g.p.z));
  case K::kSoftPointer:
  case K::kHardPointer:
  case K::kSoftOwner:
  case K::kHardOwner:
  case K::kSymbolName:
    if (g.kind == G::Handle)
      return OdDbFieldValue(idOf(static_cast<std::uint64_t>(g.i)));
    return OdDbFieldValue(OdDbObjectId());
  case K::kBinary: {
    OdBinaryData data;
    for (std::uint8_t b : g.bin)
      data.append(b);
    return OdDbFieldValue(data);
  }
  case K::kCustom:
    break;
  }
  return OdDbFieldValue();
}

namespace {

constexpr long kNoCode = LONG_MIN;

// Reads the next of a spot's space-separated codes from `p` into `code` (kNoCode for a
// word that is no number); false when none is left.
bool nextCode(const char*& p, long& code) {
  while (*p == ' ')
    ++p;
  if (!*p)
    return false;
  const bool negative = *p == '-';
  if (negative)
    ++p;
  long n = 0;
  bool digits = false;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (*p++ - '0');
    digits = true;
  }
  while (*p && *p != ' ')
    ++p;
  code = digits ? (negative ? -n : n) : kNoCode;
  return true;
}

bool takesAnyCode(const char* codes) { return codes[0] == 'a' && std::strcmp(codes, "any") == 0; }

// True when `code` is one of the space-separated codes of a custom spot.
bool customTakes(const char* codes, int code) {
  if (takesAnyCode(codes))
    return true;
  long listed = 0;
  for (const char* p = codes; nextCode(p, listed);)
    if (listed == code)
      return true;
  return false;
}

// The codec spots of a class by the codes they list, and the one that takes groups of any
// code (xrecord data) with their markers; worked out once per class and kept in a small
// table by description, for every record's groups ask.
struct CodecSpots {
  const OdDbClassSpec* spec = nullptr;
  std::vector<std::pair<long, const OdDbFieldSpec*>> byCode; // the first spot listing a code first
  const OdDbFieldSpec* anyCode = nullptr;
};

const CodecSpots& codecSpotsOf(const OdDbClassSpec* spec) {
  thread_local CodecSpots slots[64];
  CodecSpots& slot = slots[(reinterpret_cast<std::uintptr_t>(spec) >> 4) & 63];
  if (slot.spec != spec) {
    slot.spec = spec;
    slot.byCode.clear();
    slot.anyCode = nullptr;
    for (const OdDbSubclassSpec* segment : spec->allSegments())
      for (const OdDbFieldSpec& f : segment->fields) {
        if (!f.codec || !f.customCodes)
          continue;
        if (takesAnyCode(f.customCodes)) {
          if (!slot.anyCode)
            slot.anyCode = &f;
          continue;
        }
        long code = 0;
        for (const char* p = f.customCodes; nextCode(p, code);)
          if (code != kNoCode)
            slot.byCode.emplace_back(code, &f);
      }
  }
  return slot;
}

// The codec spot of the class that lists `code`, for a group no field takes: a
// record may leave out the group that opens a spot in DXF (an image's clip
// rectangle has no count).
const OdDbFieldSpec* codecSpotListing(const OdDbClassSpec* spec, int code) {
  const CodecSpots& spots = codecSpotsOf(spec);
  for (const auto& [listed, spot] : spots.byCode)
    if (listed == code)
      return spot;
  return spots.anyCode;
}

} // namespace

void dwgApplyDescribedFields(OdDbObject* object, const OdDbClassSpec* spec,
                             const std::vector<DwgGroup>& groups, const DwgIdOf& idOf,
                             DwgCustomGroups& custom, std::vector<std::string>* outOfRange) {
  if (!spec || !object)
    return;
  std::u16string_view marker;
  const OdDbFieldSpec* currentCustom = nullptr;
  std::vector<const DwgGroup*>* currentGroups = nullptr;
  // In a class with a spot of any code (xrecord data) a field takes one group: data that
  // repeats a field's code (a 280 after the cloning flag) is the spot's.
  const OdDbFieldSpec* anySpot = codecSpotsOf(spec).anyCode;
  std::vector<const OdDbFieldSpec*> filled;
  for (const DwgGroup& g : groups) {
    if (g.code == 100 && !(anySpot && currentCustom == anySpot)) {
      marker = g.s;
      currentCustom = nullptr;
      continue;
    }
    // A custom spot takes every group of its codes that follows its first one.
    if (currentCustom && currentCustom->customCodes && customTakes(currentCustom->customCodes, g.code)) {
      currentGroups->push_back(&g);
      continue;
    }
    const OdDbFieldSpec* field = spec->fieldForDxf(marker, g.code);
    if (anySpot && field && field->kind != OdDbFieldKind::kCustom) {
      if (std::find(filled.begin(), filled.end(), field) != filled.end())
        field = anySpot;
      else
        filled.push_back(field);
    }
    if (!field && !(field = codecSpotListing(spec, g.code)))
      continue;
    if (field->kind == OdDbFieldKind::kCustom) {
      currentCustom = field;
      currentGroups = &custom[field];
      currentGroups->push_back(&g);
      continue;
    }
    currentCustom = nullptr;
    if (!oddbSetFieldFromFile(*field, object, dwgFieldValue(g, field->kind, idOf)) && outOfRange)
      outOfRange->push_back(field->name);
  }
}

} // namespace dwg
