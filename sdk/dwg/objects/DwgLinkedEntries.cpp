/*
 * Presents a dictionary's entries or a group's entities as a sequence of DXF groups, so the codecs
 * that read DXF can also fill objects from DWG links. Each read function first builds a flat entry
 * list, then wraps it in a temporary LinkedGroups and passes that to the codec's readDxf, which
 * pulls codes, names and object ids by position.
 */
#include "sdk/dwg/objects/DwgLinkedEntries.h"

#include "sdk/db/codecs/FieldCodecs.h"

#include <cstdint>
#include <vector>

namespace dwg {

namespace {

class LinkedGroups final : public OdDbSpotGroups {
public:
  struct Entry {
    int code;
    // Points into the caller's DwgLinks, whose names must outlive the entry; null marks an id
    // group.
    const std::u16string* name; // a name group's text
    std::uint64_t handle;       // an id group's handle
  };

  LinkedGroups(std::vector<Entry> entries, OdDb::DwgVersion version, const DwgIdOf& idOf)
      : m_entries(std::move(entries)), m_version(version), m_idOf(idOf) {}

  std::size_t size() const override { return m_entries.size(); }
  int code(std::size_t i) const override { return m_entries[i].code; }
  double real(std::size_t i) const override { return static_cast<double>(m_entries[i].handle); }
  OdInt64 integer(std::size_t i) const override { return static_cast<OdInt64>(m_entries[i].handle); }
  OdString text(std::size_t i) const override {
    return m_entries[i].name ? OdString(*m_entries[i].name) : OdString();
  }
  OdDbObjectId objectId(std::size_t i) const override {
    return m_entries[i].name ? OdDbObjectId() : m_idOf(m_entries[i].handle);
  }
  void appendBytes(std::size_t, OdBinaryData&) const override {}
  OdDb::DwgVersion version() const override { return m_version; }

private:
  std::vector<Entry> m_entries;
  OdDb::DwgVersion m_version;
  // Held by reference, so the adapter must not outlive the caller's function.
  const DwgIdOf& m_idOf;
};

} // namespace

void dwgReadDictionaryEntries(OdDbObject* dictionary, const DwgLinks& links, OdDb::DwgVersion version,
                              const DwgIdOf& idOf) {
  std::vector<LinkedGroups::Entry> entries;
  for (std::size_t i = 0; i < links.names.size() && i < links.entries.size(); ++i) {
    if (links.names[i].empty() || !links.entries[i])
      continue;
    // An entry whose code is absent counts as soft: entryCodes may be shorter than entries.
    const bool hard = i < links.entryCodes.size() && links.entryCodes[i] == 3;
    // Name before id: "A" held hard at handle 0x1F becomes 3 "A", then 360 0x1F.
    entries.push_back({3, &links.names[i], 0});
    entries.push_back({hard ? 360 : 350, nullptr, links.entries[i]});
  }
  qvcodec::dictionaryEntries()->readDxf(dictionary, LinkedGroups(std::move(entries), version, idOf));
}

void dwgReadGroupEntities(OdDbObject* group, const DwgLinks& links, OdDb::DwgVersion version, const DwgIdOf& idOf) {
  std::vector<LinkedGroups::Entry> entries;
  for (std::uint64_t h : links.entries)
    if (h)
      entries.push_back({340, nullptr, h});
  qvcodec::groupEntities()->readDxf(group, LinkedGroups(std::move(entries), version, idOf));
}

} // namespace dwg
