#include <algorithm>
#include "sdk/dxf/DxfCustomFields.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbFieldCodec.h"

namespace dxf {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

double real(const Group* g) { return g->kind == ValueKind::Double ? g->real : static_cast<double>(g->integer); }
std::int64_t integer(const Group* g) {
  return g->kind == ValueKind::Double ? static_cast<std::int64_t>(g->real) : g->integer;
}

bool named(const OdDbFieldSpec* f, const char* name) { return std::strcmp(f->name, name) == 0; }

OdBinaryData chunks(const std::vector<const Group*>& groups, int code) {
  std::vector<std::uint8_t> bytes;
  for (const Group* g : groups)
    if (g->code == code) g->appendBytes(bytes);
  OdBinaryData data;
  data.reserve(static_cast<unsigned>(bytes.size()));
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

bool hasCode(const Group* body, std::size_t n, int code) {
  for (std::size_t i = 0; i < n; ++i)
    if (body[i].code == code) return true;
  return false;
}

// A cursor over groups in file order, for spots that are small grammars (hatch boundaries).
class Cursor {
 public:
  Cursor(const Group* const* gs, std::size_t n) : gs_(gs), n_(n) {}
  bool at(int code) const { return i_ < n_ && gs_[i_]->code == code; }
  bool done() const { return i_ >= n_; }
  const Group* next() { return gs_[i_++]; }
  double real(int code, double fallback = 0.0) { return at(code) ? dxf::real(gs_[i_++]) : fallback; }
  std::int64_t integer(int code, std::int64_t fallback = 0) {
    return at(code) ? dxf::integer(gs_[i_++]) : fallback;
  }
  OdGePoint2d point(int code) {
    OdGePoint2d p;
    p.x = real(code);
    p.y = real(code + 10);
    return p;
  }
  std::size_t index() const { return i_; }
  void seek(std::size_t i) { i_ = i; }

 private:
  const Group* const* gs_;
  std::size_t n_;
  std::size_t i_ = 0;
};

// How many of a count to believe: never more than the groups left could hold.
std::size_t bounded(std::int64_t count, const Cursor& c, std::size_t left) {
  (void)c;
  if (count < 0) return 0;
  return static_cast<std::size_t>(count) > left ? left : static_cast<std::size_t>(count);
}

OdDbHatchEdge readHatchEdge(Cursor& c, int type, std::size_t left) {
  OdDbHatchEdge e;
  e.type = static_cast<OdDbHatchEdge::Type>(type);
  switch (type) {
    case OdDbHatchEdge::kLine:
      e.start = c.point(10);
      e.end = c.point(11);
      break;
    case OdDbHatchEdge::kCircArc:
      e.center = c.point(10);
      e.radius = c.real(40);
      e.startAngle = c.real(50) * kDegToRad;
      e.endAngle = c.real(51) * kDegToRad;
      e.ccw = c.integer(73, 1) != 0;
      break;
    case OdDbHatchEdge::kEllArc: {
      e.center = c.point(10);
      OdGePoint2d axis = c.point(11);
      e.majorAxis = OdGeVector2d(axis.x, axis.y);
      e.minorToMajor = c.real(40, 1.0);
      e.startAngle = c.real(50) * kDegToRad;
      e.endAngle = c.real(51) * kDegToRad;
      e.ccw = c.integer(73, 1) != 0;
      break;
    }
    case OdDbHatchEdge::kSpline: {
      e.degree = static_cast<int>(c.integer(94, 3));
      e.rational = c.integer(73) != 0;
      e.periodic = c.integer(74) != 0;
      std::size_t knots = bounded(c.integer(95), c, left);
      std::size_t points = bounded(c.integer(96), c, left);
      for (std::size_t k = 0; k < knots && c.at(40); ++k) e.knots.append(c.real(40));
      for (std::size_t k = 0; k < points && c.at(10); ++k) {
        e.controlPoints.append(c.point(10));
        if (c.at(42)) e.weights.append(c.real(42));
      }
      std::size_t fits = bounded(c.integer(97), c, left);
      for (std::size_t k = 0; k < fits && c.at(11); ++k) e.fitPoints.append(c.point(11));
      if (c.at(12)) {
        OdGePoint2d t = c.point(12);
        e.startTangent = OdGeVector2d(t.x, t.y);
      }
      if (c.at(13)) {
        OdGePoint2d t = c.point(13);
        e.endTangent = OdGeVector2d(t.x, t.y);
      }
      break;
    }
    default:
      break;
  }
  return e;
}

// Hatch boundary loops, from the 91 count on: polyline loops (72 bulge flag, 73 closed, 93
// count, 10/20 [42] vertices) or edge loops (93 count, edges by 72 type), each with 97 count of
// 330 source objects.
void readHatchLoops(ReadContext& ctx, OdDbHatch* hatch, const std::vector<const Group*>& gs) {
  Cursor c(gs.data(), gs.size());
  std::size_t loops = bounded(c.integer(91), c, gs.size());
  for (std::size_t l = 0; l < loops && c.at(92); ++l) {
    OdDbHatchLoop loop;
    loop.type = static_cast<OdInt32>(c.integer(92));
    if (loop.isPolyline()) {
      bool bulges = c.integer(72) != 0;
      loop.closed = c.integer(73, 1) != 0;
      std::size_t n = bounded(c.integer(93), c, gs.size());
      for (std::size_t k = 0; k < n && c.at(10); ++k) {
        loop.vertices.append(c.point(10));
        if (bulges) loop.bulges.append(c.real(42));
      }
    } else {
      std::size_t n = bounded(c.integer(93), c, gs.size());
      for (std::size_t k = 0; k < n && c.at(72); ++k) {
        int type = static_cast<int>(c.integer(72));
        loop.edges.push_back(readHatchEdge(c, type, gs.size()));
      }
    }
    std::size_t sources = bounded(c.integer(97), c, gs.size());
    for (std::size_t k = 0; k < sources && c.at(330); ++k) loop.sourceIds.append(ctx.idForHandle(c.next()->text));
    hatch->appendLoop(loop);
  }
}

// The groups from the first one of a code on, in the object's body (for spots whose codes other
// spots share: the hatch's seed points use 10/20 as its loops do).
std::vector<const Group*> bodyFrom(const Group* body, std::size_t n, int code, int after = -1) {
  std::vector<const Group*> out;
  std::size_t i = 0;
  if (after >= 0) {
    while (i < n && body[i].code != after) ++i;
    if (i == n) i = 0;
  }
  while (i < n && body[i].code != code) ++i;
  for (; i < n; ++i) out.push_back(&body[i]);
  return out;
}

// SAT text of DXF files before 2013: every character but the space is stored as 159 minus it,
// and then, as in every DXF text, a caret as "^ " (an encoded 'A' is a caret).
std::string decodeSat(const std::vector<const Group*>& gs) {
  std::string sat;
  for (const Group* g : gs) {
    if (g->code != 1 && g->code != 3) continue;
    if (g->code == 1 && !sat.empty()) sat.push_back('\n');
    std::string_view t = g->text;
    for (std::size_t i = 0; i < t.size(); ++i) {
      unsigned char u = static_cast<unsigned char>(t[i]);
      if (u == '^' && i + 1 < t.size()) {
        unsigned char n = static_cast<unsigned char>(t[i + 1]);
        if (n == ' ') {
          ++i;
        } else if (n >= '@' && n <= '_') {
          // A control character never occurs in SAT text; keep it as it is.
          sat.push_back(static_cast<char>(n - 0x40));
          ++i;
          continue;
        }
      }
      sat.push_back(u == ' ' ? ' ' : static_cast<char>(159 - u));
    }
  }
  if (!sat.empty()) sat.push_back('\n');
  return sat;
}

// A spot's groups as its codec reads them.
class SpotGroups final : public OdDbSpotGroups {
 public:
  SpotGroups(ReadContext& ctx, const std::vector<const Group*>& groups) : ctx_(ctx), groups_(groups) {}
  std::size_t size() const override { return groups_.size(); }
  int code(std::size_t i) const override { return groups_[i]->code; }
  double real(std::size_t i) const override { return dxf::real(groups_[i]); }
  OdInt64 integer(std::size_t i) const override { return dxf::integer(groups_[i]); }
  OdString text(std::size_t i) const override { return ctx_.text(groups_[i]->text); }
  OdDbObjectId objectId(std::size_t i) const override { return ctx_.idForHandle(groups_[i]->text); }
  void appendBytes(std::size_t i, OdBinaryData& out) const override {
    std::vector<std::uint8_t> bytes;
    groups_[i]->appendBytes(bytes);
    for (std::uint8_t b : bytes) out.append(b);
  }
  OdDb::DwgVersion version() const override { return ctx_.version; }

 private:
  ReadContext& ctx_;
  const std::vector<const Group*>& groups_;
};

}  // namespace

bool readCustomField(ReadContext& ctx, OdDbObject* object, const OdDbFieldSpec* field,
                     const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount) {
  if (field->codec) {
    if (field->codec->keepsGroups()) return false;
    field->codec->readDxf(object, SpotGroups(ctx, groups));
    return true;
  }
  if (named(field, "blockName") || named(field, "blockFlags") || named(field, "origin") ||
      named(field, "pathName") || named(field, "description")) {
    // What BLOCK says of the block goes to its block record (the reader sets it there).
    if (dynamic_cast<OdDbBlockBegin*>(object)) return true;
  }
  if (auto* mtext = dynamic_cast<OdDbMText*>(object)) {
    if (named(field, "contents")) {
      // The text comes in pieces of group 3, then the last one in group 1.
      std::string raw;
      for (const Group* g : groups)
        if (g->code == 3) raw.append(g->text);
      for (const Group* g : groups)
        if (g->code == 1) raw.append(g->text);
      mtext->setContents(ctx.text(raw));
      return true;
    }
    if (named(field, "rotation")) {
      if (!hasCode(body, bodyCount, 11) && !groups.empty()) mtext->setRotation(real(groups.back()));
      return true;
    }
  }
  if (auto* hatch = dynamic_cast<OdDbHatch*>(object)) {
    if (named(field, "loops")) {
      readHatchLoops(ctx, hatch, bodyFrom(body, bodyCount, 91, 71));
      return true;
    }
    if (named(field, "pattern")) {
      OdString name;
      int type = 1;
      for (const Group* g : groups) {
        if (g->code == 2) name = ctx.text(g->text);
        else if (g->code == 70) hatch->setSolidFill(integer(g) != 0);
        else if (g->code == 76) type = static_cast<int>(integer(g));
      }
      hatch->setPattern(type, name);
      return true;
    }
    if (named(field, "patternLines")) {
      std::vector<const Group*> gs = bodyFrom(body, bodyCount, 78);
      Cursor c(gs.data(), gs.size());
      std::size_t lines = bounded(c.integer(78), c, gs.size());
      hatch->clearPatternDefinitions();
      for (std::size_t l = 0; l < lines && c.at(53); ++l) {
        OdDbHatchPatternLine line;
        line.angle = c.real(53) * kDegToRad;
        line.basePoint.x = c.real(43);
        line.basePoint.y = c.real(44);
        line.offset.x = c.real(45);
        line.offset.y = c.real(46);
        std::size_t dashes = bounded(c.integer(79), c, gs.size());
        for (std::size_t k = 0; k < dashes && c.at(49); ++k) line.dashes.append(c.real(49));
        hatch->appendPatternDefinition(line);
      }
      return true;
    }
    if (named(field, "gradient")) {
      // 450 gradient or not, 452 one colour, 453 colour count, 460 angle, 461 shift, 462 tint;
      // per colour 463 its position, 63 the index and 421 a true colour; 470 the name.
      OdArray<OdCmColor> colors;
      bool open = false;
      for (const Group* g : groups) {
        switch (g->code) {
          case 450:
            hatch->setHatchObjectType(integer(g) ? OdDbHatch::kGradientObject
                                                 : OdDbHatch::kHatchObject);
            break;
          case 452:
            hatch->setGradientOneColorMode(integer(g) != 0);
            break;
          case 460:
            hatch->setGradientAngle(real(g));
            break;
          case 461:
            hatch->setGradientShift(real(g));
            break;
          case 462:
            hatch->setShadeTintValue(real(g));
            break;
          case 463:
            colors.append(OdCmColor());
            open = true;
            break;
          case 63:
            if (open) colors[colors.size() - 1].setColorIndex(static_cast<OdInt16>(integer(g)));
            break;
          case 421:
            if (open) {
              const auto rgb = static_cast<std::uint32_t>(integer(g));
              colors[colors.size() - 1].setRGB(static_cast<OdUInt8>(rgb >> 16),
                                               static_cast<OdUInt8>(rgb >> 8),
                                               static_cast<OdUInt8>(rgb));
            }
            break;
          case 470:
            hatch->setGradientName(ctx.text(g->text));
            break;
          default:
            break;
        }
      }
      hatch->setGradientColors(colors);
      return true;
    }
    if (named(field, "seedPoints")) {
      std::vector<const Group*> gs = bodyFrom(body, bodyCount, 98);
      Cursor c(gs.data(), gs.size());
      std::size_t seeds = bounded(c.integer(98), c, gs.size());
      for (std::size_t k = 0; k < seeds && c.at(10); ++k) hatch->appendSeedPoint(c.point(10));
      return true;
    }
  }
  if (auto* modeler = dynamic_cast<OdDbModelerData*>(object)) {
    if (named(field, "modelerFormatVersion")) {
      if (!groups.empty()) modeler->setModelerFormatVersion(static_cast<OdInt16>(integer(groups.front())));
      return true;
    }
    if (named(field, "satData")) {
      // Surfaces keep 310 chunks of their own in a later subclass: binary data is the body
      // only when the record has no SAT lines.
      bool hasLines = std::any_of(groups.begin(), groups.end(), [](const Group* g) { return g->code == 1; });
      OdBinaryData sab = hasLines ? OdBinaryData() : chunks(groups, 310);
      static constexpr char kSab[] = "ACIS BinaryFile", kSab4[] = "ASM BinaryFile";
      auto startsWith = [&](const char* sig, std::size_t n) {
        return sab.size() >= n && std::memcmp(sab.data(), sig, n) == 0;
      };
      if (!startsWith(kSab, sizeof kSab - 1) && !startsWith(kSab4, sizeof kSab4 - 1)) sab = OdBinaryData();
      if (!sab.isEmpty()) {
        modeler->setSatData(std::string(reinterpret_cast<const char*>(sab.data()), sab.size()), true);
      } else {
        modeler->setSatData(decodeSat(groups));
      }
      return true;
    }
  }
  return false;
}

}  // namespace dxf
