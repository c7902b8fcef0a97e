// The field description: every described class's persistent fields, given once.
//
// For each class the SDK files, one OdDbClassSpec lists its DXF subclass
// segments in file order, and each segment its fields: name, DXF group code,
// value kind, default, and the accessor pair that gets and sets the field on an
// object. The DXF reader and writer and the DWG reader and writer all work from
// these tables (the DWG side finds fields by name), so a field is described in
// one place only.
//
// What the tables do not cover, by design:
// - the data common to every object: handle (5 / 105), owner (330), reactors
//   (102 {ACAD_REACTORS}), extension dictionary (102 {ACAD_XDICTIONARY}) and
//   extended data (1001...): the filers handle those for all objects alike;
// - repeated groups (vertex lists, knots, hatch loops, MText text chunks, ...):
//   each such spot is a field of kind kCustom that names the group codes it
//   spans; the readers fill it through the class's own operations.
#pragma once
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sdk/db/OdDbEnumRange.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxClass.h"

class OdDbObject;
class OdDbFieldCodec;

enum class OdDbFieldKind : OdUInt8 {
  kInt8,         // DXF 280-289 and the like
  kInt16,        // DXF 60-79, 170-179, 270-279, 370-389, 400-409, 1060-1070
  kInt32,        // DXF 90-99, 420-429, 440-459, 1071
  kInt64,        // DXF 160-169
  kBool,         // an integer group read as 0 / non-0 (290-299 included)
  kDouble,       // DXF 40-59, 140-149, 460-469, 1040-1042
  kAngle,        // radians in memory and DWG; degrees in DXF
  kString,       // DXF 0-9, 300-309, 410-419, 470-479, 999, 1000
  kPoint3d,      // groups c, c+10, c+20
  kPoint2d,      // groups c, c+10 (a 3-D group's z is dropped)
  kVector3d,     // groups c, c+10, c+20; normals (210) default to the z axis
  kSoftPointer,  // object id; DXF 330-339
  kHardPointer,  // object id; DXF 340-349
  kSoftOwner,    // object id; DXF 350-359
  kHardOwner,    // object id; DXF 360-369
  kSymbolName,   // object id of a symbol table record, written in DXF as the
                 // record's name (layer 8, linetype 6, text style 7, block 2)
                 // and in DWG as a handle; OdDbFieldSpec::table says which table
  kBinary,       // DXF 310-319 chunks
  kCustom,       // repeated or coupled groups the readers handle in code
};

// The symbol table that a kSymbolName field names a record of.
enum class OdDbSymbolTableKind : OdUInt8 { kNone, kLayer, kLinetype, kTextStyle, kDimStyle, kBlock, kRegApp,
                                           kView, kViewport, kUcs };

namespace OdDbFieldFlag {
enum : OdUInt16 {
  kNone = 0,
  kOptional = 1,  // a writer may leave the field out when it holds its default
  kReadOnly = 4,  // computed by the class; written, ignored when read
};
}

// The releases that file a field, both ends included: `since` the release it came with,
// `until` the last one that has it. DXF and DWG files of a release have the same fields
// (where a DWG record files a field in another form, OdDbFieldSpec::dwgGet says so).
struct OdDbReleaseRange {
  OdDb::DwgVersion since = OdDb::vAC12;
  OdDb::DwgVersion until = OdDb::kDHL_CURRENT;
  constexpr bool contains(OdDb::DwgVersion v) const { return v >= since && v <= until; }
};

// How a field is filed: its flags and its releases. The tables write it as flags joined with
// a range: `kOpt | since(OdDb::vAC15)`; a plain flag value has every release.
struct OdDbFieldUse {
  OdUInt16 flags = OdDbFieldFlag::kNone;
  OdDbReleaseRange releases = {};
  constexpr OdDbFieldUse() = default;
  constexpr OdDbFieldUse(int f) : flags(static_cast<OdUInt16>(f)) {}  // NOLINT: flags read as a use
  constexpr OdDbFieldUse(OdUInt16 f, OdDbReleaseRange r) : flags(f), releases(r) {}
};
constexpr OdDbFieldUse operator|(OdDbFieldUse a, OdDbFieldUse b) {
  return OdDbFieldUse(static_cast<OdUInt16>(a.flags | b.flags),
                      OdDbReleaseRange{a.releases.since > b.releases.since ? a.releases.since : b.releases.since,
                                       a.releases.until < b.releases.until ? a.releases.until : b.releases.until});
}
// The field came with release v / the field is in no release after v.
constexpr OdDbFieldUse oddbSince(OdDb::DwgVersion v) { return OdDbFieldUse(OdDbFieldFlag::kNone, {v, OdDb::kDHL_CURRENT}); }
constexpr OdDbFieldUse oddbUntil(OdDb::DwgVersion v) { return OdDbFieldUse(OdDbFieldFlag::kNone, {OdDb::vAC12, v}); }

struct OdDbFieldSpec {
  const char* name;  // the field's name, after the getter ("startPoint")
  int dxfCode;       // the first group code; -1 when the field has none in DXF
  OdDbFieldKind kind;
  OdDbFieldValue (*get)(const OdDbObject* object);            // null for kCustom
  void (*set)(OdDbObject* object, const OdDbFieldValue& value);  // null for kCustom
  OdDbFieldValue defaultValue;
  OdDbFieldUse use = {};  // flags and releases
  OdDbSymbolTableKind table = OdDbSymbolTableKind::kNone;
  // For kCustom: the group codes the spot spans, space-separated ("90 10 20 40 41 42").
  const char* customCodes = nullptr;
  // Where a DWG record of the release files the field in another form than
  // DXF (flags DWG builds from other fields, a record named by handle): that
  // form, or no value where the release has no such field; null when DWG
  // files the field as DXF does.
  OdDbFieldValue (*dwgGet)(const OdDbObject* object, OdDb::DwgVersion version) = nullptr;
  // For kCustom: the codec that reads, writes and compares the spot; null where the
  // readers and writers still handle the spot by its name.
  const OdDbFieldCodec* codec = nullptr;

  bool hasFlag(OdUInt16 f) const { return (use.flags & f) != 0; }
  // Whether files of the release have the field.
  bool filedIn(OdDb::DwgVersion version) const { return use.releases.contains(version); }
};

struct OdDbSubclassSpec {
  const char* marker;  // DXF subclass marker (group 100), "AcDbLine"; null: none
  std::vector<OdDbFieldSpec> fields;
  // The releases whose files have the subclass (its marker and fields); a subclass that
  // came later than its class says so (AcDb3dSolid, from 2007).
  OdDbReleaseRange releases = {};
  // For a part that only some objects of the class have (the part of a surface's kind):
  // whether the object has it, which writers ask; null: every object has it.
  bool (*presentIn)(const OdDbObject* object) = nullptr;
  bool isPresentIn(const OdDbObject* object) const { return !presentIn || presentIn(object); }
};

// What readers and writers must know of a class beyond its fields. A class that does not state a
// fact takes its described base's (OdDbClassSpec::facts()).
struct OdDbClassFacts {
  // Its records may be followed by records it owns (vertices, attributes) up to a SEQEND.
  bool opensComplex = false;
  // The point fields that files give in the object coordinates of the class's "normal" field,
  // while the database keeps them in world coordinates (names, space-separated); null: none.
  const char* objectPoints = nullptr;
};

struct OdDbClassSpec {
  const char* className;  // the SDK class ("OdDbLine")
  const char* dxfName;    // the DXF record name ("LINE"); "" when not in DXF
  int dwgType;            // the fixed DWG object type; 0 for class-based objects
  const char* parentName; // the described base class whose segments come first, or null
  std::vector<OdDbSubclassSpec> segments;  // this class's own segments, in file order
  bool isEntity = false;
  OdDbClassFacts ownFacts = {};  // the facts this class states; see facts()

  const OdDbClassSpec* parent() const;
  // The class's facts, those it does not state taken from its described bases.
  const OdDbClassFacts& facts() const;
  // The fields facts().objectPoints names, and the normal their object coordinates are of
  // (empty and null when the class has no such points).
  const std::vector<const OdDbFieldSpec*>& objectPointFields() const;
  const OdDbFieldSpec* objectNormalField() const;
  // Every segment from the root class down to this one, in file order
  // (computed once; the tables do not change after load).
  const std::vector<const OdDbSubclassSpec*>& allSegments() const;
  // The field with the name, searching this class and its described bases.
  const OdDbFieldSpec* field(const char* name) const;
  // The field that DXF group `code` fills under the subclass marker (null or
  // unknown marker, as in R12 files: any segment, most derived first).
  const OdDbFieldSpec* fieldForDxf(const OdString& marker, int code) const;
  const OdDbFieldSpec* fieldForDxf(std::u16string_view marker, int code) const;

  // Internal, computed once and left out of the tables' initialisers:
  // allSegments(), and for each DXF group code the fields that take it, in file
  // order with the marker of their segment.
  struct CodeEntry {
    OdString marker;
    const OdDbFieldSpec* field;
  };
  mutable std::vector<const OdDbSubclassSpec*> m_allSegments = {};
  mutable std::unordered_map<int, std::vector<CodeEntry>> m_byCode = {};
  // m_byCode's entries of codes below kCodeTableSize by code (null: none).
  static constexpr int kCodeTableSize = 1100;
  mutable std::vector<const std::vector<CodeEntry>*> m_codeTable = {};
  mutable bool m_segmentsReady = false;
  mutable OdDbClassFacts m_facts = {};
  mutable std::vector<const OdDbFieldSpec*> m_objectPointFields = {};
  mutable const OdDbFieldSpec* m_objectNormalField = nullptr;
  mutable bool m_factsReady = false;

 private:
  void resolveFacts() const;
};

// Look-ups. oddbClassSpec answers the description of cls or of its nearest
// described ancestor (so an application class derived from OdDbBlockReference
// is filed as a block reference); null when there is none.
const OdDbClassSpec* oddbClassSpec(const OdRxClass* cls);
const OdDbClassSpec* oddbClassSpecByName(const char* className);
// By DXF record name, case-insensitive. Several classes share "DIMENSION",
// "INSERT" and "VERTEX"; this answers the first described (see the README for
// how the readers choose the exact class).
const OdDbClassSpec* oddbClassSpecByDxfName(const OdString& dxfName);
const OdDbClassSpec* oddbClassSpecByDwgType(int dwgType);
const std::vector<const OdDbClassSpec*>& oddbAllClassSpecs();

// Thrown by a field's set when the value is not one of its enumeration's.
class OdDbFieldOutOfRange : public OdError {
 public:
  explicit OdDbFieldOutOfRange(OdInt64 value);
  OdInt64 value() const { return m_value; }

 private:
  OdInt64 m_value;
};

// Sets the field to the value read from a file. A value outside the field's range
// leaves the field's default instead and answers false (the reader audits it).
bool oddbSetFieldFromFile(const OdDbFieldSpec& field, OdDbObject* object,
                          const OdDbFieldValue& value);

// ---------------------------------------------------------------------------
// Building the tables (used by the description files under sdk/db/descriptions/).
// ---------------------------------------------------------------------------
namespace qvfield {

template <class T>
OdDbFieldValue wrap(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return OdDbFieldValue(v);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return OdDbFieldValue(static_cast<OdInt64>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return OdDbFieldValue(static_cast<double>(v));
  } else {
    return OdDbFieldValue(v);
  }
}

template <class T>
T unwrap(const OdDbFieldValue& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return odFieldAsBool(v);
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(
        requires { OdDbEnumRange<T>::contains(0); },
        "a described field of this enumeration needs its QV_ENUM_RANGE");
    const OdInt64 n = odFieldAsInt(v);
    if (!OdDbEnumRange<T>::contains(n)) throw OdDbFieldOutOfRange(n);
    return static_cast<T>(n);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(odFieldAsInt(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(odFieldAsDouble(v));
  } else if constexpr (std::is_same_v<T, OdString>) {
    return odFieldAsString(v);
  } else if constexpr (std::is_same_v<T, OdGePoint3d>) {
    return odFieldAsPoint3d(v);
  } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
    return odFieldAsPoint2d(v);
  } else if constexpr (std::is_same_v<T, OdGeVector3d>) {
    return odFieldAsVector3d(v);
  } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
    return odFieldAsObjectId(v);
  } else if constexpr (std::is_same_v<T, OdDbHandle>) {
    return odFieldAsHandle(v);
  } else {
    return odFieldAsBinary(v);
  }
}

// Gives the field of the spec's own segments its DWG form (OdDbFieldSpec::dwgGet).
inline void dwgForm(OdDbClassSpec& spec, const char* fieldName,
                    OdDbFieldValue (*get)(const OdDbObject*, OdDb::DwgVersion)) {
  for (OdDbSubclassSpec& seg : spec.segments)
    for (OdDbFieldSpec& f : seg.fields)
      if (std::string_view(f.name) == fieldName) f.dwgGet = get;
}

// Registers class descriptions at load time (one object per description file).
struct Registrar {
  explicit Registrar(std::vector<OdDbClassSpec> (*make)());
};

}  // namespace qvfield

// A field read with Cls::getter() and written with Cls::setter(value).
#define QV_FIELD(Cls, fieldName, code, kind, getter, setter, ...)                                        \
  OdDbFieldSpec {                                                                                       \
    fieldName, code, OdDbFieldKind::kind,                                                               \
        [](const OdDbObject* o) -> OdDbFieldValue {                                                     \
          return qvfield::wrap(static_cast<const Cls*>(o)->getter());                                   \
        },                                                                                              \
        [](OdDbObject* o, const OdDbFieldValue& v) {                                                    \
          auto* c = static_cast<Cls*>(o);                                                               \
          c->setter(qvfield::unwrap<std::decay_t<decltype(static_cast<const Cls*>(o)->getter())>>(v)); \
        },                                                                                              \
        __VA_ARGS__                                                                                     \
  }

// A field with hand-written access: GET is an expression over `c` (const Cls*),
// SET a statement over `c` (Cls*) and `v` (const OdDbFieldValue&).
#define QV_FIELD_FN(Cls, fieldName, code, kind, GET, SET, ...)                                      \
  OdDbFieldSpec {                                                                                  \
    fieldName, code, OdDbFieldKind::kind,                                                          \
        [](const OdDbObject* o) -> OdDbFieldValue {                                                \
          [[maybe_unused]] const Cls* c = static_cast<const Cls*>(o);                              \
          return qvfield::wrap(GET);                                                               \
        },                                                                                         \
        [](OdDbObject* o, [[maybe_unused]] const OdDbFieldValue& v) {                              \
          [[maybe_unused]] Cls* c = static_cast<Cls*>(o);                                          \
          SET;                                                                                     \
        },                                                                                         \
        __VA_ARGS__                                                                                \
  }

// A spot of repeated groups handled by the readers in code; after the codes, optionally, the
// releases that have it (since(...) in the description files).
#define QV_FIELD_CUSTOM(fieldName, firstCode, codes, ...) \
  OdDbFieldSpec { fieldName, firstCode, OdDbFieldKind::kCustom, nullptr, nullptr, OdDbFieldValue(), OdDbFieldUse(__VA_ARGS__), OdDbSymbolTableKind::kNone, codes }

// A spot of repeated groups with its codec (a const OdDbFieldCodec*); after it, optionally,
// the releases that have the spot, as for fields.
#define QV_FIELD_CODEC(fieldName, firstCode, codes, fieldCodec, ...)                      \
  OdDbFieldSpec {                                                                         \
    fieldName, firstCode, OdDbFieldKind::kCustom, nullptr, nullptr, OdDbFieldValue(),     \
        OdDbFieldUse(__VA_ARGS__), OdDbSymbolTableKind::kNone, codes, nullptr, fieldCodec \
  }
