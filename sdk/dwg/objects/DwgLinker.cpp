/*
 * Reduces decoded records to what linking needs, indexes them by handle, and sorts entities into
 * ordered lists under their block records and complex entities. Linking runs in two passes: the
 * first follows the lists owners store and claims each entity it takes, the second places
 * unclaimed entities through their own owner. The index and the resulting lists hold plain
 * pointers into the record vector, so that vector must stay alive and unmoved while they are used.
 */
#include "sdk/dwg/objects/DwgLinker.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/dwg/objects/DwgObjectParser.h"

namespace dwg {

namespace {

using Role = DwgLinkRecord::Role;

Role roleOf(std::string_view dxfName) {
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

// Walks up the parent chain, so classes derived from the block reference count too. The depth
// limit ends the walk even if the chain does not.
bool refersToBlock(const OdDbClassSpec* spec) {
  for (int depth = 0; spec && depth < 32; spec = spec->parent(), ++depth)
    if (std::string_view(spec->className) == "OdDbBlockReference")
      return true;
  return false;
}

// What the linker needs of the class a recipe reads, from its description: found by
// the name of its fixed type, or for class-based records by its DXF name.
struct RecipeClassFacts {
  bool insertsBlock = false;
  bool opensComplex = false;
};

// The table is built once, on first use, and its keys are views, so the names in the class
// descriptions must stay in place. An unknown recipe gets both facts false.
RecipeClassFacts factsOfRecipe(std::string_view recipeName) {
  static const std::unordered_map<std::string_view, RecipeClassFacts> byRecipe = [] {
    std::unordered_map<std::string_view, RecipeClassFacts> m;
    for (const OdDbClassSpec* spec : oddbAllClassSpecs()) {
      std::string_view name;
      if (spec->dwgType > 0 && spec->dwgType < 500)
        name = dwgFixedTypeName(spec->dwgType).dxfName;
      else if (spec->dwgType == 0 && spec->dxfName)
        name = spec->dxfName;
      // emplace keeps the first class found under a name; later ones with the same name are
      // ignored.
      if (!name.empty())
        m.emplace(name, RecipeClassFacts{refersToBlock(spec), spec->facts().opensComplex});
    }
    return m;
  }();
  auto it = byRecipe.find(recipeName);
  return it == byRecipe.end() ? RecipeClassFacts{} : it->second;
}

bool hasSubEntities(const DwgLinkRecord& r) { return r.isEntity && r.ownsSubEntities; }

bool isBlockFrame(const DwgLinkRecord& r) { return r.blockFrame; }

std::string hex(std::uint64_t h) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // The body runs at least once, so 0 gives "0"; 0x2AF yields F, A, 2, each put in front, hence
  // "2AF".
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

// Decides whether a record needs its separate Extra block. A structural handle left out of this
// test would be lost for a record that has nothing else to keep.
bool anyLinks(const DwgLinks& l) {
  return !l.entries.empty() || !l.names.empty() || !l.owned.empty() || !l.extra.empty() || l.first || l.last ||
         l.seqend || l.blockEntity || l.endBlock || l.layout || l.blockRecord || l.modelSpace || l.paperSpace ||
         l.byBlock || l.byLayer || l.defaultEntry;
}

} // namespace

DwgLinkRecord::DwgLinkRecord(DwgRecord&& r)
    : handle(r.handle), owner(r.owner), nextEntity(r.ent.nextEntity), type(r.type),
      entityMode(static_cast<std::uint8_t>(r.ent.entityMode)), isEntity(r.isEntity) {
  // Views: most names differ from these in length, which is compared first.
  const std::string_view dxfName = r.dxfName;
  role = roleOf(dxfName);
  blockFrame = dxfName == "BLOCK" || dxfName == "ENDBLK" || dxfName == "SEQEND";
  const std::string_view n = r.recipeName;
  const RecipeClassFacts facts = n.empty() ? RecipeClassFacts{} : factsOfRecipe(n);
  insertsBlock = facts.insertsBlock;
  ownsSubEntities = facts.opensComplex;
  // Points into r.fields, which is not moved from below, so it is still valid when the name is
  // copied. With several non-empty group 2 texts the last one wins.
  const DwgGroup* name = nullptr;
  if (dxfName == "BLOCK")
    for (const DwgGroup& g : r.fields)
      if (g.code == 2 && g.kind == DwgGroup::Kind::Text && !g.utf16().empty())
        name = &g;
  if (name || !r.eed.empty() || anyLinks(r.links)) {
    m_extra = std::make_unique<Extra>();
    m_extra->links = std::move(r.links);
    m_extra->eed = std::move(r.eed);
    if (name)
      m_extra->blockName = name->utf16();
  }
}

void DwgRecordIndex::build(const std::vector<DwgLinkRecord>& records) {
  m_records = records.data();
  m_byHandle.clear();
  m_sorted.clear();
  m_count = 0;
  // Places are stored as 32-bit place + 1, so larger sets cannot be numbered. The index then stays
  // empty and find returns null for every handle.
  if (records.empty() || records.size() >= UINT32_MAX)
    return;
  std::uint64_t lo = records.front().handle, hi = lo;
  for (const DwgLinkRecord& r : records) {
    lo = std::min(lo, r.handle);
    hi = std::max(hi, r.handle);
  }
  // A table of at most four slots per record, and a little more for small drawings.
  if (hi - lo < records.size() * 4 + 4096) {
    // With 10 records the table is used while the handles span less than 4136, which also keeps hi
    // - lo + 1 from overflowing.
    m_first = lo;
    m_byHandle.assign(static_cast<std::size_t>(hi - lo + 1), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::uint32_t& slot = m_byHandle[static_cast<std::size_t>(records[i].handle - lo)];
      // Only the first record of a handle is counted, though a later one replaces it in the slot.
      if (!slot)
        ++m_count;
      slot = static_cast<std::uint32_t>(i + 1);
    }
    return;
  }
  m_sorted.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    m_sorted[i] = static_cast<std::uint32_t>(i);
  // Stability keeps records of equal handle in map order, which the step below relies on: handles
  // 5, 9, 5 sort to places 0, 2, 1 and reduce to 2, 1.
  std::stable_sort(m_sorted.begin(), m_sorted.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return records[a].handle < records[b].handle; });
  // Of records with one handle the last one stands (a damaged map may repeat a handle).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_sorted.size(); ++i) {
    if (kept && records[m_sorted[kept - 1]].handle == records[m_sorted[i]].handle)
      m_sorted[kept - 1] = m_sorted[i];
    else
      m_sorted[kept++] = m_sorted[i];
  }
  m_sorted.resize(kept);
  m_count = kept;
}

const DwgLinkRecord* DwgRecordIndex::find(std::uint64_t handle) const {
  if (!m_byHandle.empty()) {
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // handle.
    if (handle < m_first || handle - m_first >= m_byHandle.size())
      return nullptr;
    std::uint32_t slot = m_byHandle[static_cast<std::size_t>(handle - m_first)];
    return slot ? m_records + (slot - 1) : nullptr;
  }
  auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), handle,
                             [&](std::uint32_t r, std::uint64_t h) { return m_records[r].handle < h; });
  return (it != m_sorted.end() && m_records[*it].handle == handle) ? m_records + *it : nullptr;
}

// `order` must be the very vector the index was built from, since a record's place is worked out
// by pointer subtraction.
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
  auto collect = [&](const DwgLinkRecord& owner, DwgLinkList& list) {
    // Refuses a handle that is unknown, not an entity, a block frame or already claimed, so no
    // entity enters two lists; the first owner in `order` to reach it keeps it.
    auto take = [&](std::uint64_t h) -> const DwgLinkRecord* {
      const DwgLinkRecord* e = entityAt(h);
      if (!e || isBlockFrame(*e) || claimed[placeOf(e)])
        return nullptr;
      claimed[placeOf(e)] = true;
      list.push_back(e);
      return e;
    };
    const DwgLinks& links = owner.links();
    if (chainedLists) {
      std::uint64_t h = links.first;
      // A chain that loops back meets a claimed entity and stops as broken; the step limit bounds
      // the walk as well. Entities taken before the break stay in the list.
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
      // Unlike a chain, a bad handle here costs only itself, and the remaining ones are still
      // taken.
      for (std::uint64_t h : links.owned)
        if (h != 0 && !take(h))
          out.issues.push_back({owner.handle, "owned entity " + hex(h) + " missing"});
    }
  };

  // Must finish for all owners before the next pass, or an entity could be appended by its owner
  // link ahead of its stored position. An owner with nothing to list still gets an empty list.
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
    // Modes 2 and 1 name the model and paper space blocks without using the stored owner; other
    // modes rely on it.
    std::uint64_t owner = r.entityMode == 2 ? modelSpace : r.entityMode == 1 ? paperSpace : r.owner;
    const DwgLinkRecord* o = records.find(owner);
    if (!o)
      continue;
    if (o->role == Role::BlockRecord)
      out.blockEntities[owner].push_back(&r);
    else if (hasSubEntities(*o))
      out.subEntities[owner].push_back(&r);
    else
      continue;
    claimed[placeOf(&r)] = true;
    out.issues.push_back({r.handle, "entity missing from its owner's list, appended"});
  }
  return out;
}

} // namespace dwg
