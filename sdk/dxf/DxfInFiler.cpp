#include "sdk/dxf/DxfInFiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/dxf/DxfCustomFields.h"
#include "sdk/rx/OdError.h"

namespace dxf {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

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
  bool has(int code) const {
    for (const auto& [c, f] : byCode)
      if (c == code) return true;
    return false;
  }
};

struct ClassPlan {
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

const ClassPlan& planFor(const OdDbClassSpec* spec) {
  // Descriptions live as long as the library, so their plans can be kept for good.
  static std::mutex lock;
  static std::unordered_map<const OdDbClassSpec*, ClassPlan> plans;
  std::lock_guard<std::mutex> guard(lock);
  auto it = plans.find(spec);
  if (it != plans.end()) return it->second;
  ClassPlan plan;
  for (const OdDbSubclassSpec* s : spec->allSegments()) {
    SegmentPlan seg;
    seg.marker = s->marker ? s->marker : "";
    for (const OdDbFieldSpec& f : s->fields)
      if (!f.hasFlag(OdDbFieldFlag::kReadOnly)) addCodes(seg, f);
    auto placeholder = [](const OdDbFieldSpec& f) {
      return f.kind == OdDbFieldKind::kCustom && (!f.customCodes || !*f.customCodes);
    };
    seg.keepsGroups = !s->fields.empty() && std::all_of(s->fields.begin(), s->fields.end(), placeholder);
    plan.segments.push_back(std::move(seg));
  }
  return plans.emplace(spec, std::move(plan)).first->second;
}

bool isPointKind(OdDbFieldKind k) {
  return k == OdDbFieldKind::kPoint3d || k == OdDbFieldKind::kPoint2d ||
         k == OdDbFieldKind::kVector3d;
}

}  // namespace

OdDbDatabase* DxfInFiler::database() const { return ctx_.db(); }
OdDb::DwgVersion DxfInFiler::dwgVersion() const { return ctx_.version; }

const Group& DxfInFiler::current() const {
  static const Group kNone{};
  return pos_ > 0 && pos_ <= count_ ? groups_[pos_ - 1] : kNone;
}

int DxfInFiler::nextItem() {
  if (pos_ >= count_) {
    pos_ = count_ + 1;  // current() is then the empty group
    return 0;
  }
  return groups_[pos_++].code;
}

void DxfInFiler::pushBackItem() {
  if (pos_ > count_) pos_ = count_;
  else if (pos_ > 0) --pos_;
}

bool DxfInFiler::atEOF() { return pos_ >= count_; }

bool DxfInFiler::atSubclassData(const OdString& name) {
  if (pos_ >= count_ || groups_[pos_].code != 100) return false;
  if (ctx_.text(groups_[pos_].text).iCompare(name) != 0) return false;
  ++pos_;
  return true;
}

OdString DxfInFiler::rdString() { return ctx_.text(current().text); }
bool DxfInFiler::rdBool() { return current().i != 0; }
OdInt8 DxfInFiler::rdInt8() { return static_cast<OdInt8>(current().i); }
OdInt16 DxfInFiler::rdInt16() { return static_cast<OdInt16>(current().i); }
OdInt32 DxfInFiler::rdInt32() { return static_cast<OdInt32>(current().i); }
OdInt64 DxfInFiler::rdInt64() { return current().i; }
double DxfInFiler::rdDouble() {
  const Group& g = current();
  return g.kind == ValueKind::Double ? g.real() : static_cast<double>(g.i);
}
double DxfInFiler::rdAngle() { return rdDouble() * kDegToRad; }

OdGePoint3d DxfInFiler::readTriple(bool keepZ) {
  const Group& g = current();
  int code = g.code;
  OdGePoint3d p(g.kind == ValueKind::Double ? g.real() : 0.0, 0.0, 0.0);
  if (pos_ < count_ && groups_[pos_].code == code + 10) p.y = groups_[pos_++].real();
  if (pos_ < count_ && groups_[pos_].code == code + 20) {
    double z = groups_[pos_++].real();
    if (keepZ) p.z = z;
  }
  return p;
}

OdGePoint2d DxfInFiler::rdPoint2d() {
  OdGePoint3d p = readTriple(false);
  return OdGePoint2d(p.x, p.y);
}
OdGePoint3d DxfInFiler::rdPoint3d() { return readTriple(true); }
OdGeVector3d DxfInFiler::rdVector3d() {
  OdGePoint3d p = readTriple(true);
  return OdGeVector3d(p.x, p.y, p.z);
}

OdDbObjectId DxfInFiler::rdObjectId() { return ctx_.idForHandle(current().text); }

OdBinaryData DxfInFiler::rdBinaryChunk() {
  std::vector<std::uint8_t> bytes;
  current().appendBytes(bytes);
  OdBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

void DxfInFiler::writeDescribedFields(const OdDbObject*, const OdRxClass*) {
  throw OdError(eNotApplicable);  // a reading filer
}

namespace {

bool opensWithVersion(std::string_view marker) {
  while (!marker.empty() && marker.back() == ' ') marker.remove_suffix(1);
  return marker == "AcDbAttribute" || marker == "AcDbAttributeDefinition";
}

}  // namespace

OdResult DxfInFiler::readDescribedFields(OdDbObject* object, const OdRxClass* asClass) {
  ReadContext::ClassInfo& info = ctx_.classInfo(asClass);
  const OdDbClassSpec* spec = info.spec;
  if (!spec) return eOk;
  if (!info.plan) info.plan = &planFor(spec);
  const ClassPlan& plan = *static_cast<const ClassPlan*>(info.plan);
  // An application class below the described one files its own groups after a marker of its
  // own; those are left for it.
  int segment = -1;  // -1: no marker seen (R12): look in every segment
  // Under a marker the description does not know (a surface's own part, AcDbExtrudedSurface)
  // the codes mean what that part says, not what the described fields with the same codes
  // mean: its groups are kept under it.
  bool foreignPart = false;
  std::string_view unhandledMarker;
  std::string_view lastMarkerWritten;
  // Kept across objects so that their storage is reused.
  auto& customs = customs_;
  for (auto& c : customs) c.second.clear();
  std::size_t customCount = 0;
  auto& filledFields = filled_;
  filledFields.clear();
  auto filled = [&](const OdDbFieldSpec* f) {
    for (const OdDbFieldSpec* x : filledFields)
      if (x == f) return true;
    return false;
  };

  // Kept at the end, so that the groups of spots no reader takes (a table's cells) keep their
  // place among the others.
  auto& unhandled = unhandled_;
  unhandled.clear();
  auto keepUnhandled = [&](const Group& g) { unhandled.emplace_back(&g, unhandledMarker); };
  auto plainValue = [&](const Group& g) -> OdDbFieldValue {
    switch (g.kind) {
      case ValueKind::Double: return g.real();
      case ValueKind::Bool: return g.i != 0;
      case ValueKind::Binary: {
        std::vector<std::uint8_t> bytes;
        g.appendBytes(bytes);
        OdBinaryData data;
        for (std::uint8_t b : bytes) data.append(b);
        return data;
      }
      case ValueKind::String:
        if (isPointerCode(g.code)) return ctx_.idForHandle(g.text);
        return ctx_.text(g.text);
      default: return OdDbFieldValue(static_cast<OdInt64>(g.i));
    }
  };

  while (pos_ < count_) {
    const Group& g = groups_[pos_++];
    if (g.code == 100) {
      int s = plan.segmentOf(g.text, segment);
      if (s < 0 && !ctx_.isDescribedExactly(object->isA(), spec)) {
        --pos_;  // the derived class's own part begins here
        break;
      }
      segment = s;
      foreignPart = s < 0;
      unhandledMarker = g.text;
      // From 2010 an attribute's own part opens with its version in 280, ahead of the tag; the
      // 280 of the lock position comes later and must not be confused with it.
      if (pos_ < count_ && groups_[pos_].code == 280 && opensWithVersion(g.text)) {
        const Group& version = groups_[pos_++];
        keepUnhandled(version);
      }
      continue;
    }
    if (g.code == 101) {
      // Embedded object data (from 2018: an MText's columns, the MText of a multi-line
      // attribute) runs to the next marker or the end: none of it fills the object's own
      // fields (its 10 and 11 are not the MText's location and direction).
      keepUnhandled(g);
      std::string embeddedText;
      while (pos_ < count_ && groups_[pos_].code != 100) {
        const Group& e = groups_[pos_++];
        if (e.code == 3 || e.code == 1) embeddedText += e.text;
        keepUnhandled(e);
      }
      // A multi-line attribute keeps its whole text there; its own group 1 has one line.
      auto* text = dynamic_cast<OdDbText*>(object);
      if (text && !embeddedText.empty()) text->setTextString(ctx_.text(embeddedText));
      continue;
    }
    if (foreignPart || (segment >= 0 && plan.segments[segment].keepsGroups)) {
      keepUnhandled(g);
      continue;
    }
    const OdDbFieldSpec* f =
        segment >= 0 ? plan.segments[segment].find(g.code, filled) : plan.findAny(g.code, filled);
    // Some records carry only their own class's marker over fields the description gives to
    // a base (a wipeout's image fields): the bases, nearest first, are asked next.
    for (int base = segment - 1; !f && base >= 0; --base) f = plan.segments[base].find(g.code, filled);
    if (!f) {
      keepUnhandled(g);
      continue;
    }
    if (f->kind == OdDbFieldKind::kCustom) {
      std::size_t k = 0;
      while (k < customCount && customs[k].first != f) ++k;
      if (k == customCount) {
        if (customCount == customs.size()) {
          customs.emplace_back();
          customMarkers_.emplace_back();
        }
        customs[k].first = f;
        customs[k].second.clear();
        customMarkers_[k] = unhandledMarker;
        ++customCount;
      }
      customs[k].second.push_back(&g);
      continue;
    }
    if (f->kind != OdDbFieldKind::kCustom && isPointKind(f->kind) && g.code != f->dxfCode) {
      keepUnhandled(g);  // a coordinate without its first group
      continue;
    }
    OdDbFieldValue v;
    switch (f->kind) {
      case OdDbFieldKind::kInt8:
      case OdDbFieldKind::kInt16:
      case OdDbFieldKind::kInt32:
      case OdDbFieldKind::kInt64:
        v = g.kind == ValueKind::Double ? static_cast<OdInt64>(g.real())
            : g.kind == ValueKind::String ? static_cast<OdInt64>(std::atoll(std::string(g.text).c_str()))
                                          : static_cast<OdInt64>(g.i);
        break;
      case OdDbFieldKind::kBool:
        v = g.kind == ValueKind::Double ? g.real() != 0.0 : g.i != 0;
        break;
      case OdDbFieldKind::kDouble:
        v = g.kind == ValueKind::Double ? g.real() : static_cast<double>(g.i);
        break;
      case OdDbFieldKind::kAngle:
        v = (g.kind == ValueKind::Double ? g.real() : static_cast<double>(g.i)) * kDegToRad;
        break;
      case OdDbFieldKind::kString:
        v = ctx_.text(g.text);
        break;
      case OdDbFieldKind::kPoint3d:
        v = readTriple(true);
        break;
      case OdDbFieldKind::kPoint2d: {
        OdGePoint3d p = readTriple(false);
        v = OdGePoint2d(p.x, p.y);
        break;
      }
      case OdDbFieldKind::kVector3d: {
        OdGePoint3d p = readTriple(true);
        v = OdGeVector3d(p.x, p.y, p.z);
        break;
      }
      case OdDbFieldKind::kSoftPointer:
      case OdDbFieldKind::kHardPointer:
      case OdDbFieldKind::kSoftOwner:
      case OdDbFieldKind::kHardOwner:
        v = ctx_.idForHandle(g.text);
        break;
      case OdDbFieldKind::kSymbolName: {
        OdDbObjectId id = ctx_.findRecord(f->table, g.text);
        if (id.isNull()) {
          std::string_view name = g.text;
          while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
          if (!name.empty())
            ctx_.nameFixups.push_back({object->objectId(), f, std::string(name), g.where});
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
        while (pos_ < count_ && groups_[pos_].code == g.code) groups_[pos_++].appendBytes(bytes);
        OdBinaryData data;
        data.reserve(static_cast<unsigned>(bytes.size()));
        for (std::uint8_t b : bytes) data.append(b);
        v = std::move(data);
        break;
      }
      case OdDbFieldKind::kCustom:
        break;
    }
    if (!oddbSetFieldFromFile(*f, object, v))
      ctx_.repair(g.where,
                  std::string(f->name) + " out of range: " + std::to_string(odFieldAsInt(v)),
                  "default");
    filledFields.push_back(f);
  }
  bool spotsKept = false;
  for (std::size_t k = 0; k < customCount; ++k) {
    const auto& [field, list] = customs[k];
    if (!readCustomField(ctx_, object, field, list, groups_, count_)) {
      unhandledMarker = customMarkers_[k];  // kept with the subclass the spot began in
      for (const Group* g : list) keepUnhandled(*g);
      spotsKept = true;
    }
  }
  if (spotsKept)
    std::stable_sort(unhandled.begin(), unhandled.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [g, marker] : unhandled) {
    if (marker != lastMarkerWritten) {
      object->addUnhandledDxfGroup(100, ctx_.text(marker));
      lastMarkerWritten = marker;
    }
    object->addUnhandledDxfGroup(g->code, plainValue(*g));
  }
  return eOk;
}

}  // namespace dxf
