/*
 * Converts between the groups and named values of a DWG record and the typed values that generic
 * objects hold, in both directions. The two group converters mirror each other, as do the two for
 * named values, so a change to how one stores a kind has to be matched in its partner. Going out,
 * a group's kind picks the form; coming back from DXF only the code is known, so dwgDxfValueOf
 * decides. Handles pass through the caller's callback both ways, and an empty callback leaves
 * their number as it is.
 */
#include "sdk/dwg/objects/DwgDxfGroups.h"

#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/dwg/objects/DwgRecipes.h"

#include "sdk/db/OdDbHandle.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_set>

namespace dwg {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

bool in(int code, int low, int high) { return code >= low && code <= high; }

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

// Tries the forms a link can take in turn: object id, handle, hex text, and otherwise a plain
// integer. Empty text gives 0, the same as no link.
std::uint64_t handleValueOf(const OdDbFieldValue& v) {
  if (const auto* id = std::get_if<OdDbObjectId>(&v))
    return id->getHandle().value();
  if (const auto* h = std::get_if<OdDbHandle>(&v))
    return h->value();
  if (const auto* s = std::get_if<OdString>(&v))
    return s->isEmpty() ? 0 : OdDbHandle(*s).value();
  return static_cast<std::uint64_t>(odFieldAsInt(v));
}

// A colour kept whole (dwgKeptColor) is an integer group that also holds the
// colour value, name flags and names; a generic object keeps it as bytes
// under a form of its own: colour value (4), flags, whether the value was
// stored, the name's length (2) and UTF-16 units, then the book name's bytes.
constexpr int kKeptColorForm = 100;

// Tells a colour from a plain integer by its contents alone, as both have kind Int: a plain
// integer leaves the point and the text unset. A group with all of these zero and empty therefore
// takes the integer road, which keeps its index.
bool isKeptColor(const DwgGroup& g) {
  return g.kind == DwgGroup::Kind::Int && (g.p.x != 0.0 || g.p.y != 0.0 || g.p.z != 0.0 || !g.text.empty());
}

OdBinaryData keptColorBytes(const DwgGroup& g) {
  const DwgColor c = dwgColorOfKept(g);
  OdBinaryData out;
  // Appends the low byte first, whatever the machine's own order: put(0x0102, 2) gives 02, then
  // 01. The reader's `get` relies on this.
  const auto put = [&](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.append(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(c.rgb, 4);
  put(c.flags, 1);
  put(c.hasRgb ? 1 : 0, 1);
  // The length has only two bytes. Unclipped, a name of 65536 units would be stored with length 0
  // and read back as part of the book name.
  const std::size_t nameLength = std::min<std::size_t>(c.name.size(), 0xFFFF);
  put(nameLength, 2);
  for (std::size_t i = 0; i < nameLength; ++i)
    put(c.name[i], 2);
  // The book name has no length of its own and the reader takes whatever is left, so it has to
  // stay last.
  for (char16_t u : c.bookName)
    put(u, 2);
  return out;
}

DwgGroup keptColorOfBytes(std::int64_t index, const OdBinaryData& data) {
  DwgColor c;
  std::size_t at = 0;
  // Past the end of the data this yields zeros instead of reading on, so a short block gives a
  // colour with zero parts.
  const auto get = [&](int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes && at < data.size(); ++i, ++at)
      v |= static_cast<std::uint64_t>(data[static_cast<unsigned>(at)]) << (8 * i);
    return v;
  };
  c.rgb = static_cast<std::uint32_t>(get(4));
  c.flags = static_cast<std::uint8_t>(get(1));
  c.hasRgb = get(1) != 0;
  // Ends at the stored length or when less than a whole unit is left, so a length larger than the
  // data does no harm.
  for (std::size_t n = get(2); n > 0 && at + 1 < data.size(); --n)
    c.name.push_back(static_cast<char16_t>(get(2)));
  while (at + 1 < data.size())
    c.bookName.push_back(static_cast<char16_t>(get(2)));
  DwgGroup g = dwgKeptColor(c);
  // The index is not among the bytes; it travels in the value's `extra` and is put back here.
  g.i = index;
  return g;
}

// Records name their kept values by the recipes' literals; a name that comes
// from an object lives here as long as the program, as those do.
std::string_view internedName(const std::string& name) {
  static std::mutex guard;
  static std::unordered_set<std::string> names;
  // The set is shared by all callers, so looking up and inserting happen under the lock.
  std::lock_guard<std::mutex> lock(guard);
  // A view of the stored string stays valid because an unordered_set does not move its elements
  // when it grows, and nothing is erased here. A repeated name gives the string already held.
  return *names.insert(name).first;
}

} // namespace

OdDbDwgOnlyValues dwgOnlyValuesOf(const std::vector<DwgNamedValue>& kept, const DwgIdMaker& idOf) {
  OdDbDwgOnlyValues out;
  out.reserve(kept.size());
  for (const DwgNamedValue& k : kept) {
    const DwgGroup& g = k.value;
    OdDbDwgOnlyValue v;
    v.name = std::string(k.name);
    if (isKeptColor(g)) {
      v.form = kKeptColorForm;
      v.extra = g.i;
      v.value = keptColorBytes(g);
      out.push_back(std::move(v));
      continue;
    }
    v.form = static_cast<int>(g.kind);
    // Kept for more than integers: on a point, 2 here says that it has no z.
    v.extra = g.i;
    switch (g.kind) {
    case DwgGroup::Kind::Int:
      v.value = static_cast<OdInt64>(g.i);
      break;
    case DwgGroup::Kind::Real:
    case DwgGroup::Kind::Angle:
      v.value = g.p.x;
      break;
    case DwgGroup::Kind::Point:
      v.value = OdGePoint3d(g.p.x, g.p.y, g.p.z);
      break;
    case DwgGroup::Kind::Text:
      v.value = OdString(g.utf16());
      break;
    case DwgGroup::Kind::Handle: {
      const auto h = static_cast<std::uint64_t>(g.i);
      v.value = idOf ? idOf(h) : OdDbFieldValue(OdDbHandle(h));
      // The link is already in the value; a second copy here would still be the number from the
      // source record, even where `idOf` made an id of it.
      v.extra = 0;
      break;
    }
    case DwgGroup::Kind::Binary: {
      OdBinaryData data;
      for (std::uint8_t b : g.bytes())
        data.append(b);
      v.value = data;
      break;
    }
    default:  // kinds of the other file format: not in these groups
      break;
    }
    out.push_back(std::move(v));
  }
  return out;
}

std::vector<DwgNamedValue> dwgNamedValuesOf(const OdDbDwgOnlyValues& values, const DwgHandleMap& written) {
  std::vector<DwgNamedValue> out;
  out.reserve(values.size());
  for (const OdDbDwgOnlyValue& v : values) {
    if (v.form == kKeptColorForm) {
      out.push_back({internedName(v.name), keptColorOfBytes(v.extra, odFieldAsBinary(v.value))});
      continue;
    }
    // Forms outside the range of kinds are dropped before the cast below. The colour form has to
    // be handled earlier, as it is no kind itself.
    if (v.form < static_cast<int>(DwgGroup::Kind::Int) || v.form > static_cast<int>(DwgGroup::Kind::Binary))
      continue;
    DwgGroup g;
    g.kind = static_cast<DwgGroup::Kind>(v.form);
    // Set before the switch so that a point gets its coordinate count back; integers and handles
    // then overwrite it from the value.
    g.i = v.extra;
    switch (g.kind) {
    case DwgGroup::Kind::Int:
      g.i = odFieldAsInt(v.value);
      break;
    case DwgGroup::Kind::Real:
    case DwgGroup::Kind::Angle:
      g.p.x = odFieldAsDouble(v.value);
      break;
    case DwgGroup::Kind::Point: {
      const OdGePoint3d p = odFieldAsPoint3d(v.value);
      g.p = DwgPoint3d{p.x, p.y, p.z};
      break;
    }
    case DwgGroup::Kind::Text:
      g.setUtf16(u16(odFieldAsString(v.value)));
      break;
    case DwgGroup::Kind::Handle:
      g.i = static_cast<std::int64_t>(written ? written(handleValueOf(v.value)) : handleValueOf(v.value));
      break;
    case DwgGroup::Kind::Binary: {
      const OdBinaryData data = odFieldAsBinary(v.value);
      g.setBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
      break;
    }
    default:  // kinds of the other file format: not in these groups
      break;
    }
    out.push_back({internedName(v.name), std::move(g)});
  }
  return out;
}

DwgDxfValue dwgDxfValueOf(int code) {
  // Has to come before the range 10 to 59, which would otherwise claim the angles as plain reals.
  // Code 59 does fall through to that range.
  if (in(code, 50, 58))
    return DwgDxfValue::Angle;
  if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 460, 469) || in(code, 1010, 1059))
    return DwgDxfValue::Real;
  if (in(code, 290, 299))
    return DwgDxfValue::Bool;
  if (code == 105 || in(code, 320, 369) || in(code, 390, 399) || in(code, 480, 481) || code == 1005)
    return DwgDxfValue::Handle;
  if (in(code, 310, 319) || code == 1004)
    return DwgDxfValue::Binary;
  if (in(code, 60, 99) || in(code, 160, 179) || in(code, 270, 289) || in(code, 370, 389) || in(code, 400, 409) ||
      in(code, 420, 429) || in(code, 440, 459) || in(code, 1060, 1071))
    return DwgDxfValue::Int;
  // Whatever no range above claims is text, such as 1, 100 or 300.
  return DwgDxfValue::Text;
}

bool dwgDxfIsPointCode(int code) {
  return in(code, 10, 18) || in(code, 110, 112) || code == 210 || in(code, 1010, 1013);
}

const OdDbTypedValueArray& dwgKeptGroupsOf(const OdDbObject* object) {
  // Static, so that the reference returned for a null or unrelated object stays valid after the
  // call.
  static const OdDbTypedValueArray kNone;
  return object && (oddbKeptAsDxfGroups(object->isA()) || dwgProxyKeptAsGroups(object)) ? object->unhandledDxfGroups()
                                                                                         : kNone;
}

bool dwgProxyKeptAsGroups(const OdDbObject* object) {
  // This test has to come first, as the cast below is valid only for a proxy entity.
  return oddbProxyKeptAsDxfGroups(object) &&
         dwgRecipeFor(static_cast<const OdDbProxyEntity*>(object)->originalDxfName().toUtf8()) != nullptr;
}

OdDbTypedValueArray dwgDxfGroupsOf(const std::vector<DwgGroup>& fields, const DwgIdMaker& idOf) {
  OdDbTypedValueArray out;
  auto put = [&](int code, OdDbFieldValue v) { out.append(OdDbTypedValue{code, std::move(v)}); };
  for (const DwgGroup& g : fields) {
    switch (g.kind) {
    case DwgGroup::Kind::Point:
      put(g.code, g.p.x);
      put(g.code + 10, g.p.y);
      // A count of 2 marks a point without z. Code 10 with (1, 2, 3) gives 10, 20 and 30; with the
      // mark it gives only 10 and 20.
      if (g.i != 2)
        put(g.code + 20, g.p.z);
      break;
    case DwgGroup::Kind::Angle:
      put(g.code, g.p.x * kDegreesPerRadian);
      break;
    case DwgGroup::Kind::Real:
      put(g.code, g.p.x);
      break;
    case DwgGroup::Kind::Text:
      put(g.code, OdString(g.utf16()));
      break;
    case DwgGroup::Kind::Handle: {
      const auto h = static_cast<std::uint64_t>(g.i);
      put(g.code, idOf ? idOf(h) : OdDbFieldValue(OdDbHandle(h)));
      break;
    }
    case DwgGroup::Kind::Binary: {
      OdBinaryData data;
      for (std::uint8_t b : g.bytes())
        data.append(b);
      put(g.code, data);
      break;
    }
    case DwgGroup::Kind::Int:
      // Records hold flags as integers, so the code decides: 290 to 299 become booleans, other
      // integer codes 64-bit integers.
      if (dwgDxfValueOf(g.code) == DwgDxfValue::Bool)
        put(g.code, g.i != 0);
      else
        put(g.code, static_cast<OdInt64>(g.i));
      break;
    default:  // kinds of the other file format: not in these groups
      break;
    }
  }
  return out;
}

std::vector<DwgGroup> dwgGroupsFromDxf(const OdDbTypedValueArray& groups, const DwgHandleMap& written) {
  std::vector<DwgGroup> out;
  out.reserve(groups.size());
  const std::size_t n = groups.size();
  for (std::size_t k = 0; k < n; ++k) {
    const OdDbTypedValue& v = groups[k];
    DwgGroup g;
    g.code = v.code;
    switch (dwgDxfValueOf(v.code)) {
    case DwgDxfValue::Real:
      g.kind = DwgGroup::Kind::Real;
      g.p.x = odFieldAsDouble(v.value);
      // x, y (and z) of a point, each a group of its own in DXF.
      if (dwgDxfIsPointCode(v.code) && k + 1 < n && groups[k + 1].code == v.code + 10) {
        // Only an x directly followed by its y becomes a point; a lone x stays a real under its
        // own code.
        g.kind = DwgGroup::Kind::Point;
        g.p.y = odFieldAsDouble(groups[++k].value);
        // `v` still refers to the x group though `k` has moved on, so the z expected after 11 and
        // 21 is 31. If 40 follows instead, the point is marked as having two coordinates and 40 is
        // left for the next round.
        if (k + 1 < n && groups[k + 1].code == v.code + 20)
          g.p.z = odFieldAsDouble(groups[++k].value);
        else
          g.i = 2;
      }
      break;
    case DwgDxfValue::Angle:
      g.kind = DwgGroup::Kind::Angle;
      g.p.x = odFieldAsDouble(v.value) / kDegreesPerRadian;
      break;
    case DwgDxfValue::Int:
    case DwgDxfValue::Bool:
      // The kind is not set here, so this relies on a new DwgGroup being an integer.
      g.i = odFieldAsInt(v.value);
      break;
    case DwgDxfValue::Handle:
      g.kind = DwgGroup::Kind::Handle;
      g.i = static_cast<std::int64_t>(written ? written(handleValueOf(v.value)) : handleValueOf(v.value));
      break;
    case DwgDxfValue::Binary: {
      g.kind = DwgGroup::Kind::Binary;
      OdBinaryData data = odFieldAsBinary(v.value);
      g.setBytes(std::vector<std::uint8_t>(data.begin(), data.end()));
      break;
    }
    case DwgDxfValue::Text:
      // A record that DXF names (a text style under 7) and a DWG read keeps by id.
      if (std::holds_alternative<OdDbObjectId>(v.value) || std::holds_alternative<OdDbHandle>(v.value)) {
        // The code stays as it was and only the kind changes, so the link is mapped like other
        // handles instead of being turned into text.
        g.kind = DwgGroup::Kind::Handle;
        g.i = static_cast<std::int64_t>(written ? written(handleValueOf(v.value)) : handleValueOf(v.value));
        break;
      }
      g.kind = DwgGroup::Kind::Text;
      g.setUtf16(u16(odFieldAsString(v.value)));
      break;
    }
    out.push_back(std::move(g));
  }
  return out;
}

} // namespace dwg
