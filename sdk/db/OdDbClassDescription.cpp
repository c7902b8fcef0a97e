/*
 * Holds the class descriptions that registrars hand in and answers look-ups by class name, DXF
 * name, DWG type and runtime class. A description finds its base by name through the registry,
 * then lazily flattens the chain of bases into one segment list and an index from group code to
 * fields. Facts are resolved on first request too, and build on those segments through the field
 * search. Both results are cached in the description's mutable members behind ready flags, so
 * descriptions must be registered and in place before the first query.
 */
#include "sdk/db/OdDbClassDescription.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "sdk/db/OdDbObject.h"

namespace {

// The vector and the maps point into specs, so entries may be appended but not removed or
// reordered. A deque keeps its elements' addresses on push_back, which a vector would not.
struct SpecRegistry {
  std::deque<OdDbClassSpec> specs;  // stable addresses
  std::vector<const OdDbClassSpec*> all;
  std::map<std::string, const OdDbClassSpec*> byName;
  std::map<std::string, const OdDbClassSpec*> byDxf;  // upper-case
  std::map<int, const OdDbClassSpec*> byDwgType;
};

// Built on first call, so registrars running during static initialisation find it ready whichever
// source file starts first.
SpecRegistry& registry() {
  static SpecRegistry r;
  return r;
}

// Changes ASCII letters only; bytes of multi-byte UTF-8 characters pass unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

// emplace keeps an existing entry, so of several specs sharing a key the first registered answers
// look-ups, while the full list holds them all. An empty DXF name or a type of 0 gets no key.
qvfield::Registrar::Registrar(std::vector<OdDbClassSpec> (*make)()) {
  SpecRegistry& r = registry();
  for (OdDbClassSpec& spec : make()) {
    r.specs.push_back(std::move(spec));
    const OdDbClassSpec* s = &r.specs.back();
    r.all.push_back(s);
    r.byName.emplace(s->className, s);
    if (s->dxfName && *s->dxfName) r.byDxf.emplace(upper(s->dxfName), s);
    if (s->dwgType > 0) r.byDwgType.emplace(s->dwgType, s);
  }
}

const OdDbClassSpec* OdDbClassSpec::parent() const {
  return parentName ? oddbClassSpecByName(parentName) : nullptr;
}

const std::vector<const OdDbSubclassSpec*>& OdDbClassSpec::allSegments() const {
  if (m_segmentsReady) return m_allSegments;
  std::vector<const OdDbClassSpec*> chain;
  // The limit of 32 ends the walk even if parent names form a loop.
  for (const OdDbClassSpec* s = this; s && chain.size() < 32; s = s->parent()) chain.push_back(s);
  std::vector<const OdDbSubclassSpec*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const OdDbSubclassSpec& seg : (*it)->segments) out.push_back(&seg);
  m_allSegments = std::move(out);
  // Segments without a marker of their own continue the one before them.
  OdString current;
  for (const OdDbSubclassSpec* seg : m_allSegments) {
    if (seg->marker) current = OdString(seg->marker);
    for (const OdDbFieldSpec& f : seg->fields) {
      if (f.dxfCode < 0) continue;
      m_byCode[f.dxfCode].push_back({current, &f});
      bool coordinates = f.kind == OdDbFieldKind::kPoint3d || f.kind == OdDbFieldKind::kVector3d ||
                         f.kind == OdDbFieldKind::kPoint2d;
      // A point with code 10 is indexed under 10, 20 and 30. 2-D points take the third code as
      // well, so a z group still finds its field.
      if (coordinates) {
        m_byCode[f.dxfCode + 10].push_back({current, &f});
        m_byCode[f.dxfCode + 20].push_back({current, &f});
      }
    }
  }
  // The usual codes also by a table: a reader asks for every group it meets.
  int highest = -1;
  for (const auto& [code, entries] : m_byCode)
    if (code < kCodeTableSize) highest = std::max(highest, code);
  // Sized to the highest code in use below the limit; with none, highest stays -1 and the table is
  // empty.
  m_codeTable.assign(static_cast<std::size_t>(highest + 1), nullptr);
  // These pointers stay valid because unordered_map does not move its elements and nothing is
  // added after this point.
  for (const auto& [code, entries] : m_byCode)
    if (code >= 0 && code < kCodeTableSize) m_codeTable[static_cast<std::size_t>(code)] = &entries;
  m_segmentsReady = true;
  return m_allSegments;
}

void OdDbClassSpec::resolveFacts() const {
  m_facts = ownFacts;
  int depth = 0;
  // Reads each base's own facts from the nearest up: opensComplex is true if any class in the
  // chain sets it, while objectPoints comes from the nearest class that states it.
  for (const OdDbClassSpec* base = parent(); base && depth < 32; base = base->parent(), ++depth) {
    m_facts.opensComplex = m_facts.opensComplex || base->ownFacts.opensComplex;
    if (!m_facts.objectPoints) m_facts.objectPoints = base->ownFacts.objectPoints;
  }
  if (m_facts.objectPoints) {
    std::string_view names = m_facts.objectPoints;
    while (!names.empty()) {
      // For "startPoint endPoint", end is 10 and 11 characters go, leaving "endPoint"; then find
      // fails, end is 8 and the view empties. A doubled space gives end 0 and is skipped.
      const std::size_t end = std::min(names.find(' '), names.size());
      if (end > 0)
        if (const OdDbFieldSpec* f = field(std::string(names.substr(0, end)).c_str())) m_objectPointFields.push_back(f);
      names.remove_prefix(std::min(end + 1, names.size()));
    }
    m_objectNormalField = field("normal");
    // Object coordinates mean nothing without a normal, so the points are dropped too.
    if (!m_objectNormalField) m_objectPointFields.clear();
  }
  m_factsReady = true;
}

const OdDbClassFacts& OdDbClassSpec::facts() const {
  if (!m_factsReady) resolveFacts();
  return m_facts;
}

const std::vector<const OdDbFieldSpec*>& OdDbClassSpec::objectPointFields() const {
  if (!m_factsReady) resolveFacts();
  return m_objectPointFields;
}

const OdDbFieldSpec* OdDbClassSpec::objectNormalField() const {
  if (!m_factsReady) resolveFacts();
  return m_objectNormalField;
}

const OdDbFieldSpec* OdDbClassSpec::field(const char* name) const {
  if (!name) return nullptr;
  // Searches from the root class down, so a base's field wins over a derived one of the same name.
  for (const OdDbSubclassSpec* seg : allSegments())
    for (const OdDbFieldSpec& f : seg->fields)
      if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

const OdDbFieldSpec* OdDbClassSpec::fieldForDxf(const OdString& marker, int code) const {
  return fieldForDxf(std::u16string_view(marker.u16()), code);
}

namespace {

// Subclass markers compare without regard to case, as OdString::iCompare does.
bool sameMarker(std::u16string_view a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    OdChar x = a[i], y = b[i];
    if (x == y) continue;
    if (x < 0x80 && y < 0x80) {
      // Setting bit 0x20 folds case, but also makes '@' equal to '`'; the letter range check
      // rejects such pairs.
      if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
      continue;
    }
    if (OdString(std::u16string(1, x)).iCompare(OdString(std::u16string(1, y))) != 0) return false;
  }
  return true;
}

}  // namespace

const OdDbFieldSpec* OdDbClassSpec::fieldForDxf(std::u16string_view marker, int code) const {
  // Called for its side effect of building the code index.
  allSegments();
  const std::vector<CodeEntry>* found = nullptr;
  if (code >= 0 && code < static_cast<int>(m_codeTable.size())) {
    found = m_codeTable[static_cast<std::size_t>(code)];
  } else if (code >= kCodeTableSize || code < 0) {
    auto it = m_byCode.find(code);
    if (it != m_byCode.end()) found = &it->second;
  }
  if (!found) return nullptr;
  const std::vector<CodeEntry>& candidates = *found;
  // A lone candidate is returned even when the marker differs.
  if (candidates.size() == 1) return candidates.front().field;
  // The first field under the marker; with an unknown or missing marker (R12)
  // the most derived one.
  if (!marker.empty())
    for (const CodeEntry& c : candidates)
      if (!c.marker.isEmpty() && sameMarker(marker, c.marker.u16())) return c.field;
  return candidates.back().field;
}

const OdDbClassSpec* oddbClassSpecByName(const char* className) {
  if (!className) return nullptr;
  auto& m = registry().byName;
  auto it = m.find(className);
  return it == m.end() ? nullptr : it->second;
}

const OdDbClassSpec* oddbClassSpec(const OdRxClass* cls) {
  if (!cls) return nullptr;
  // Remembered on the descriptor, which dies with its registration.
  if (cls->userData()) return static_cast<const OdDbClassSpec*>(cls->userData());
  int depth = 0;
  for (const OdRxClass* c = cls; c && depth < 64; c = c->myParent(), ++depth) {
    const OdDbClassSpec* s = oddbClassSpecByName(c->name().toUtf8().c_str());
    if (s) {
      // Stores the nearest ancestor's spec on cls itself, so the next call skips the walk; a
      // failed search is not remembered.
      const_cast<OdRxClass*>(cls)->setUserData(s);
      return s;
    }
  }
  return nullptr;
}

const OdDbClassSpec* oddbClassSpecByDxfName(const OdString& dxfName) {
  auto& m = registry().byDxf;
  auto it = m.find(upper(dxfName.toUtf8()));
  return it == m.end() ? nullptr : it->second;
}

const OdDbClassSpec* oddbClassSpecByDwgType(int dwgType) {
  auto& m = registry().byDwgType;
  auto it = m.find(dwgType);
  return it == m.end() ? nullptr : it->second;
}

const std::vector<const OdDbClassSpec*>& oddbAllClassSpecs() { return registry().all; }

OdDbFieldOutOfRange::OdDbFieldOutOfRange(OdInt64 value)
    : OdError(eInvalidInput,
              OdString::formatted(L"value %lld out of range", static_cast<long long>(value))),
      m_value(value) {}

bool oddbSetFieldFromFile(const OdDbFieldSpec& field, OdDbObject* object,
                          const OdDbFieldValue& value) {
  // A field without a setter, such as a kCustom spot, counts as success and leaves the object
  // untouched.
  if (!field.set) return true;
  try {
    field.set(object, value);
    return true;
  } catch (const OdDbFieldOutOfRange&) {
    // A field with no default gets no second set call. Other exceptions pass through to the
    // caller.
    if (!std::holds_alternative<std::monostate>(field.defaultValue))
      field.set(object, field.defaultValue);
    return false;
  }
}

