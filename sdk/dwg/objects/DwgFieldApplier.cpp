#include "sdk/dwg/objects/DwgFieldApplier.h"

#include "sdk/db/OdDbGroupApplier.h"
#include "sdk/db/OdDbObject.h"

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

// The codec spot of the class that lists `code`, for a group no field takes: a
// record may leave out the group that opens a spot in DXF (an image's clip
// rectangle has no count).
const OdDbFieldSpec* DwgGroupSource::spotListing(int code) {
  // Most classes have no codec spot; the answer for the last class asked is kept.
  thread_local const OdDbClassSpec* lastSpec = nullptr;
  thread_local bool lastHasCodecs = false;
  if (spec != lastSpec) {
    lastSpec = spec;
    lastHasCodecs = false;
    for (const OdDbSubclassSpec* segment : spec->allSegments())
      for (const OdDbFieldSpec& f : segment->fields)
        lastHasCodecs = lastHasCodecs || f.codec;
  }
  if (!lastHasCodecs)
    return nullptr;
  for (const OdDbSubclassSpec* segment : spec->allSegments())
    for (const OdDbFieldSpec& f : segment->fields)
      if (f.codec && f.customCodes && oddbSpotTakesCode(f.customCodes, code))
        return &f;
  return nullptr;
}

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
