#include "sdk/dwg/objects/DwgFieldApplier.h"

#include "sdk/db/OdDbGroupApplier.h"
#include "sdk/db/OdDbObject.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace dwg {

namespace {

// What a record's groups need that the applier does not know: texts are UTF-16
// already, handles are numbers, a record's name is filed as its handle, angles
// are radians; the spots' groups go to the class's own operations afterwards.
class DwgGroupSource : public OdDbGroupSource {
public:
  DwgGroupSource(const DwgIdOf& idOf, DwgCustomGroups& custom, std::vector<std::string>* outOfRange)
      : m_idOf(idOf), m_custom(custom), m_outOfRange(outOfRange) {
    roundsReals = true;
    byCode = true;
  }

  OdString text(const OdDbGroupValue& g) override {
    return g.kind == DwgGroup::Kind::Text ? OdString(g.utf16()) : OdString();
  }
  OdDbObjectId id(const OdDbGroupValue& g) override {
    return g.kind == DwgGroup::Kind::Handle ? m_idOf(static_cast<std::uint64_t>(g.i)) : OdDbObjectId();
  }
  OdDbObjectId symbol(OdDbObject*, const OdDbFieldSpec&, const OdDbGroupValue& g, bool&) override { return id(g); }
  void outOfRange(const OdDbFieldSpec& field, const OdDbGroupValue&, const OdDbFieldValue&) override {
    if (m_outOfRange)
      m_outOfRange->push_back(field.name);
  }
  bool spot(OdDbObject*, const OdDbFieldSpec& field, const std::vector<const OdDbGroupValue*>& groups) override {
    auto& list = m_custom[&field];
    list.insert(list.end(), groups.begin(), groups.end());
    return true;
  }

  const OdDbFieldSpec* spotListing(int code) override;

  const OdDbClassSpec* spec = nullptr;

private:
  const DwgIdOf& m_idOf;
  DwgCustomGroups& m_custom;
  std::vector<std::string>* m_outOfRange;
};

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

const OdDbFieldSpec* DwgGroupSource::spotListing(int code) { return codecSpotListing(spec, code); }

} // namespace

void dwgApplyDescribedFields(OdDbObject* object, const OdDbClassSpec* spec,
                             const std::vector<DwgGroup>& groups, const DwgIdOf& idOf,
                             DwgCustomGroups& custom, std::vector<std::string>* outOfRange) {
  if (!spec || !object)
    return;
  static thread_local OdDbGroupApplyScratch scratch;
  DwgGroupSource source(idOf, custom, outOfRange);
  source.spec = spec;
  oddbApplyGroups(object, oddbGroupPlan(spec), groups.data(), groups.size(), false, source, scratch);
}

} // namespace dwg
