#include "sdk/dxf/DxfOutFiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbFieldCodec.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dxf/DxfGroupCode.h"
#include "sdk/dxf/DxfText.h"
#include "sdk/modeler/SatFile.h"
#include "sdk/rx/OdError.h"

namespace dxf {

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

bool named(const OdDbFieldSpec& f, const char* name) { return std::strcmp(f.name, name) == 0; }

bool isPointerKind(OdDbFieldKind k) {
  return k == OdDbFieldKind::kSoftPointer || k == OdDbFieldKind::kHardPointer ||
         k == OdDbFieldKind::kSoftOwner || k == OdDbFieldKind::kHardOwner;
}

// Lines of MText and SAT text are cut into value lines of at most this many bytes, at a
// character boundary.
constexpr std::size_t kChunk = 250;

std::size_t utf8Boundary(const std::string& s, std::size_t at) {
  while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

// Never inside an escape "\U+XXXX" of seven bytes.
std::size_t escapeBoundary(const std::string& s, std::size_t at) {
  for (std::size_t back = 1; back < 7 && back <= at; ++back) {
    std::size_t p = at - back;
    if (s.compare(p, 3, "\\U+") == 0 && p + 7 > at) return p;
  }
  return at;
}

}  // namespace

bool fieldWrittenIn(const OdDbFieldSpec& f, const WriteRelease& r) {
  if (f.dxfCode < 0 || !f.filedIn(r.version)) return false;
  // Handles and owners are no part of R12 files.
  if (r.r12() && isPointerKind(f.kind)) return false;
  return true;
}

OdResult DxfOutFiler::readDescribedFields(OdDbObject*, const OdRxClass*) {
  throw OdError(eNotApplicable);  // a writing filer
}

// --- tags -------------------------------------------------------------------------------

void DxfOutFiler::wrRaw(int code, const std::string& value) {
  char head[16];
  std::snprintf(head, sizeof head, "%3d\r\n", code);
  out_ += head;
  out_ += value;
  out_ += "\r\n";
}

std::string DxfOutFiler::encode(const OdString& text) const {
  std::u16string units = text.c_str();
  // Control characters go in caret form ("^J"); a caret itself stays as it is.
  std::u16string cared;
  cared.reserve(units.size());
  for (char16_t c : units) {
    if (c < 0x20) {
      cared.push_back(u'^');
      cared.push_back(static_cast<char16_t>(c + 0x40));
    } else {
      cared.push_back(c);
    }
  }
  return dxf::encodeText(cared, release_.utf8() ? CP_UTF8 : release_.codePage);
}

OdString DxfOutFiler::recordName(const OdString& name) const {
  std::u16string units = name.c_str();
  for (char16_t& c : units) {
    if (c < 0x20 || std::strchr("<>/\\\":;?=`", c < 0x80 ? static_cast<char>(c) : 'a') != nullptr)
      c = u'_';
    if (c == u'*' && &c != &units[0]) c = u'_';
  }
  OdString out(units.c_str());
  if (release_.r12()) out.makeUpper();
  return out;
}

void DxfOutFiler::wrSubclassMarker(const OdString& name) {
  if (!release_.r12()) wrRaw(100, name.toUtf8());
}
void DxfOutFiler::wrString(int code, const OdString& value) { wrRaw(code, encode(value)); }
// Cut where a line is full, never inside a character or an escape.
void DxfOutFiler::wrTextInPieces(int pieceCode, int lastCode, const OdString& text) {
  std::string bytes = encode(text);
  std::size_t pos = 0;
  while (bytes.size() - pos > kChunk) {
    std::size_t cut = escapeBoundary(bytes, utf8Boundary(bytes, pos + kChunk));
    if (cut <= pos) cut = pos + kChunk;
    wrRaw(pieceCode, bytes.substr(pos, cut - pos));
    pos = cut;
  }
  wrRaw(lastCode, bytes.substr(pos));
}
void DxfOutFiler::wrBool(int code, bool value) { wrRaw(code, value ? "1" : "0"); }
void DxfOutFiler::wrInt8(int code, OdInt8 value) { wrRaw(code, std::to_string(value)); }
void DxfOutFiler::wrInt16(int code, OdInt16 value) { wrRaw(code, std::to_string(value)); }
void DxfOutFiler::wrInt32(int code, OdInt32 value) { wrRaw(code, std::to_string(value)); }
void DxfOutFiler::wrInt64(int code, OdInt64 value) { wrRaw(code, std::to_string(value)); }

void DxfOutFiler::wrDouble(int code, double value, int precision) {
  if (!std::isfinite(value))
    throw OdError(eInvalidInput, "a value that is not a number cannot be written to DXF");
  if (value == 0.0) value = 0.0;  // no "-0.0"
  if (precision < 0) precision = release_.precision;
  char buf[64];
  std::to_chars_result r =
      precision >= 16 || precision <= 0
          ? std::to_chars(buf, buf + sizeof buf, value)
          : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  wrRaw(code, s);
}
void DxfOutFiler::wrAngle(int code, double radians, int precision) {
  wrDouble(code, radians * kRadToDeg, precision);
}
void DxfOutFiler::wrPoint2d(int code, const OdGePoint2d& p, int precision) {
  wrDouble(code, p.x, precision);
  wrDouble(code + 10, p.y, precision);
}
void DxfOutFiler::wrPoint3d(int code, const OdGePoint3d& p, int precision) {
  wrDouble(code, p.x, precision);
  wrDouble(code + 10, p.y, precision);
  wrDouble(code + 20, p.z, precision);
}
void DxfOutFiler::wrVector3d(int code, const OdGeVector3d& v, int precision) {
  wrPoint3d(code, OdGePoint3d(v.x, v.y, v.z), precision);
}
void DxfOutFiler::wrHandle(int code, const OdDbHandle& handle) {
  wrRaw(code, handle.ascii().toUtf8());
}
void DxfOutFiler::wrObjectId(int code, const OdDbObjectId& id) {
  if (release_.r12()) return;
  bool gone = !refersToWritten(id);
  wrHandle(code, gone ? OdDbHandle() : id.getHandle());
}
void DxfOutFiler::wrBinaryChunk(int code, const OdBinaryData& data) {
  static const char* hex = "0123456789ABCDEF";
  for (unsigned start = 0; start < data.size() || start == 0; start += 127) {
    std::string line;
    for (unsigned i = start; i < data.size() && i < start + 127; ++i) {
      line.push_back(hex[data[i] >> 4]);
      line.push_back(hex[data[i] & 15]);
    }
    wrRaw(code, line);
    if (data.size() == 0) break;
  }
}

void DxfOutFiler::writeSymbolName(int code, const OdDbObjectId& id, bool optional) {
  OdDbObjectPtr obj = id.isNull() ? OdDbObjectPtr() : id.openObject();
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(obj.get());
  if (rec.isNull()) {
    if (!optional) wrRaw(code, code == 8 ? "0" : "");
    return;
  }
  OdString name = rec->getName();
  // The linetype of entities is BYLAYER unless they say otherwise.
  if (optional && code == 6 && name.iCompare("ByLayer") == 0) return;
  wrString(code, recordName(name));
}

// --- described fields -------------------------------------------------------------------

namespace {

// The groups no description took, by the subclass marker they came under ("" for none), in
// file order, when they belong in the release written: the one the drawing was read from, or
// any for an object kept as its groups. Records of classes nobody knows are written as proxies,
// whose groups are their own.
struct KeptSegment {
  std::string marker;
  std::vector<const OdDbTypedValue*> groups;
  bool written = false;
};

std::vector<KeptSegment> keptGroupsOf(const OdDbObject* object, const OdDbDatabase* db,
                                      const WriteRelease& release) {
  std::vector<KeptSegment> kept;
  const bool sameRelease = db && db->originalFileVersion() == release.version;
  const bool proxyGroups = oddbProxyKeptAsDxfGroups(object);
  if ((!sameRelease && !oddbKeptAsDxfGroups(object->isA()) && !proxyGroups) ||
      (dynamic_cast<const OdDbProxyData*>(object) && !proxyGroups))
    return kept;
  std::string marker;
  auto segment = [&]() -> KeptSegment& {
    for (KeptSegment& k : kept)
      if (k.marker == marker) return k;
    return kept.emplace_back(KeptSegment{marker, {}, false});
  };
  for (const OdDbTypedValue& g : object->unhandledDxfGroups()) {
    if (g.code == 100) {
      marker = odFieldAsString(g.value).toUtf8();
      continue;
    }
    // Other applications' 102 groups belong to the head of the record, not to the fields.
    if (g.code == 102 && marker.empty()) continue;
    segment().groups.push_back(&g);
  }
  return kept;
}

}  // namespace

void DxfOutFiler::writeKeptGroup(const OdDbTypedValue& g) {
  const OdDbFieldValue& v = g.value;
  if (const auto* n = std::get_if<OdInt64>(&v)) wrInt64(g.code, *n);
  else if (const auto* r = std::get_if<double>(&v)) wrDouble(g.code, *r);
  else if (const auto* b = std::get_if<bool>(&v)) wrBool(g.code, *b);
  else if (const auto* t = std::get_if<OdString>(&v)) wrString(g.code, *t);
  else if (const auto* id = std::get_if<OdDbObjectId>(&v)) wrObjectId(g.code, *id);
  else if (const auto* h = std::get_if<OdDbHandle>(&v)) wrHandle(g.code, *h);
  else if (const auto* data = std::get_if<OdBinaryData>(&v)) wrBinaryChunk(g.code, *data);
}

void DxfOutFiler::writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) {
  const OdDbClassSpec* spec = oddbClassSpec(asClass);
  if (!spec) return;
  std::vector<KeptSegment> kept = keptGroupsOf(object, db_, release_);
  auto keptOf = [&](const std::string& marker) -> KeptSegment* {
    for (KeptSegment& k : kept)
      if (k.marker == marker) return &k;
    return nullptr;
  };
  for (const OdDbSubclassSpec* seg : spec->allSegments()) {
    if (!seg->releases.contains(release_.version) || !seg->isPresentIn(object)) continue;
    const std::string marker = seg->marker ? seg->marker : "";
    if (seg->marker) wrSubclassMarker(seg->marker);
    KeptSegment* own = marker.empty() ? nullptr : keptOf(marker);
    if (own && own->written) own = nullptr;
    // From 2010 an attribute's own part opens with its version (280), ahead of the tag.
    if (own && !own->groups.empty() && own->groups.front()->code == 280 &&
        (marker == "AcDbAttribute" || marker == "AcDbAttributeDefinition")) {
      writeKeptGroup(*own->groups.front());
      own->groups.erase(own->groups.begin());
    }
    for (const OdDbFieldSpec& f : seg->fields)
      if (fieldWrittenIn(f, release_)) writeField(object, f);
    if (own) {
      for (const OdDbTypedValue* g : own->groups) writeKeptGroup(*g);
      own->written = true;
    }
  }
  // What came under no marker (R12), or under one the description does not know (an
  // application's own part), follows.
  for (const KeptSegment& k : kept) {
    if (k.written) continue;
    if (!k.marker.empty()) wrSubclassMarker(OdString(k.marker.c_str()));
    for (const OdDbTypedValue* g : k.groups) writeKeptGroup(*g);
  }
}

void DxfOutFiler::writeField(const OdDbObject* object, const OdDbFieldSpec& f) {
  if (f.kind == OdDbFieldKind::kCustom) {
    writeCustomField(object, f);
    return;
  }
  if (!f.get) return;
  OdDbFieldValue v = f.get(object);
  if (proxyClassNumber && named(f, "proxyClassId"))
    if (int number = proxyClassNumber(object)) v = OdInt64(number);
  bool optional = f.hasFlag(OdDbFieldFlag::kOptional);
  if (optional && v == f.defaultValue) return;
  // An R13 dictionary has no hard-owner flag: its entries' codes (360) say it.
  if (release_.version < OdDb::vAC14 && named(f, "hardOwner") && dynamic_cast<const OdDbDictionary*>(object) &&
      !dynamic_cast<const OdDbDictionaryWithDefault*>(object))
    return;
  // A spline's fit data means nothing without fit points.
  if (auto* spline = dynamic_cast<const OdDbSpline*>(object);
      spline && spline->numFitPoints() == 0 &&
      (named(f, "startFitTangent") || named(f, "endFitTangent") || named(f, "fitTolerance")))
    return;
  switch (f.kind) {
    case OdDbFieldKind::kInt8:
    case OdDbFieldKind::kInt16:
    case OdDbFieldKind::kInt32:
    case OdDbFieldKind::kInt64:
      wrInt64(f.dxfCode, odFieldAsInt(v));
      break;
    case OdDbFieldKind::kBool:
      wrBool(f.dxfCode, odFieldAsBool(v));
      break;
    case OdDbFieldKind::kDouble:
      wrDouble(f.dxfCode, odFieldAsDouble(v));
      break;
    case OdDbFieldKind::kAngle:
      wrAngle(f.dxfCode, odFieldAsDouble(v));
      break;
    case OdDbFieldKind::kString:
      if (named(f, "name") && dynamic_cast<const OdDbSymbolTableRecord*>(object))
        wrString(f.dxfCode, recordName(odFieldAsString(v)));
      else
        wrString(f.dxfCode, odFieldAsString(v));
      break;
    case OdDbFieldKind::kPoint3d:
      wrPoint3d(f.dxfCode, odFieldAsPoint3d(v));
      break;
    case OdDbFieldKind::kPoint2d:
      wrPoint2d(f.dxfCode, odFieldAsPoint2d(v));
      break;
    case OdDbFieldKind::kVector3d:
      wrVector3d(f.dxfCode, odFieldAsVector3d(v));
      break;
    case OdDbFieldKind::kSoftPointer:
    case OdDbFieldKind::kHardPointer:
    case OdDbFieldKind::kSoftOwner:
    case OdDbFieldKind::kHardOwner: {
      OdDbObjectId id = odFieldAsObjectId(v);
      if (optional && (id.isNull() || (isWritten && !isWritten(id)))) return;
      wrObjectId(f.dxfCode, id);
      break;
    }
    case OdDbFieldKind::kSymbolName: {
      const OdDbObjectId id = odFieldAsObjectId(v);
      // A dimension of an older drawing may name no style: the group is left out, as those
      // drawings' own files do, rather than name a record no file has.
      if (id.isNull() && f.table == OdDbSymbolTableKind::kDimStyle) return;
      writeSymbolName(f.dxfCode, id, optional);
      break;
    }
    case OdDbFieldKind::kBinary: {
      OdBinaryData data = odFieldAsBinary(v);
      if (data.size() > 0) wrBinaryChunk(f.dxfCode, data);
      break;
    }
    case OdDbFieldKind::kCustom:
      break;
  }
}

// SAT text before 2013: every character but the space as 159 minus it, one value line (1,
// continued in 3) per line of the text. A binary body is first turned into SAT text; a body
// that has no text form, or a character whose coded form would be a control character (a
// line break or NUL inside a value line would end it), is left out: the file stays readable.
void DxfOutFiler::writeModelerData(const OdDbObject* object, const OdDbModelerData& modeler) {
  std::string sat = modeler.satData();
  std::string why;
  if (modeler.isBinary() || sat::isSab(sat)) {
    sat::File file;
    sat = sat::parseSab(sat, file, &why) ? sat::writeSatText(file) : std::string();
    if (sat.empty() && why.empty()) why = "binary body without a text form";
  }
  std::vector<std::string> lines;
  for (std::size_t start = 0; why.empty() && start < sat.size();) {
    std::size_t end = sat.find('\n', start);
    if (end == std::string::npos) end = sat.size();
    std::string line;
    for (std::size_t i = start; i < end; ++i) {
      unsigned char u = static_cast<unsigned char>(sat[i]);
      if (u == '\r' && i + 1 == end) continue;  // the CR of a CRLF line end
      if (u < 0x20) {
        // A control character of the text itself: caret form, which the reader takes back as is.
        line.push_back('^');
        line.push_back(static_cast<char>(u + 0x40));
        continue;
      }
      unsigned char coded = u == ' ' ? ' ' : static_cast<unsigned char>(159 - u);
      if (coded < 0x20) {
        why = "a character with no coded form";
        break;
      }
      line.push_back(static_cast<char>(coded));
      if (coded == '^') line.push_back(' ');  // as in every DXF text, a caret is "^ "
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (!why.empty()) {
    std::fprintf(stderr, "DXF: the body of modeler entity %s is left out (%s)\n",
                 object->handle().ascii().toUtf8().c_str(), why.c_str());
    return;
  }
  for (const std::string& line : lines) {
    std::size_t pos = 0;
    for (bool first = true; first || pos < line.size(); first = false) {
      std::size_t n = std::min(kChunk, line.size() - pos);
      if (pos + n < line.size() && n > 1 && line[pos + n - 1] == '^') --n;  // keep "^ " whole
      wrRaw(first ? 1 : 3, line.substr(pos, n));
      pos += n;
    }
  }
}

bool DxfOutFiler::refersToWritten(const OdDbObjectId& id) const {
  return !id.isNull() && id.isValid() && !id.isErased() && (!isWritten || isWritten(id));
}

// The spots of repeated groups, written the way DxfCustomFields.cpp reads them.
void DxfOutFiler::writeCustomField(const OdDbObject* object, const OdDbFieldSpec& f) {
  if (f.codec) {
    f.codec->writeDxf(object, *this);
    return;
  }
  if (auto* modeler = dynamic_cast<const OdDbModelerData*>(object)) {
    if (named(f, "modelerFormatVersion")) {
      wrInt16(70, modeler->modelerFormatVersion() ? modeler->modelerFormatVersion() : 1);
    } else if (named(f, "satData")) {
      writeModelerData(object, *modeler);
    }
    return;
  }
}

}  // namespace dxf
