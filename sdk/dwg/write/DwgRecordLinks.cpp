/*
 * Works out the handles by which one record points at others. linksOf picks a branch by the kind
 * of object, and for entities goes on to the block they refer to, the parts they own and their
 * neighbours. The lists of a block or complex entity pass through one filter, so the first/last
 * pair, the owned list and the chain agree on which entities exist. Chains are worked out for a
 * whole owner at its first entity and then kept, so the left-out set has to be given before the
 * first linksOf, and the lists must not change between calls.
 */
#include "sdk/dwg/write/DwgRecordLinks.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbOwnedSequence.h"
#include "sdk/dwg/write/DwgGroupFiler.h"

namespace dwg {

namespace {

bool live(const OdDbObjectId& id) { return !id.isNull() && id.isValid() && !id.isErased(); }

} // namespace

// An owner that is neither a block record nor an entity with owned parts leaves ids null and gives
// an empty list. Order is that of the database, which becomes the order of the chain.
std::vector<std::uint64_t> DwgRecordLinks::listed(const OdDbObject* owner) const {
  std::vector<std::uint64_t> out;
  const OdDbObjectIdArray* ids = nullptr;
  if (auto* block = dynamic_cast<const OdDbBlockTableRecord*>(owner))
    ids = &block->entityIds();
  else if (auto* e = dynamic_cast<const OdDbEntity*>(owner))
    ids = oddbOwnedSequence(e).parts;
  if (ids)
    for (const OdDbObjectId& id : *ids)
      if (live(id)) {
        const std::uint64_t h = dwgHandleOf(id);
        if (!m_leftOut || !m_leftOut->count(h))
          out.push_back(h);
      }
  return out;
}

// Handles 0x20, 0x21, 0x22 give first 0x20 and last 0x22 before 2004; a single entity is both
// first and last, and an empty list writes 0 for both.
void DwgRecordLinks::ownedList(const std::vector<std::uint64_t>& list, DwgLinks& l) const {
  if (m_version < DwgVersion::R2004) {
    l.first = list.empty() ? 0 : list.front();
    l.last = list.empty() ? 0 : list.back();
  } else {
    l.owned = list;
  }
}

// Before 2004 each entity names the one before and after it in its owner's
// list (null at the ends); BLOCK and ENDBLK stand outside the chain.
void DwgRecordLinks::chain(const OdDbEntity& e, DwgRecord& r) {
  // SEQEND is skipped as well: its complex entity names it through its own link.
  if (m_version >= DwgVersion::R2004 || dynamic_cast<const OdDbBlockBegin*>(&e) ||
      dynamic_cast<const OdDbBlockEnd*>(&e) || dynamic_cast<const OdDbSequenceEnd*>(&e))
    return;
  const OdDbObjectId ownerId = e.ownerId();
  const std::uint64_t owner = dwgHandleOf(ownerId);
  auto it = m_chains.find(owner);
  // An owner that is null or erased is stored too, with an empty map, so its other entities do not
  // try to open it again.
  if (it == m_chains.end()) {
    std::unordered_map<std::uint64_t, Neighbours> links;
    OdDbObjectPtr o = live(ownerId) ? ownerId.openObject() : OdDbObjectPtr();
    if (!o.isNull()) {
      std::vector<std::uint64_t> list = listed(o.get());
      // For the list 0x20, 0x21, 0x22, entity 0x21 gets {0x20, 0x22}, while 0x20 gets {0, 0x21}
      // and 0x22 gets {0x21, 0}.
      for (std::size_t i = 0; i < list.size(); ++i)
        links[list[i]] = {i > 0 ? list[i - 1] : 0, i + 1 < list.size() ? list[i + 1] : 0};
    }
    it = m_chains.emplace(owner, std::move(links)).first;
  }
  // The lookup goes by r.handle, so the record must have its handle before linksOf is called. An
  // entity missing from its owner's list keeps the prev and next it had.
  auto n = it->second.find(r.handle);
  if (n != it->second.end()) {
    r.ent.prevEntity = n->second.prev;
    r.ent.nextEntity = n->second.next;
  }
}

void DwgRecordLinks::linksOf(const OdDbObject* object, DwgRecord& r) {
  DwgLinks& l = r.links;
  if (auto* table = dynamic_cast<const OdDbSymbolTable*>(object)) {
    // Model and paper space, ByBlock and ByLayer are stored after the entries,
    // outside their count.
    const bool blocks = dynamic_cast<const OdDbBlockTable*>(object) != nullptr;
    const bool linetypes = dynamic_cast<const OdDbLinetypeTable*>(object) != nullptr;
    // These handles must be set before the loop below, which compares every entry with them to
    // keep them out of the counted entries.
    if (blocks) {
      l.modelSpace = dwgHandleOf(m_db->getModelSpaceId());
      l.paperSpace = dwgHandleOf(m_db->getPaperSpaceId());
    } else if (linetypes) {
      l.byBlock = dwgHandleOf(m_db->getLinetypeByBlockId());
      l.byLayer = dwgHandleOf(m_db->getLinetypeByLayerId());
    }
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      std::uint64_t h = dwgHandleOf(it->getRecordId());
      if (h == 0 || (blocks && (h == l.modelSpace || h == l.paperSpace)) ||
          (linetypes && (h == l.byBlock || h == l.byLayer)))
        continue;
      l.entries.push_back(h);
    }
  } else if (auto* dict = dynamic_cast<const OdDbDictionary*>(object)) {
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      if (!live(it->objectId()))
        continue;
      // Names and entries grow together, so the name at an index belongs to the handle at that
      // index; an erased item must be skipped in both.
      l.names.push_back(std::u16string(it->name().c_str()));
      l.entries.push_back(dwgHandleOf(it->objectId()));
    }
    if (auto* withDefault = dynamic_cast<const OdDbDictionaryWithDefault*>(object))
      l.defaultEntry = dwgHandleOf(withDefault->defaultId());
  } else if (auto* group = dynamic_cast<const OdDbGroup*>(object)) {
    for (const OdDbObjectId& id : group->allEntityIds())
      if (live(id))
        l.entries.push_back(dwgHandleOf(id));
  } else if (auto* block = dynamic_cast<const OdDbBlockTableRecord*>(object)) {
    l.blockEntity = dwgHandleOf(block->blockBeginId());
    l.endBlock = dwgHandleOf(block->blockEndId());
    if (m_version >= DwgVersion::R2000)
      l.layout = dwgHandleOf(block->getLayoutId());
    // A block that comes from an external reference or overlay keeps its BLOCK and ENDBLK links
    // but lists no entities.
    if (!block->isFromExternalReference() && !block->isFromOverlayReference())
      ownedList(listed(block), l);
  } else if (auto* layout = dynamic_cast<const OdDbLayout*>(object)) {
    l.blockRecord = dwgHandleOf(layout->getBlockTableRecordId());
    // From 2004 a paper-space layout lists the viewports of its block, in
    // drawing order.
    const OdDbObjectId blockId = layout->getBlockTableRecordId();
    // For older releases, the model space layout or a dead block this stays null, the cast below
    // fails and no viewports are listed.
    OdDbObjectPtr block = m_version >= DwgVersion::R2004 && live(blockId) && blockId != m_db->getModelSpaceId()
                              ? layout->getBlockTableRecordId().openObject()
                              : OdDbObjectPtr();
    if (auto* btr = dynamic_cast<const OdDbBlockTableRecord*>(block.get()))
      for (const OdDbObjectId& id : btr->entityIds())
        if (live(id) && id.openObject()->isKindOf(OdDbViewport::desc()))
          l.entries.push_back(dwgHandleOf(id));
  }

  auto* e = dynamic_cast<const OdDbEntity*>(object);
  if (!e)
    return;
  if (auto* ref = dynamic_cast<const OdDbBlockReference*>(object))
    l.blockRecord = dwgHandleOf(ref->blockTableRecord());
  else if (auto* dim = dynamic_cast<const OdDbDimension*>(object))
    l.blockRecord = dwgHandleOf(dim->dimBlockId());
  const auto [parts, seqend] = oddbOwnedSequence(e);
  if (parts) {
    std::vector<std::uint64_t> list = listed(e);
    // An insert without attributes stores neither a list nor a SEQEND.
    if (!list.empty() || !dynamic_cast<const OdDbBlockReference*>(object)) {
      ownedList(list, l);
      l.seqend = dwgHandleOf(seqend);
    }
  }
  chain(*e, r);
}

} // namespace dwg
