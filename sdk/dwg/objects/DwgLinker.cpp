#include "sdk/dwg/objects/DwgLinker.h"

#include <unordered_set>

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

DwgLinkRecord::DwgLinkRecord(DwgRecord&& r)
    : handle(r.handle), type(r.type), isEntity(r.isEntity), entityMode(r.ent.entityMode), owner(r.owner),
      nextEntity(r.ent.nextEntity), dxfName(std::move(r.dxfName)), recipeName(std::move(r.recipeName)),
      links(std::move(r.links)), eed(std::move(r.eed)) {
  role = roleOf(dxfName);
  blockFrame = dxfName == "BLOCK" || dxfName == "ENDBLK" || dxfName == "SEQEND";
  const std::string& n = recipeName;
  insertsBlock = n == "INSERT" || n == "MINSERT" || n == "ACAD_TABLE";
  ownsSubEntities =
      insertsBlock || n == "POLYLINE_2D" || n == "POLYLINE_3D" || n == "POLYLINE_PFACE" || n == "POLYLINE_MESH";
  if (dxfName == "BLOCK")
    for (const DwgGroup& g : r.fields)
      if (g.code == 2 && g.kind == DwgGroup::Kind::Text && !g.s.empty())
        blockName = g.s;
}

DwgOwnership linkDwgEntities(const DwgRecordMap& records, const std::vector<DwgLinkRecord*>& order,
                             std::uint64_t modelSpace, std::uint64_t paperSpace, bool chainedLists) {
  DwgOwnership out;
  std::unordered_set<std::uint64_t> claimed;

  auto entityAt = [&](std::uint64_t h) -> const DwgLinkRecord* {
    auto it = records.find(h);
    return (it != records.end() && it->second->isEntity) ? it->second : nullptr;
  };

  // The list an owner stores: a first..last chain through the entities'
  // next-entity links (before 2004), or the owned handles (2004 on).
  auto collect = [&](const DwgLinkRecord& owner, std::vector<std::uint64_t>& list) {
    auto take = [&](std::uint64_t h) {
      const DwgLinkRecord* e = entityAt(h);
      if (!e || isBlockFrame(*e) || claimed.count(h))
        return false;
      claimed.insert(h);
      list.push_back(h);
      out.ownerOf[h] = owner.handle;
      return true;
    };
    if (chainedLists) {
      std::uint64_t h = owner.links.first;
      for (std::size_t steps = 0; h != 0 && steps <= records.size(); ++steps) {
        if (!take(h)) {
          out.issues.push_back({owner.handle, "entity chain broken at " + hex(h)});
          break;
        }
        if (h == owner.links.last)
          break;
        h = entityAt(h)->nextEntity;
      }
    } else {
      for (std::uint64_t h : owner.links.owned)
        if (h != 0 && !take(h))
          out.issues.push_back({owner.handle, "owned entity " + hex(h) + " missing"});
    }
  };

  for (DwgLinkRecord* r : order) {
    if (r->role == Role::BlockRecord)
      collect(*r, out.blockEntities[r->handle]);
    else if (hasSubEntities(*r))
      collect(*r, out.subEntities[r->handle]);
  }

  // Entities that no list reached: place them by their own owner link.
  for (DwgLinkRecord* r : order) {
    if (!r->isEntity || isBlockFrame(*r) || claimed.count(r->handle))
      continue;
    std::uint64_t owner = r->entityMode == 2 ? modelSpace : r->entityMode == 1 ? paperSpace : r->owner;
    auto it = records.find(owner);
    if (it == records.end())
      continue;
    const DwgLinkRecord& o = *it->second;
    if (o.role == Role::BlockRecord)
      out.blockEntities[owner].push_back(r->handle);
    else if (hasSubEntities(o))
      out.subEntities[owner].push_back(r->handle);
    else
      continue;
    claimed.insert(r->handle);
    out.ownerOf[r->handle] = owner;
    out.issues.push_back({r->handle, "entity missing from its owner's list, appended"});
  }
  return out;
}

} // namespace dwg
