#include "sdk/dwg/objects/DwgLinker.h"

#include <algorithm>

namespace dwg {

namespace {

using Role = DwgLinkRecord::Role;

Role roleOf(const std::string& dxfName) {
  if (dxfName == "BLOCK_CONTROL")
    return Role::BlockControl;
  if (dxfName == "BLOCK_RECORD")
    return Role::BlockRecord;
  if (dxfName == "DICTIONARY" || dxfName == "ACDBDICTIONARYWDFLT")
    return Role::Dictionary;
  if (dxfName == "GROUP")
    return Role::Group;
  if (dxfName == "LAYOUT")
    return Role::Layout;
  if (dxfName == "MLINE")
    return Role::Mline;
  return Role::Other;
}

bool hasSubEntities(const DwgLinkRecord& r) { return r.isEntity && r.ownsSubEntities; }

bool isBlockFrame(const DwgLinkRecord& r) { return r.blockFrame; }

std::string hex(std::uint64_t h) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), digits[h & 0xF]);
    h >>= 4;
  } while (h);
  return s;
}

} // namespace

const DwgLinks DwgLinkRecord::kNoLinks{};
const std::vector<DwgGroup> DwgLinkRecord::kNoGroups{};
const std::u16string DwgLinkRecord::kNoName{};

namespace {

bool anyLinks(const DwgLinks& l) {
  return !l.entries.empty() || !l.names.empty() || !l.owned.empty() || !l.extra.empty() || l.first || l.last ||
         l.seqend || l.blockEntity || l.endBlock || l.layout || l.blockRecord || l.modelSpace || l.paperSpace ||
         l.byBlock || l.byLayer || l.defaultEntry;
}

} // namespace

DwgLinkRecord::DwgLinkRecord(DwgRecord&& r)
    : handle(r.handle), owner(r.owner), nextEntity(r.ent.nextEntity), type(r.type),
      entityMode(static_cast<std::uint8_t>(r.ent.entityMode)), isEntity(r.isEntity) {
  const std::string& dxfName = r.dxfName;
  role = roleOf(dxfName);
  blockFrame = dxfName == "BLOCK" || dxfName == "ENDBLK" || dxfName == "SEQEND";
  const std::string& n = r.recipeName;
  insertsBlock = n == "INSERT" || n == "MINSERT" || n == "ACAD_TABLE";
  ownsSubEntities =
      insertsBlock || n == "POLYLINE_2D" || n == "POLYLINE_3D" || n == "POLYLINE_PFACE" || n == "POLYLINE_MESH";
  const std::u16string* name = nullptr;
  if (dxfName == "BLOCK")
    for (const DwgGroup& g : r.fields)
      if (g.code == 2 && g.kind == DwgGroup::Kind::Text && !g.s.empty())
        name = &g.s;
  if (name || !r.eed.empty() || anyLinks(r.links)) {
    m_extra = std::make_unique<Extra>();
    m_extra->links = std::move(r.links);
    m_extra->eed = std::move(r.eed);
    if (name)
      m_extra->blockName = *name;
  }
}

void DwgRecordIndex::build(std::vector<DwgLinkRecord>& records) {
  m_sorted.clear();
  m_sorted.reserve(records.size());
  for (DwgLinkRecord& r : records)
    m_sorted.push_back(&r);
  auto byHandle = [](const DwgLinkRecord* a, const DwgLinkRecord* b) { return a->handle < b->handle; };
  if (!std::is_sorted(m_sorted.begin(), m_sorted.end(), byHandle))
    std::stable_sort(m_sorted.begin(), m_sorted.end(), byHandle);
  // Of records with one handle the last one stands (a damaged map may repeat a handle).
  auto last = m_sorted.begin();
  for (auto it = m_sorted.begin(); it != m_sorted.end(); ++it) {
    if (last != m_sorted.begin() && (*(last - 1))->handle == (*it)->handle)
      *(last - 1) = *it;
    else
      *last++ = *it;
  }
  m_sorted.erase(last, m_sorted.end());
}

const DwgLinkRecord* DwgRecordIndex::find(std::uint64_t handle) const {
  auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), handle,
                             [](const DwgLinkRecord* r, std::uint64_t h) { return r->handle < h; });
  return (it != m_sorted.end() && (*it)->handle == handle) ? *it : nullptr;
}

DwgOwnership linkDwgEntities(const DwgRecordIndex& records, const std::vector<DwgLinkRecord>& order,
                             std::uint64_t modelSpace, std::uint64_t paperSpace, bool chainedLists) {
  DwgOwnership out;
  // Entities already in a list, by their place in `order` (the index points into it).
  std::vector<bool> claimed(order.size(), false);
  auto placeOf = [&](const DwgLinkRecord* r) { return static_cast<std::size_t>(r - order.data()); };

  auto entityAt = [&](std::uint64_t h) -> const DwgLinkRecord* {
    const DwgLinkRecord* r = records.find(h);
    return (r && r->isEntity) ? r : nullptr;
  };

  // The list an owner stores: a first..last chain through the entities'
  // next-entity links (before 2004), or the owned handles (2004 on).
  auto collect = [&](const DwgLinkRecord& owner, std::vector<std::uint64_t>& list) {
    auto take = [&](std::uint64_t h) -> const DwgLinkRecord* {
      const DwgLinkRecord* e = entityAt(h);
      if (!e || isBlockFrame(*e) || claimed[placeOf(e)])
        return nullptr;
      claimed[placeOf(e)] = true;
      list.push_back(h);
      return e;
    };
    const DwgLinks& links = owner.links();
    if (chainedLists) {
      std::uint64_t h = links.first;
      for (std::size_t steps = 0; h != 0 && steps <= records.size(); ++steps) {
        const DwgLinkRecord* e = take(h);
        if (!e) {
          out.issues.push_back({owner.handle, "entity chain broken at " + hex(h)});
          break;
        }
        if (h == links.last)
          break;
        h = e->nextEntity;
      }
    } else {
      for (std::uint64_t h : links.owned)
        if (h != 0 && !take(h))
          out.issues.push_back({owner.handle, "owned entity " + hex(h) + " missing"});
    }
  };

  for (const DwgLinkRecord& r : order) {
    if (r.role == Role::BlockRecord)
      collect(r, out.blockEntities[r.handle]);
    else if (hasSubEntities(r))
      collect(r, out.subEntities[r.handle]);
  }

  // Entities that no list reached: place them by their own owner link.
  for (const DwgLinkRecord& r : order) {
    if (!r.isEntity || isBlockFrame(r) || claimed[placeOf(&r)])
      continue;
    std::uint64_t owner = r.entityMode == 2 ? modelSpace : r.entityMode == 1 ? paperSpace : r.owner;
    const DwgLinkRecord* o = records.find(owner);
    if (!o)
      continue;
    if (o->role == Role::BlockRecord)
      out.blockEntities[owner].push_back(r.handle);
    else if (hasSubEntities(*o))
      out.subEntities[owner].push_back(r.handle);
    else
      continue;
    claimed[placeOf(&r)] = true;
    out.issues.push_back({r.handle, "entity missing from its owner's list, appended"});
  }
  return out;
}

} // namespace dwg
