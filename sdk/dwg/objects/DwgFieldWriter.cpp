/*
 * Writes a record back as DWG bits by running a recipe in the writing direction, with each value
 * taken out of the record's groups by code or by name. A group is handed out once; the used flags,
 * the slots per code, the window and the subclass cursors all share that bookkeeping. A value with
 * no group left goes out as a default, so the layout stays complete. Texts, colours and handles
 * also consult their stored forms by position, so calls must keep the reading order. Steps are
 * counted throughout, and a record that asks for too much work is refused with an exception.
 */
#include "sdk/dwg/objects/DwgFieldWriter.h"

#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/objects/DwgDxfColor.h"
#include "sdk/rx/OdError.h"

#include <algorithm>
#include <numeric>
#include <cstring>

namespace dwg {

void DwgHandleFormWriter::write(std::uint64_t target, std::uint8_t defaultCode) {
  static const std::vector<DwgHandleRef> kNone;
  const std::vector<DwgHandleRef>& forms = m_rec.forms ? m_rec.forms->handles : kNone;
  // The position moves on with every handle written, whether its form fits or not, so one changed
  // reference does not shift the forms of those after it.
  if (m_next < forms.size()) {
    const DwgHandleRef& form = forms[m_next++];
    // The stored form is reused only while it still leads from this record's handle to the wanted
    // target.
    if (form.resolve(m_rec.handle) == target) {
      m_out.writeH(form);
      return;
    }
    // The target has changed. An absolute form still tells the kind of reference (soft, hard,
    // owner), so its code is kept; a relative code describes an offset and cannot be used for an
    // absolute handle.
    if (!form.isRelative())
      defaultCode = form.code;
  }
  m_out.writeHandle(defaultCode, target);
}

namespace {

// A list's items each take at least one of the record's values; a record may
// also need a fixed number of writer calls of its own (defaults, locals).
constexpr std::size_t kStepsPerValue = 32;
// Together the two give the limit: a record holding 100 values may take 32 * 100 + 4096 = 7296
// steps.
constexpr std::size_t kStepsFixed = 4096;
// Bytes a recipe writes without a group that holds them (zeros), per step.
constexpr std::size_t kPaddingBytesPerStep = 64;
// Stands for "no 100 group yet" in the marker table, for groups ahead of the first marker.
constexpr std::uint32_t kNoMarker = 0xFFFFFFFFu;

// Stored forms count as values because a text, colour or handle read without a code or name leaves
// nothing but its form, and writing it again still takes steps.
std::size_t valuesOf(const DwgRecord& r) {
  std::size_t n = r.fields.size() + r.kept.size() + r.eed.size() + r.reactors.size() + r.links.entries.size() +
                  r.links.names.size() + r.links.owned.size() + r.links.extra.size();
  if (r.forms)
    n += r.forms->handles.size() + r.forms->colors.size() + r.forms->textLengths.size() + r.forms->rawTexts.size();
  return n;
}

} // namespace

// Members are initialised in the order they are declared, so m_valuesHeld has to be declared ahead
// of m_stepLimit, which is worked out from it.
DwgFieldWriter::DwgFieldWriter(DwgBitWriter& data, DwgHandleFormWriter& handles, const DwgRecord& record)
    : m_data(data), m_handles(handles), m_rec(record), m_version(data.version()),
      m_used(record.fields.size(), 0), m_keptUsed(record.kept.size(), 0), m_valuesHeld(valuesOf(record)),
      m_stepLimit(kStepsPerValue * m_valuesHeld + kStepsFixed) {}

// ---- bounding the work ---------------------------------------------------

void DwgFieldWriter::step() {
  if (++m_steps > m_stepLimit)
    refuse("takes more writing than its record holds values");
}

// Does not return: the exception ends the writing of the record, and its text names the record's
// DXF type.
void DwgFieldWriter::refuse(const char* why) const {
  throw OdError(eBadFileData, OdString(("the record of " + m_rec.dxfName + " " + why).c_str()));
}

// The reader bounds a count by the bits left; here there are none, so the bits per item are
// ignored and the bound is the number of values in the whole record. With 50 values held, a count
// of 51 is refused.
std::size_t DwgFieldWriter::count(std::int64_t n, unsigned) {
  step();
  if (n <= 0)
    return 0;
  if (static_cast<std::uint64_t>(n) > m_valuesHeld)
    refuse("claims more items than it holds values");
  return static_cast<std::size_t>(n);
}

// ---- taking values from the record ---------------------------------------

DwgFieldWriter::CodeSlot& DwgFieldWriter::slotOf(int code) const {
  // The groups of a code are looked up once and then found again by a walk over the codes asked
  // for so far.
  for (CodeSlot& s : m_slots)
    if (s.code == code)
      return s;
  const std::vector<DwgGroup>& fields = m_rec.fields;
  // One sort serves all codes. The spans in the slots point into m_order, so it must not change
  // once it is filled; the size test sees to that.
  if (m_order.size() != fields.size()) {
    m_order.resize(fields.size());
    std::iota(m_order.begin(), m_order.end(), 0u);
    // The index breaks ties because std::sort is not stable: groups of one code must stay in
    // record order. Codes 10, 40, 10 give the order 0, 2, 1, and the slot of 10 spans 0 and 2.
    std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t x, std::uint32_t y) {
      return fields[x].code != fields[y].code ? fields[x].code < fields[y].code : x < y;
    });
  }
  auto lo = std::partition_point(m_order.begin(), m_order.end(), [&](std::uint32_t i) { return fields[i].code < code; });
  auto hi = std::partition_point(lo, m_order.end(), [&](std::uint32_t i) { return fields[i].code == code; });
  if (m_slots.empty())
    m_slots.reserve(8);
  CodeSlot& s = m_slots.emplace_back();
  s.code = code;
  s.at = std::span<const std::uint32_t>(lo, hi);
  // Counted once from the flags; from then on use() counts it down, so countOf() needs no scan.
  for (std::uint32_t i : s.at)
    s.unused += m_used[i] ? 0 : 1;
  return s;
}

DwgFieldWriter::KeptSlot& DwgFieldWriter::keptSlotOf(const char* name) const {
  const std::string_view wanted(name);
  for (KeptSlot& s : m_keptSlots)
    if (s.name == wanted)
      return s;
  const std::vector<DwgNamedValue>& kept = m_rec.kept;
  // The same scheme as for codes: one sort by name, then by index, so that values sharing a name
  // come out in the order they were kept.
  if (m_keptOrder.size() != kept.size()) {
    m_keptOrder.resize(kept.size());
    std::iota(m_keptOrder.begin(), m_keptOrder.end(), 0u);
    std::sort(m_keptOrder.begin(), m_keptOrder.end(), [&](std::uint32_t x, std::uint32_t y) {
      return kept[x].name != kept[y].name ? kept[x].name < kept[y].name : x < y;
    });
  }
  auto lo = std::partition_point(m_keptOrder.begin(), m_keptOrder.end(),
                                 [&](std::uint32_t i) { return kept[i].name < wanted; });
  auto hi = std::partition_point(lo, m_keptOrder.end(), [&](std::uint32_t i) { return kept[i].name == wanted; });
  KeptSlot& s = m_keptSlots.emplace_back();
  s.name = wanted;
  s.at = std::span<const std::uint32_t>(lo, hi);
  return s;
}

std::size_t& DwgFieldWriter::windowCountOf(int code) const {
  for (auto& c : m_windowCount)
    if (c.first == code)
      return c.second;
  // First question about this code in the current window. The result is cached, and use() keeps it
  // right until setWindow() drops it.
  const CodeSlot& s = slotOf(code);
  // A slot's indexes ascend, so those inside the window form one run that two binary searches can
  // find.
  auto from = std::lower_bound(s.at.begin(), s.at.end(), m_windowFrom);
  auto to = std::lower_bound(from, s.at.end(), m_windowTo);
  std::size_t n = 0;
  for (auto it = from; it != to; ++it)
    n += m_used[*it] ? 0 : 1;
  return m_windowCount.emplace_back(code, n).second;
}

// Every field group is marked used here, so that the flag, the slot's count and the window's count
// change together. No slot is made here, so the slot that take() holds stays valid.
const DwgGroup* DwgFieldWriter::use(std::size_t i) {
  m_used[i] = 1;
  const int code = m_rec.fields[i].code;
  for (CodeSlot& s : m_slots)
    if (s.code == code)
      --s.unused;
  // A window count covers only the groups inside it, so taking one from outside must not lower it.
  if (m_window && i >= m_windowFrom && i < m_windowTo)
    for (auto& c : m_windowCount)
      if (c.first == code)
        --c.second;
  return &m_rec.fields[i];
}

void DwgFieldWriter::setWindow(std::size_t from, std::size_t to) {
  m_window = true;
  // The window is half open and clamped to the record: from 5 to 3 becomes the empty window 5 to
  // 5.
  m_windowFrom = std::min(from, m_rec.fields.size());
  m_windowTo = std::min(std::max(from, to), m_rec.fields.size());
  // Cursors and counts belong to the old window. The used flags stay, so a group taken in one
  // window is not given out again in the next.
  m_windowCursor.clear();
  m_windowCount.clear();
}

// Gives the next unused group of `code`, or null when none is left. A window comes first, and
// while one is set the subclass is not looked at; otherwise a subclass narrows the choice, and
// without either the whole record is searched.
const DwgGroup* DwgFieldWriter::take(int code, const char16_t* subclass) {
  step();
  CodeSlot& slot = slotOf(code);
  if (m_window) {
    auto cur = std::find_if(m_windowCursor.begin(), m_windowCursor.end(), [&](const auto& c) { return c.first == code; });
    if (cur == m_windowCursor.end()) {
      // The cursor starts at the first group of the code at or after the window's start and only
      // moves forward, so repeated takes do not scan the same groups again.
      auto first = std::lower_bound(slot.at.begin(), slot.at.end(), m_windowFrom);
      m_windowCursor.emplace_back(code, static_cast<std::size_t>(first - slot.at.begin()));
      cur = m_windowCursor.end() - 1;
    }
    for (; cur->second < slot.at.size() && slot.at[cur->second] < m_windowTo; ++cur->second)
      if (!m_used[slot.at[cur->second]])
        return use(slot.at[cur->second++]);
    return nullptr;
  }
  // This cursor may meet groups already taken through a window or a subclass; the used flags make
  // it step over them.
  if (!subclass) {
    for (; slot.next < slot.at.size(); ++slot.next)
      if (!m_used[slot.at[slot.next]])
        return use(slot.at[slot.next++]);
    return nullptr;
  }
  // A group counts when the 100 marker in force at it names the subclass.
  if (m_markerAt.empty() && !m_rec.fields.empty()) {
    // Built once, on the first take by subclass. Codes 100, 40, 100, 40 give the markers 0, 0, 2,
    // 2.
    m_markerAt.resize(m_rec.fields.size());
    std::uint32_t marker = kNoMarker;
    for (std::size_t i = 0; i < m_rec.fields.size(); ++i) {
      if (m_rec.fields[i].code == 100)
        marker = static_cast<std::uint32_t>(i);
      m_markerAt[i] = marker;
    }
  }
  const std::u16string_view wanted(subclass);
  // Each pair of code and subclass has its own cursor, since two subclasses may use the same code
  // for different values.
  auto cur = std::find_if(m_subclassCursors.begin(), m_subclassCursors.end(),
                          [&](const SubclassCursor& c) { return c.code == code && c.subclass == wanted; });
  if (cur == m_subclassCursors.end()) {
    m_subclassCursors.push_back({code, wanted, 0});
    cur = m_subclassCursors.end() - 1;
  }
  for (; cur->next < slot.at.size(); ++cur->next) {
    const std::uint32_t i = slot.at[cur->next];
    const std::uint32_t marker = m_markerAt[i];
    if (!m_used[i] && marker != kNoMarker && m_rec.fields[marker].s == wanted) {
      ++cur->next;
      return use(i);
    }
  }
  return nullptr;
}

std::size_t DwgFieldWriter::countOf(int code) const {
  return m_window ? windowCountOf(code) : slotOf(code).unused;
}

// The counterpart of take() for values kept by name: each is given once, in the order kept, and
// null means none is left.
const DwgGroup* DwgFieldWriter::takeKept(const char* name) {
  step();
  KeptSlot& slot = keptSlotOf(name);
  for (; slot.next < slot.at.size(); ++slot.next)
    if (!m_keptUsed[slot.at[slot.next]]) {
      const std::uint32_t i = slot.at[slot.next++];
      m_keptUsed[i] = 1;
      return &m_rec.kept[i].value;
    }
  return nullptr;
}

// A real or an angle holds its number in p.x and not in `i`, so it is converted, dropping the
// fraction: 2.9 gives 2. A missing group gives 0.
std::int64_t DwgFieldWriter::takeInt(int code, const char16_t* subclass) {
  const DwgGroup* g = take(code, subclass);
  if (!g)
    return 0;
  return g->kind == DwgGroup::Kind::Real || g->kind == DwgGroup::Kind::Angle ? static_cast<std::int64_t>(g->p.x)
                                                                               : g->i;
}

double DwgFieldWriter::takeReal(int code, double def) {
  const DwgGroup* g = take(code);
  if (!g)
    return def;
  return g->kind == DwgGroup::Kind::Int ? static_cast<double>(g->i) : g->p.x;
}

DwgPoint3d DwgFieldWriter::takePoint(int code) {
  const DwgGroup* g = take(code);
  // Code 210 is DXF's extrusion direction, whose default is the Z axis; a zero vector would give
  // no direction at all.
  if (!g)
    return code == 210 ? DwgPoint3d{0.0, 0.0, 1.0} : DwgPoint3d{};
  return g->p;
}

std::u16string DwgFieldWriter::takeText(int code) {
  const DwgGroup* g = take(code);
  return g ? g->s : std::u16string();
}

std::vector<std::uint8_t> DwgFieldWriter::takeBinary(int code) {
  const DwgGroup* g = take(code);
  return g ? g->bin : std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> DwgFieldWriter::takeBinaryKept(const char* name) {
  const DwgGroup* g = takeKept(name);
  return g ? g->bin : std::vector<std::uint8_t>();
}

// Counts unused groups of `code` up to the first 100 group naming the subclass, or in the whole
// record when there is no such marker. `subclass` must not be null, as it is compared as a text.
// Nothing is taken.
std::size_t DwgFieldWriter::countBefore(int code, const char16_t* subclass) const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < m_rec.fields.size(); ++i) {
    const DwgGroup& g = m_rec.fields[i];
    if (g.code == 100 && g.s == subclass)
      break;
    n += g.code == code && !m_used[i] ? 1 : 0;
  }
  return n;
}

// The kept value supplies only the bits outside `mask`: value 0x13, mask 0x0F and kept 0x20 give
// 0x23. With nothing kept, `value` stays as it is; the reader keeps such bits only when some are
// set.
void DwgFieldWriter::mergeKeptBits(const char* name, int* value, int mask) {
  if (const DwgGroup* g = takeKept(name))
    *value = (*value & mask) | (static_cast<int>(g->i) & ~mask);
}

// Counts all values of the name, taken or not, unlike countOf(), which counts what is left.
std::size_t DwgFieldWriter::keptCount(const char* name) const { return keptSlotOf(name).at.size(); }

// Code 0 means that no group carries the value, so a zero is written in its place.
std::int64_t DwgFieldWriter::intOf(int code) { return code ? takeInt(code) : 0; }

std::int64_t DwgFieldWriter::keptInt(const char* name) {
  const DwgGroup* g = takeKept(name);
  return g ? g->i : 0;
}

// ---- data stream ---------------------------------------------------------

bool DwgFieldWriter::b(int code) {
  // A write under a code counts two steps, this one and the one in take(); code 0 counts only this
  // one.
  step();
  bool v = intOf(code) != 0;
  m_data.writeB(v);
  return v;
}

bool DwgFieldWriter::b(const bool* v) {
  step();
  m_data.writeB(*v);
  return *v;
}

bool DwgFieldWriter::b(const char* name) {
  step();
  bool v = keptInt(name) != 0;
  m_data.writeB(v);
  return v;
}

int DwgFieldWriter::bb(const int* v) {
  step();
  m_data.writeBB(static_cast<std::uint8_t>(*v));
  return *v;
}

int DwgFieldWriter::bs(int code) {
  step();
  // Narrowed before it is returned, so the recipe goes on with the value a later read will give:
  // 40000 becomes -25536.
  int v = static_cast<std::int16_t>(intOf(code));
  m_data.writeBS(static_cast<std::int16_t>(v));
  return v;
}

int DwgFieldWriter::bs(const int* v) {
  step();
  m_data.writeBS(static_cast<std::int16_t>(*v));
  return *v;
}

int DwgFieldWriter::bs(const char* name) {
  step();
  int v = static_cast<std::int16_t>(keptInt(name));
  m_data.writeBS(static_cast<std::int16_t>(v));
  return v;
}

std::int32_t DwgFieldWriter::bl(int code) {
  step();
  auto v = static_cast<std::int32_t>(intOf(code));
  m_data.writeBL(v);
  return v;
}

std::int32_t DwgFieldWriter::bl(const std::int32_t* v) {
  step();
  m_data.writeBL(*v);
  return *v;
}

std::int32_t DwgFieldWriter::bl(const char* name) {
  step();
  auto v = static_cast<std::int32_t>(keptInt(name));
  m_data.writeBL(v);
  return v;
}

double DwgFieldWriter::bd(int code) {
  step();
  double v = code ? takeReal(code) : 0.0;
  m_data.writeBD(v);
  return v;
}

double DwgFieldWriter::bd(const double* v) {
  step();
  m_data.writeBD(*v);
  return *v;
}

double DwgFieldWriter::bd(const char* name, double def) {
  step();
  const DwgGroup* g = takeKept(name);
  double v = g ? g->p.x : def;
  m_data.writeBD(v);
  return v;
}

// The group holds radians in p.x, just where a real is held, so no conversion is needed.
double DwgFieldWriter::angle(int code) { return bd(code); }

int DwgFieldWriter::rc(int code) {
  step();
  // Only the low byte is stored and returned: 300 becomes 44 and -1 becomes 255.
  int v = static_cast<std::uint8_t>(intOf(code));
  m_data.writeRC(static_cast<std::uint8_t>(v));
  return v;
}

int DwgFieldWriter::rc(const int* v) {
  step();
  m_data.writeRC(static_cast<std::uint8_t>(*v));
  return *v;
}

int DwgFieldWriter::rc(const char* name) {
  step();
  int v = static_cast<std::uint8_t>(keptInt(name));
  m_data.writeRC(static_cast<std::uint8_t>(v));
  return v;
}

int DwgFieldWriter::rs(int code) {
  step();
  int v = static_cast<std::int16_t>(intOf(code));
  m_data.writeRS(static_cast<std::int16_t>(v));
  return v;
}

std::int32_t DwgFieldWriter::rl(int code) {
  step();
  auto v = static_cast<std::int32_t>(intOf(code));
  m_data.writeRL(v);
  return v;
}

double DwgFieldWriter::rd(int code) {
  step();
  double v = code ? takeReal(code) : 0.0;
  m_data.writeRD(v);
  return v;
}

double DwgFieldWriter::rd(const double* v) {
  step();
  m_data.writeRD(*v);
  return *v;
}

double DwgFieldWriter::dd(double def, int code) {
  step();
  // Without a code the value is `def` itself. The reader must be given the same `def`, as the
  // stored bits may only refer to it.
  double v = code ? takeReal(code) : def;
  m_data.writeDD(v, def);
  return v;
}

double DwgFieldWriter::dd(const double* v, double def) {
  step();
  m_data.writeDD(*v, def);
  return *v;
}

double DwgFieldWriter::bt(int code) {
  step();
  double v = code ? takeReal(code) : 0.0;
  m_data.writeBT(v);
  return v;
}

DwgPoint3d DwgFieldWriter::be(int code) {
  step();
  DwgPoint3d v = code ? takePoint(code) : DwgPoint3d{0.0, 0.0, 1.0};
  m_data.writeBE(v);
  return v;
}

DwgPoint3d DwgFieldWriter::rd2(int code, double) {
  step();
  DwgPoint3d v = code ? takePoint(code) : DwgPoint3d{};
  // The stream takes x and y only; the z of the group still goes back to the recipe in the result.
  m_data.write2RD({v.x, v.y});
  return v;
}

DwgPoint3d DwgFieldWriter::rd2(const DwgPoint3d* v) {
  step();
  m_data.write2RD({v->x, v->y});
  return *v;
}

DwgPoint3d DwgFieldWriter::bd2(int code) {
  step();
  DwgPoint3d v = code ? takePoint(code) : DwgPoint3d{};
  m_data.write2BD({v.x, v.y});
  return v;
}

DwgPoint3d DwgFieldWriter::bd2(const DwgPoint3d* v) {
  step();
  m_data.write2BD({v->x, v->y});
  return *v;
}

DwgPoint3d DwgFieldWriter::bd3(int code) {
  step();
  DwgPoint3d v = code ? takePoint(code) : DwgPoint3d{};
  m_data.write3BD(v);
  return v;
}

DwgPoint3d DwgFieldWriter::bd3(const DwgPoint3d* v) {
  step();
  m_data.write3BD(*v);
  return *v;
}

DwgPoint3d DwgFieldWriter::bd3(const char* name, const DwgPoint3d& def) {
  step();
  const DwgGroup* g = takeKept(name);
  DwgPoint3d v = g ? g->p : def;
  m_data.write3BD(v);
  return v;
}

DwgPoint3d DwgFieldWriter::dd3(const DwgPoint3d* v, const DwgPoint3d& def) {
  step();
  m_data.write3DD(*v, def);
  return *v;
}

DwgPoint3d DwgFieldWriter::rd3(int code) {
  step();
  DwgPoint3d v = code ? takePoint(code) : DwgPoint3d{};
  m_data.write3RD(v);
  return v;
}

// A text goes back in the form it was read in while that still gives the
// text: with a counted NUL, or as its stored bytes (see DwgStoredForms).
void DwgFieldWriter::writeText(const std::u16string& text) {
  static const DwgStoredForms kNone;
  const DwgStoredForms& forms = m_rec.forms ? *m_rec.forms : kNone;
  // Moves on with every text written, as textLengths grew with every text read; a recipe that
  // skips a text in one direction would pair later texts with the wrong forms.
  std::size_t index = m_nextText++;
  std::size_t stored = index < forms.textLengths.size() ? forms.textLengths[index] : 0;
  const std::string* raw = nullptr;
  for (const auto& r : forms.rawTexts)
    if (r.first == index)
      raw = &r.second;
  if (since(DwgVersion::R2007)) {
    DwgBitWriter& out = m_data.stringStream() ? *m_data.stringStream() : m_data;
    std::u16string units;
    // Joins the bytes low first, as readText() split them.
    if (raw)
      for (std::size_t i = 0; i + 1 < raw->size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>((*raw)[i]) |
                                              (static_cast<std::uint8_t>((*raw)[i + 1]) << 8)));
    // The raw units are used only while the part before their first NUL is still the text; after
    // an edit the text itself is written.
    if (!raw || units.substr(0, units.find(u'\0')) != text) {
      units = text;
      // A stored length one above the text's means the NUL was counted: "ABC" stored with length 4
      // gets its NUL back, with length 3 it does not.
      if (stored == text.size() + 1)
        units.push_back(u'\0');
    }
    out.writeTU(units);
    return;
  }
  // The stored bytes are decoded as in reading, cut at the first NUL, and kept only when they
  // still give this text.
  if (raw && dwgDecodeText(raw->substr(0, raw->find('\0')), m_data.codePage()) == text) {
    m_data.writeTVBytes(*raw);
    return;
  }
  std::string bytes = dwgEncodeText(text, m_data.codePage());
  // Compared in bytes after encoding, not in characters, since a character may take more than one
  // byte.
  if (stored == bytes.size() + 1)
    bytes.push_back('\0');
  m_data.writeTVBytes(bytes);
}

std::u16string DwgFieldWriter::t(int code) {
  step();
  const DwgGroup* g = code ? take(code) : nullptr;
  std::u16string v = g ? g->s : std::u16string();
  writeText(v);
  return v;
}

std::u16string DwgFieldWriter::t(const std::u16string* v) {
  step();
  writeText(*v);
  return *v;
}

std::u16string DwgFieldWriter::takeKeptText(const char* name) {
  const DwgGroup* g = takeKept(name);
  return g ? g->s : std::u16string();
}

std::u16string DwgFieldWriter::t(const char* name) {
  step();
  const DwgGroup* g = takeKept(name);
  std::u16string v = g ? g->s : std::u16string();
  writeText(v);
  return v;
}

std::vector<std::uint8_t> DwgFieldWriter::bytes(std::size_t n, int code) {
  const DwgGroup* g = code ? take(code) : nullptr;
  std::vector<std::uint8_t> v = g ? g->bin : std::vector<std::uint8_t>();
  // Bytes the record does not hold go as zeros; a size far past what it
  // holds is counted against the record's writing.
  for (std::size_t padding = n > v.size() ? n - v.size() : 0; padding > 0;
       padding -= std::min(padding, kPaddingBytesPerStep))
    step();
  // The size is the recipe's: a longer group is cut to `n` and a shorter one filled with zeros.
  // Filling 200 bytes counts 4 steps.
  v.resize(n);
  m_data.writeBytes(v);
  return v;
}

// ---- colours -------------------------------------------------------------

DwgColor DwgFieldWriter::cmc(int code) {
  step();
  static const std::vector<DwgColor> kNone;
  const std::vector<DwgColor>& forms = m_rec.forms ? m_rec.forms->colors : kNone;
  // A colour that no group carries is written as it was read.
  if (!code && m_nextColor < forms.size()) {
    DwgColor kept = forms[m_nextColor++];
    m_data.writeCMC(kept);
    return kept;
  }
  DwgDxfColor want;
  int offset = code - 62;
  const DwgGroup* index = code ? take(code) : nullptr;
  if (index) {
    want.index = index->i;
    // The true colour and the name follow the index, as putColor files them.
    std::size_t at = static_cast<std::size_t>(index - m_rec.fields.data()) + 1;
    // Only a group directly behind the index belongs to this colour; the same code further on may
    // be part of another one.
    auto follows = [&](int c) {
      return at < m_rec.fields.size() && m_rec.fields[at].code == c && !m_used[at];
    };
    if (offset >= 0 && offset < 10 && follows(420 + offset)) {
      want.hasTrueColor = true;
      want.trueColor = take(420 + offset)->i;
      // Moves past the true colour, so that the name is looked for right behind it.
      ++at;
    }
    if (offset >= 0 && offset < 10 && follows(430 + offset))
      want.name = take(430 + offset)->s;
  }
  // DXF files the colour of an off layer negative; from 2004 the colour word
  // holds its magnitude (before, the index is stored negative).
  DwgDxfColor magnitude = want;
  // An index of -7 becomes 7 here; `want` keeps the sign for releases before 2004.
  if (magnitude.index < 0)
    magnitude.index = -magnitude.index;
  DwgColor c;
  // The stored form is reused when it still stands for the wanted DXF colour, compared both with
  // the sign and without, since a 2004 form may have lost it.
  if (m_nextColor < forms.size() &&
      (dwgDxfColorOf(forms[m_nextColor]) == want || dwgDxfColorOf(forms[m_nextColor]) == magnitude)) {
    c = forms[m_nextColor++];
  } else {
    // A form that no longer fits is passed over, so that the next colour meets its own.
    if (m_nextColor < forms.size())
      ++m_nextColor;
    c.index = static_cast<std::int16_t>(want.index);
    c.name = want.name;
    // The data stream's release decides the form: some classes store the
    // 2004 form in every release.
    if (m_data.version() >= DwgVersion::R2004) {
      c.index = static_cast<std::int16_t>(magnitude.index);
      // From 2004 the top byte of the colour word tells the kind and the low bytes the value:
      // index 7 gives 0xC3000007, and true colour 0xFF0000 gives 0xC2FF0000.
      c.hasRgb = true;
      if (want.hasTrueColor)
        c.rgb = 0xC2000000u | (static_cast<std::uint32_t>(want.trueColor) & 0xFFFFFF);
      else if (magnitude.index == 256)
        c.rgb = 0xC0000000u;
      else if (magnitude.index == 0)
        c.rgb = 0xC1000000u;
      else if (magnitude.index == kDxfColorNone) {
        // The marker value for no colour is not a real index, so the index is cleared and only the
        // word tells it.
        c.index = 0;
        c.rgb = 0xC8000000u;
      }
      else
        c.rgb = 0xC3000000u | (static_cast<std::uint32_t>(magnitude.index) & 0xFF);
    }
  }
  m_data.writeCMC(c);
  return c;
}

// A colour kept whole goes back as it was; without it, ByBlock.
DwgColor DwgFieldWriter::cmc(const char* name) {
  step();
  // The reader records a form for a named colour as well as keeping it by name, so that form is
  // skipped here to keep the positions in step.
  if (m_rec.forms && m_nextColor < m_rec.forms->colors.size())
    ++m_nextColor;
  const DwgGroup* g = takeKept(name);
  DwgColor c = g ? dwgColorOfKept(*g) : DwgColor{};
  m_data.writeCMC(c);
  return c;
}

// ---- handles -------------------------------------------------------------

std::uint64_t DwgFieldWriter::h(int code, std::uint8_t defaultCode) {
  step();
  const DwgGroup* g = code ? take(code) : nullptr;
  // Without a group the null handle 0 is written, so the number of references in the handle stream
  // does not change.
  std::uint64_t v = g ? static_cast<std::uint64_t>(g->i) : 0;
  m_handles.write(v, defaultCode);
  return v;
}

std::uint64_t DwgFieldWriter::h(const std::uint64_t* v, std::uint8_t defaultCode) {
  step();
  m_handles.write(*v, defaultCode);
  return *v;
}

std::uint64_t DwgFieldWriter::h(const char* name, std::uint8_t defaultCode) {
  step();
  const DwgGroup* g = takeKept(name);
  std::uint64_t v = g ? static_cast<std::uint64_t>(g->i) : 0;
  m_handles.write(v, defaultCode);
  return v;
}

// Writes back a run that the reader kept whole; false means nothing was kept under the name and
// nothing was written.
bool DwgFieldWriter::writeKeptBits(const char* name) {
  step();
  const DwgGroup* g = takeKept(name);
  if (!g)
    return false;
  std::uint64_t n = static_cast<std::uint64_t>(g->i);
  // A bit count larger than the bytes held would read past their end; the stream is marked
  // instead, and the result is true because the group has been taken.
  if (n > g->bin.size() * std::uint64_t(8)) {
    m_data.markOverflow();
    return true;
  }
  std::size_t i = 0;
  for (; n >= 8; n -= 8)
    m_data.writeBits(g->bin[i++], 8);
  // The last bits lie at the top of their byte, as keepBits() put them: of 13 bits, 8 go out whole
  // and the other 5 are moved down by 3 first.
  if (n)
    m_data.writeBits(static_cast<std::uint64_t>(g->bin[i] >> (8 - n)), static_cast<unsigned>(n));
  return true;
}

} // namespace dwg
