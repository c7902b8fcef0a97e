#include "sdk/db/OdDbGroupApplier.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "sdk/db/OdDbObject.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

using K = OdDbGroupValue::Kind;

// A class description prepared for reading: per subclass segment, the fields of each group
// code, in description order. A code can have several: a point field and a repeated spot that
// uses the same code (a hatch's elevation point and its boundary vertices); the first field not
// yet filled takes the group.
struct SegmentPlan {
  std::string marker;
  std::vector<std::pair<int, const OdDbFieldSpec*>> byCode;
  const OdDbFieldSpec* anyField = nullptr;  // a spot that takes every group no field names
  // A stand-in's part described by placeholders only (a multileader's body): its groups are
  // all kept, in their order, and none goes to a base's field of the same code.
  bool keepsGroups = false;
  template <class Filled>
  const OdDbFieldSpec* find(int code, const Filled& filled) const {
    for (const auto& [c, f] : byCode)
      if (c == code && (f->kind == OdDbFieldKind::kCustom || !filled(f))) return f;
    return anyField;
  }
};

}  // namespace

struct OdDbGroupPlan {
  const OdDbClassSpec* spec = nullptr;
  // The spot with a codec that takes groups of any code, with their markers (xrecord data).
  const OdDbFieldSpec* anyCodeSpot = nullptr;
  std::vector<SegmentPlan> segments;  // root class first
  template <class Filled>
  const OdDbFieldSpec* findAny(int code, const Filled& filled) const {
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
      for (const auto& [c, f] : it->byCode)
        if (c == code && (f->kind == OdDbFieldKind::kCustom || !filled(f))) return f;
    return nullptr;
  }
  // A class may carry one marker twice (TEXT: AcDbText, AcDbText): a marker after the current
  // segment's is the later one of its name.
  int segmentOf(std::string_view marker, int current = -1) const {
    for (std::size_t i = static_cast<std::size_t>(current + 1); i < segments.size(); ++i)
      if (segments[i].marker == marker) return static_cast<int>(i);
    for (std::size_t i = 0; i < segments.size(); ++i)
      if (segments[i].marker == marker) return static_cast<int>(i);
    // Writers keep the markers' case; a file that does not is still read.
    for (std::size_t i = 0; i < segments.size(); ++i)
      if (segments[i].marker.size() == marker.size() &&
          strncasecmp(segments[i].marker.data(), marker.data(), marker.size()) == 0)
        return static_cast<int>(i);
    return -1;
  }
};

namespace {

void addCodes(SegmentPlan& seg, const OdDbFieldSpec& f) {
  auto add = [&](int code) {
    for (const auto& [c, g] : seg.byCode)
      if (c == code && g == &f) return;
    seg.byCode.emplace_back(code, &f);
  };
  if (f.dxfCode < 0) return;
  if (f.kind == OdDbFieldKind::kCustom) {
    const char* p = f.customCodes ? f.customCodes : "";
    if (std::strcmp(p, "any") == 0) {
      seg.anyField = &f;
      return;
    }
    while (*p) {
      char* end;
      long code = std::strtol(p, &end, 10);
      if (end == p) break;
      add(static_cast<int>(code));
      p = end;
    }
    add(f.dxfCode);
    return;
  }
  add(f.dxfCode);
}

}  // namespace

const OdDbGroupPlan* oddbGroupPlan(const OdDbClassSpec* spec) {
  if (!spec) return nullptr;
  // Descriptions live as long as the library, so their plans can be kept for good.
  static std::mutex lock;
  static std::unordered_map<const OdDbClassSpec*, OdDbGroupPlan> plans;
  std::lock_guard<std::mutex> guard(lock);
  auto it = plans.find(spec);
  if (it != plans.end()) return &it->second;
  OdDbGroupPlan plan;
  plan.spec = spec;
  for (const OdDbSubclassSpec* s : spec->allSegments()) {
    SegmentPlan seg;
    seg.marker = s->marker ? s->marker : "";
    for (const OdDbFieldSpec& f : s->fields) {
      if (!f.hasFlag(OdDbFieldFlag::kReadOnly)) addCodes(seg, f);
      if (!plan.anyCodeSpot && f.codec && f.customCodes && std::strcmp(f.customCodes, "any") == 0) plan.anyCodeSpot = &f;
    }
    auto placeholder = [](const OdDbFieldSpec& f) {
      return f.kind == OdDbFieldKind::kCustom && (!f.customCodes || !*f.customCodes);
    };
    seg.keepsGroups = !s->fields.empty() && std::all_of(s->fields.begin(), s->fields.end(), placeholder);
    plan.segments.push_back(std::move(seg));
  }
  return &plans.emplace(spec, std::move(plan)).first->second;
}

namespace {

bool isPointKind(OdDbFieldKind k) {
  return k == OdDbFieldKind::kPoint3d || k == OdDbFieldKind::kPoint2d || k == OdDbFieldKind::kVector3d;
}

bool opensWithVersion(std::string_view marker) {
  while (!marker.empty() && marker.back() == ' ') marker.remove_suffix(1);
  return marker == "AcDbAttribute" || marker == "AcDbAttributeDefinition";
}

bool isIntegerKind(K k) { return k == K::Int || k == K::Int16 || k == K::Int32 || k == K::Bool; }

// A number as a real: integers converted, everything else from its first coordinate (zero for
// texts and chunks).
double realOf(const OdDbGroupValue& g) { return isIntegerKind(g.kind) ? static_cast<double>(g.i) : g.p.x; }

// The groups of one record being applied, with the position of the next one.
struct Cursor {
  const OdDbGroupValue* groups;
  std::size_t count;
  std::size_t pos = 0;
  bool more() const { return pos < count; }
  const OdDbGroupValue& peek() const { return groups[pos]; }
};

// A point field's value: a DWG point group holds it whole; in DXF the y and z follow the x as
// groups of their own (code + 10, code + 20).
OdGePoint3d pointOf(const OdDbGroupValue& g, Cursor& c, bool keepZ) {
  if (g.kind == K::Point) return OdGePoint3d(g.p.x, g.p.y, keepZ ? g.p.z : 0.0);
  OdGePoint3d p(g.kind == K::Real ? g.p.x : 0.0, 0.0, 0.0);
  if (c.more() && c.peek().code == g.code + 10) p.y = c.groups[c.pos++].p.x;
  if (c.more() && c.peek().code == g.code + 20) {
    double z = c.groups[c.pos++].p.x;
    if (keepZ) p.z = z;
  }
  return p;
}

}  // namespace

// True when `code` is one of the space-separated codes of a custom spot.
bool oddbSpotTakesCode(const char* codes, int code) {
  if (codes[0] == 'a' && std::strcmp(codes, "any") == 0) return true;
  for (const char* p = codes; *p;) {
    while (*p == ' ') ++p;
    if (!*p) break;
    bool negative = *p == '-';
    if (negative) ++p;
    long n = 0;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
      n = n * 10 + (*p++ - '0');
      digits = true;
    }
    if (digits && (negative ? -n : n) == code) return true;
    while (*p && *p != ' ') ++p;
  }
  return false;
}

std::string_view oddbGroupMarker(const OdDbGroupValue& g, std::string& scratch) {
  if (g.kind != K::Text) return g.text;
  scratch.clear();
  for (char16_t u : g.utf16()) scratch.push_back(u < 0x80 ? static_cast<char>(u) : '\x7f');
  return scratch;
}

std::size_t oddbApplyGroups(OdDbObject* object, const OdDbGroupPlan* planned, const OdDbGroupValue* groups,
                            std::size_t count, bool stopAtForeignMarker, OdDbGroupSource& source,
                            OdDbGroupApplyScratch& work) {
  if (!planned || !object) return 0;
  const OdDbGroupPlan& plan = *planned;
  Cursor c{groups, count};
  int segment = -1;  // -1: no marker seen (R12): look in every segment
  // Under a marker the description does not know (a surface's own part, AcDbExtrudedSurface)
  // the codes mean what that part says, not what the described fields with the same codes
  // mean: its groups are kept under it.
  bool foreignPart = false;
  std::string markerScratch;
  const OdDbGroupValue* marker = nullptr;  // the marker group in force, for groups no field takes
  auto& spots = work.spots;
  for (auto& s : spots) s.second.clear();
  std::size_t spotCount = 0;
  auto& filledFields = work.filled;
  filledFields.clear();
  auto filled = [&](const OdDbFieldSpec* f) {
    for (const OdDbFieldSpec* x : filledFields)
      if (x == f) return true;
    return false;
  };
  // Kept at the end, so that the groups of spots no reader takes (a table's cells) keep their
  // place among the others.
  auto& unhandled = work.unhandled;
  unhandled.clear();
  auto keep = [&](const OdDbGroupValue& g) {
    if (source.keepsUnhandled) unhandled.emplace_back(&g, marker);
  };

  std::u16string_view codeMarker;  // byCode: the marker in force
  const OdDbFieldSpec* currentSpot = nullptr;  // byCode: the spot the last groups went to
  auto addToSpot = [&](const OdDbFieldSpec* f, const OdDbGroupValue& g) {
    std::size_t k = 0;
    while (k < spotCount && spots[k].first != f) ++k;
    if (k == spotCount) {
      if (spotCount == spots.size()) {
        spots.emplace_back();
        work.spotMarkers.emplace_back();
      }
      spots[k].first = f;
      spots[k].second.clear();
      work.spotMarkers[k] = marker;
      ++spotCount;
    }
    spots[k].second.push_back(&g);
  };

  while (c.more()) {
    const OdDbGroupValue& g = groups[c.pos++];
    const OdDbFieldSpec* f = nullptr;
    if (source.byCode) {
      // In a class with a spot of any code a field takes one group: data that repeats a
      // field's code (a 280 after an xrecord's cloning flag) is the spot's, markers too.
      const OdDbFieldSpec* anySpot = plan.anyCodeSpot;
      if (g.code == 100 && !(anySpot && currentSpot == anySpot)) {
        codeMarker = g.utf16();
        marker = &g;
        currentSpot = nullptr;
        continue;
      }
      if (currentSpot && currentSpot->customCodes && oddbSpotTakesCode(currentSpot->customCodes, g.code)) {
        addToSpot(currentSpot, g);
        continue;
      }
      f = plan.spec->fieldForDxf(codeMarker, g.code);
      if (anySpot && f && f->kind != OdDbFieldKind::kCustom && filled(f)) f = anySpot;
      if (!f) f = source.spotListing(g.code);
      if (!f) {
        keep(g);
        continue;
      }
      currentSpot = f->kind == OdDbFieldKind::kCustom ? f : nullptr;
    } else {
    if (g.code == 100) {
      std::string_view name = oddbGroupMarker(g, markerScratch);
      int s = plan.segmentOf(name, segment);
      if (s < 0 && stopAtForeignMarker) {
        --c.pos;  // the derived class's own part begins here
        break;
      }
      segment = s;
      foreignPart = s < 0;
      marker = &g;
      // From 2010 an attribute's own part opens with its version in 280, ahead of the tag; the
      // 280 of the lock position comes later and must not be confused with it.
      if (source.dxfLayout && c.more() && c.peek().code == 280 && opensWithVersion(name)) keep(groups[c.pos++]);
      continue;
    }
    if (g.code == 101 && source.dxfLayout) {
      // Embedded object data (from 2018: an MText's columns, the MText of a multi-line
      // attribute) runs to the next marker or the end: none of it fills the object's own
      // fields (its 10 and 11 are not the MText's location and direction).
      keep(g);
      std::string embeddedText;
      while (c.more() && c.peek().code != 100) {
        const OdDbGroupValue& e = groups[c.pos++];
        if (e.code == 3 || e.code == 1) embeddedText += e.text;
        keep(e);
      }
      if (!embeddedText.empty()) source.embeddedText(object, embeddedText);
      continue;
    }
    if (foreignPart || (segment >= 0 && plan.segments[segment].keepsGroups)) {
      keep(g);
      continue;
    }
    f = segment >= 0 ? plan.segments[segment].find(g.code, filled) : plan.findAny(g.code, filled);
    // Some records carry only their own class's marker over fields the description gives to
    // a base (a wipeout's image fields): the bases, nearest first, are asked next.
    for (int base = segment - 1; !f && base >= 0; --base) f = plan.segments[base].find(g.code, filled);
    if (!f) f = source.spotListing(g.code);
    if (!f) {
      keep(g);
      continue;
    }
    }
    if (f->kind == OdDbFieldKind::kCustom) {
      addToSpot(f, g);
      continue;
    }
    if (isPointKind(f->kind) && g.code != f->dxfCode) {
      keep(g);  // a coordinate without its first group
      continue;
    }
    OdDbFieldValue v;
    switch (f->kind) {
      case OdDbFieldKind::kInt8:
      case OdDbFieldKind::kInt16:
      case OdDbFieldKind::kInt32:
      case OdDbFieldKind::kInt64:
        if (g.kind == K::Real || g.kind == K::Angle)
          v = source.roundsReals ? static_cast<OdInt64>(std::llround(g.p.x)) : static_cast<OdInt64>(g.p.x);
        else if (g.kind == K::String)
          v = static_cast<OdInt64>(std::atoll(std::string(g.text).c_str()));
        else
          v = static_cast<OdInt64>(g.i);
        break;
      case OdDbFieldKind::kBool:
        v = g.kind == K::Real ? g.p.x != 0.0 : g.i != 0;
        break;
      case OdDbFieldKind::kDouble:
        // An angle in a plain real field: the field keeps what DXF gives, degrees.
        v = g.kind == K::Angle ? g.p.x * 180.0 / kPi : realOf(g);
        break;
      case OdDbFieldKind::kAngle:
        v = source.anglesInDegrees ? realOf(g) * kDegToRad : realOf(g);
        break;
      case OdDbFieldKind::kString:
        v = source.text(g);
        break;
      case OdDbFieldKind::kPoint3d:
        v = pointOf(g, c, true);
        break;
      case OdDbFieldKind::kPoint2d: {
        OdGePoint3d p = pointOf(g, c, false);
        v = OdGePoint2d(p.x, p.y);
        break;
      }
      case OdDbFieldKind::kVector3d: {
        OdGePoint3d p = pointOf(g, c, true);
        v = OdGeVector3d(p.x, p.y, p.z);
        break;
      }
      case OdDbFieldKind::kSoftPointer:
      case OdDbFieldKind::kHardPointer:
      case OdDbFieldKind::kSoftOwner:
      case OdDbFieldKind::kHardOwner:
        v = source.id(g);
        break;
      case OdDbFieldKind::kSymbolName: {
        bool deferred = false;
        OdDbObjectId id = source.symbol(object, *f, g, deferred);
        if (deferred) {
          filledFields.push_back(f);
          continue;
        }
        v = id;
        break;
      }
      case OdDbFieldKind::kBinary: {
        // Consecutive chunks of one code make one value.
        std::vector<std::uint8_t> bytes;
        g.appendBytes(bytes);
        // Consecutive chunks of one code make one value (a DXF file cuts it in lines).
        while (source.dxfLayout && c.more() && c.peek().code == g.code) groups[c.pos++].appendBytes(bytes);
        OdBinaryData data;
        data.reserve(static_cast<unsigned>(bytes.size()));
        for (std::uint8_t b : bytes) data.append(b);
        v = std::move(data);
        break;
      }
      case OdDbFieldKind::kCustom:
        break;
    }
    if (!oddbSetFieldFromFile(*f, object, v)) source.outOfRange(*f, g, v);
    filledFields.push_back(f);
  }
  bool spotsKept = false;
  for (std::size_t k = 0; k < spotCount; ++k) {
    const auto& [field, list] = spots[k];
    if (!source.spot(object, *field, list) && source.keepsUnhandled) {
      for (const OdDbGroupValue* g : list) unhandled.emplace_back(g, work.spotMarkers[k]);
      spotsKept = true;
    }
  }
  if (spotsKept)
    std::stable_sort(unhandled.begin(), unhandled.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [g, m] : unhandled)
    source.unhandled(*g, m ? oddbGroupMarker(*m, markerScratch) : std::string_view());
  return c.pos;
}
