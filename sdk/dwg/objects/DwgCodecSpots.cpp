/*
 * Hands the groups of a DWG record to field codecs through a common indexed interface.
 * dwgReadCodecSpots walks the class description's segments and fields, skips those that do not
 * apply to the version or object, and looks up each remaining codec's groups by the address of its
 * field spec. It wraps them in a DwgSpotGroups, which flattens them into entries the codec reads
 * by index. A codec that needs more than its own spot can ask the same view for the whole record.
 */
#include "sdk/dwg/objects/DwgCodecSpots.h"

#include "sdk/db/OdDbFieldCodec.h"
#include "sdk/dwg/objects/DwgCustomFields.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dwg {

namespace {

constexpr int kAxes = 3;

// A spot's DWG groups as a codec reads DXF's: a point group stands for its
// coordinates' groups (x under its code, y under code + 10, z under code + 20
// unless the record gives x and y only).
class DwgSpotGroups final : public OdDbSpotGroups {
public:
  struct Entry {
    // Borrowed, not copied: the groups must stay in place while the view is in use.
    const DwgGroup* group;
    int code;
    int axis; // the coordinate of a point group; 0 for any other
  };

  // Clears `scratch` before filling it, so two views alive at once must not share one.
  DwgSpotGroups(const std::vector<const DwgGroup*>& groups, const std::vector<DwgGroup>& record, const DwgIdOf& idOf,
                std::vector<Entry>& scratch, OdDb::DwgVersion version)
      : m_entries(scratch), m_record(record), m_idOf(idOf), m_version(version) {
    m_entries.clear();
    for (const DwgGroup* g : groups)
      add(*g);
  }

  const OdDbSpotGroups& record() const override {
    // Built on first request only. It fills m_wholeEntries rather than the scratch vector, which
    // still holds this spot's entries.
    if (!m_whole) {
      m_whole = std::make_unique<DwgSpotGroups>(std::vector<const DwgGroup*>(), m_record, m_idOf, m_wholeEntries,
                                                m_version);
      for (const DwgGroup& g : m_record)
        m_whole->add(g);
    }
    return *m_whole;
  }

  std::size_t size() const override { return m_entries.size(); }
  int code(std::size_t i) const override { return m_entries[i].code; }
  double real(std::size_t i) const override {
    const Entry& e = m_entries[i];
    switch (e.group->kind) {
    case DwgGroup::Kind::Int:
    case DwgGroup::Kind::Handle:
      return static_cast<double>(e.group->i);
    case DwgGroup::Kind::Point:
      return e.axis == 0 ? e.group->p.x : e.axis == 1 ? e.group->p.y : e.group->p.z;
    default:
      return e.group->p.x;
    }
  }
  OdInt64 integer(std::size_t i) const override {
    const DwgGroup& g = *m_entries[i].group;
    // Goes through real() so that a point entry gives its own coordinate; the cast drops the
    // fraction, 2.9 becoming 2.
    if (g.kind == DwgGroup::Kind::Real || g.kind == DwgGroup::Kind::Angle || g.kind == DwgGroup::Kind::Point)
      return static_cast<OdInt64>(real(i));
    return g.i;
  }
  OdString text(std::size_t i) const override { return OdString(m_entries[i].group->utf16()); }
  OdDbObjectId objectId(std::size_t i) const override {
    const DwgGroup& g = *m_entries[i].group;
    return g.kind == DwgGroup::Kind::Handle ? m_idOf(static_cast<std::uint64_t>(g.i)) : OdDbObjectId();
  }
  void appendBytes(std::size_t i, OdBinaryData& out) const override {
    for (std::uint8_t b : m_entries[i].group->bytes())
      out.append(b);
  }

  OdDb::DwgVersion version() const override { return m_version; }
  OdResBufPtr wholeValue(std::size_t i) const override {
    const Entry& e = m_entries[i];
    // Only the x entry gives the whole point; y and z give null, so a codec collecting values gets
    // each point once.
    return e.axis == 0 ? dwgResBufOf(*e.group, m_idOf) : OdResBufPtr();
  }

private:
  void add(const DwgGroup& g) {
    if (g.kind != DwgGroup::Kind::Point) {
      m_entries.push_back(Entry{&g, g.code, 0});
      return;
    }
    // In a point group `i` tells the dimension: with 2, code 11 gives entries 11 and 21; otherwise
    // 31 follows.
    const int axes = g.i == 2 ? 2 : kAxes;
    for (int axis = 0; axis < axes; ++axis)
      m_entries.push_back(Entry{&g, g.code + 10 * axis, axis});
  }

  std::vector<Entry>& m_entries;
  const std::vector<DwgGroup>& m_record;
  const DwgIdOf& m_idOf;
  OdDb::DwgVersion m_version;
  mutable std::vector<Entry> m_wholeEntries;
  mutable std::unique_ptr<DwgSpotGroups> m_whole;
};

} // namespace

void dwgReadCodecSpots(OdDbObject* object, const OdDbClassSpec* spec, OdDb::DwgVersion version,
                       const DwgCustomGroups& custom, const std::vector<DwgGroup>& record, const DwgIdOf& idOf) {
  if (!object || !spec)
    return;
  // Kept between calls so that its capacity is reused from spot to spot.
  thread_local std::vector<DwgSpotGroups::Entry> scratch;
  static const std::vector<const DwgGroup*> kNone;
  for (const OdDbSubclassSpec* segment : spec->allSegments()) {
    if (!segment->releases.contains(version) || !segment->isPresentIn(object))
      continue;
    for (const OdDbFieldSpec& field : segment->fields) {
      if (!field.codec || !field.filedIn(version))
        continue;
      auto it = custom.find(&field);
      // A spot without groups is still read, with size() 0. The view is a temporary, gone once
      // readDwg returns.
      field.codec->readDwg(object,
                           DwgSpotGroups(it == custom.end() ? kNone : it->second, record, idOf, scratch, version));
    }
  }
}

} // namespace dwg
