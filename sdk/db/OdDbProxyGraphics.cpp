/*
 * Turns a binary stream of drawing commands into simple entities. The entry function walks the
 * stream and gives each command's bytes, bounded by the size it states, to one decoder. The
 * decoder either changes the drawing state (colour, layer, linetype, lineweight, transform) or
 * emits entities that take the state as it stands, so the order of commands matters. Read failures
 * are sticky: later numbers come back as zero, and the geometry cases check ok() before they draw.
 * How much a command reads does not affect the walk, which moves on by the stated size.
 */
#include "sdk/db/OdDbProxyGraphics.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbPlanarEntities.h"
#include "sdk/db/OdDbSymbolTable.h"
#include "sdk/db/OdDbTextEntities.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::size_t kMaxTransformDepth = 64;
constexpr std::uint32_t kMaxPoints = 1u << 22;  // per command; the command's size bounds it too

// Little-endian values of one command's data, every read checked against its end.
class CommandData {
 public:
  // Keeps only the pointer, so the bytes must outlive this object.
  CommandData(const OdUInt8* data, std::size_t size) : m_data(data), m_size(size) {}
  bool ok() const { return m_ok; }
  std::size_t left() const { return m_ok ? m_size - m_pos : 0; }
  std::uint32_t rl() {
    std::uint32_t v = 0;
    // take() has already moved m_pos, so the value lies in the 4 bytes just behind it; memcpy
    // copes with any alignment.
    if (take(4)) std::memcpy(&v, m_data + m_pos - 4, 4);
    return v;
  }
  std::int32_t rls() { return static_cast<std::int32_t>(rl()); }
  double rd() {
    double v = 0;
    if (take(8)) std::memcpy(&v, m_data + m_pos - 8, 8);
    // An infinity or NaN counts as a failed read, which keeps such values out of the geometry.
    return std::isfinite(v) ? v : (m_ok = false, 0.0);
  }
  OdGePoint3d point() {
    // Initialisers in one declaration run left to right, so x, y and z are read in stream order.
    const double x = rd(), y = rd(), z = rd();
    return {x, y, z};
  }
  OdGeVector3d vector() { return point().asVector(); }
  // Bytes up to a zero, then filler up to a multiple of 4 from the data's start.
  OdString string(OdCodePageId codePage) {
    std::size_t end = m_pos;
    while (end < m_size && m_data[end] != 0) ++end;
    // A string with no ending zero inside this command's data fails the read instead of running on
    // into the next command.
    if (end >= m_size) return fail();
    OdString s(reinterpret_cast<const char*>(m_data + m_pos), end - m_pos, codePage);
    skipTo(end + 1);
    return s;
  }
  OdString unicodeString() {
    std::u16string text;
    std::size_t at = m_pos;
    for (;; at += 2) {
      if (at + 2 > m_size) return fail();
      // Built from single bytes, low byte first, so neither alignment nor the host's byte order
      // matters.
      const char16_t unit = static_cast<char16_t>(m_data[at] | (m_data[at + 1] << 8));
      if (unit == 0) break;
      text.push_back(unit);
    }
    skipTo(at + 2);
    return OdString(text);
  }
  bool count(std::uint32_t n, std::size_t bytesEach) {
    // The limit is tested first, which keeps the product small: 2^22 entries of 24 bytes are about
    // 100 million. Callers ask before they fill a vector, so a huge count fails without using
    // memory.
    if (n > kMaxPoints || n * bytesEach > left()) m_ok = false;
    return m_ok;
  }

 private:
  bool take(std::size_t n) {
    // m_pos never passes m_size, so this subtraction cannot wrap, whereas m_pos + n could for a
    // large n.
    if (!m_ok || n > m_size - m_pos) {
      m_ok = false;
      return false;
    }
    m_pos += n;
    return true;
  }
  void skipTo(std::size_t end) {
    // Rounds up to a multiple of 4: a string's zero at offset 5 gives end 6 and position 8. The
    // min covers a last string whose filler would pass the end of the data.
    m_pos = std::min(m_size, (end + 3) & ~static_cast<std::size_t>(3));
  }
  OdString fail() {
    m_ok = false;
    return OdString();
  }
  const OdUInt8* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
  bool m_ok = true;
};

// Records of a symbol table in table order, as the stream's layer and linetype
// commands number them.
std::vector<OdDbObjectId> tableRecords(const OdDbObjectId& tableId) {
  std::vector<OdDbObjectId> ids;
  OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(tableId.openObject().get());
  // An empty list makes the later index checks turn down every number looked up in it.
  if (table.isNull()) return ids;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, false); !it->done(); it->step())
    ids.push_back(it->getRecordId());
  return ids;
}

// Holds the state of one stream, which carries over from command to command, so each stream needs
// a new one. The owner and the output array are not copied and must outlive it.
class Decoder {
 public:
  Decoder(const OdDbEntity* owner, OdRxObjectPtrArray& out) : m_owner(owner), m_out(out) {
    // This line is never emitted. It only carries properties, first the owner's, then as the state
    // commands change them.
    m_props = OdDbLine::createObject();
    m_props->setPropertiesFrom(owner);
    OdDbDatabase* db = owner->database();
    // Without a database the code page stays CP_ANSI and both lists stay empty, so layer commands
    // change nothing.
    if (db) {
      m_codePage = db->getDWGCODEPAGE();
      m_layers = tableRecords(db->getLayerTableId());
      m_linetypes = tableRecords(db->getLinetypeTableId());
    }
  }

  void command(std::uint32_t type, CommandData& d) {
    switch (type) {
      case 2: {  // circle
        const OdGePoint3d c = d.point();
        const double r = d.rd();
        const OdGeVector3d n = d.vector();
        if (d.ok()) circle(c, r, n);
        break;
      }
      case 3: {  // circle through three points
        const OdGePoint3d a = d.point(), b = d.point(), c = d.point();
        OdGePoint3d centre;
        OdGeVector3d n;
        if (d.ok() && through(a, b, c, centre, n)) circle(centre, centre.distanceTo(a), n);
        break;
      }
      case 4: {  // circular arc: centre, radius, normal, start vector, sweep
        const OdGePoint3d c = d.point();
        const double r = d.rd();
        const OdGeVector3d n = d.vector();
        OdGeVector3d start = d.vector();
        const double sweep = d.rd();
        if (!d.ok()) break;
        // A zero start vector gives no direction, so the arc starts on the plane's own x axis.
        if (start.isZeroLength()) start = OdGeMatrix3d::planeToWorld(n) * OdGeVector3d::kXAxis;
        start = start.normal() * r;
        arc(c, n, c + start, sweep);
        break;
      }
      case 5: {  // arc through three points
        const OdGePoint3d a = d.point(), b = d.point(), c = d.point();
        OdGePoint3d centre;
        OdGeVector3d n;
        if (!d.ok() || !through(a, b, c, centre, n)) break;
        const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(n);
        // through() picks the normal about which a, b, c run counter-clockwise, so a positive
        // sweep from a to c passes b. Angles of 135 and -135 degrees differ by -270, which becomes
        // a sweep of 90.
        const double a0 = angleIn(toPlane, a - centre), a1 = angleIn(toPlane, c - centre);
        double sweep = std::fmod(a1 - a0, kTwoPi);
        if (sweep <= 0) sweep += kTwoPi;
        arc(centre, n, a, sweep);
        break;
      }
      case 6:    // polyline
      case 32:   // polyline with normal
      case 7: {  // polygon
        const std::uint32_t n = d.rl();
        // A point is three doubles, hence 24 bytes each.
        if (!d.count(n, 24)) break;
        std::vector<OdGePoint3d> points;
        for (std::uint32_t i = 0; i < n; ++i) points.push_back(d.point());
        if (d.ok()) chain(points, type == 7);
        break;
      }
      case 8: mesh(d); break;
      case 9: shell(d); break;
      case 10:
      case 36: text(d, type == 36, false); break;
      case 11:
      case 38: text(d, type == 38, true); break;
      case 14: {
        const std::uint32_t index = d.rl();
        if (d.ok() && index <= 256) m_props->setColorIndex(static_cast<OdInt16>(index));
        break;
      }
      case 22: color(d.rl()); break;
      case 16: {
        const std::uint32_t index = d.rl();
        if (d.ok() && index < m_layers.size()) m_props->setLayer(m_layers[index]);
        break;
      }
      case 18: linetype(d.rl()); break;
      case 23: {
        const std::int32_t weight = d.rls();
        if (d.ok() && weight >= -3 && weight <= 211) m_props->setLineWeight(weight);
        break;
      }
      case 24: {
        const double scale = d.rd();
        if (d.ok() && scale > 0) m_props->setLinetypeScale(scale);
        break;
      }
      case 29:
      case 30: {  // push model transform, 16 values row by row
        OdGeMatrix3d m;
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) m(r, c) = d.rd();
        if (d.ok() && m_stack.size() < kMaxTransformDepth) {
          m_stack.push_back(m_current);
          // The new matrix goes on the right, so it acts on points first and the enclosing
          // transforms act after it. The old product is saved whole, so a pop needs no inverse.
          m_current = m_current * m;
        }
        break;
      }
      case 31:
        // A pop with nothing pushed leaves the transform as it is.
        if (!m_stack.empty()) {
          m_current = m_stack.back();
          m_stack.pop_back();
        }
        break;
      case 44: {  // elliptic arc: centre, normal, radii, angles, rotation of the major axis
        const OdGePoint3d c = d.point();
        const OdGeVector3d n = d.vector();
        const double major = d.rd(), minor = d.rd(), start = d.rd(), end = d.rd(), rotation = d.rd();
        if (d.ok() && major > 0 && minor > 0 && !n.isZeroLength()) ellipse(c, n, major, minor, start, end, rotation);
        break;
      }
      default: break;  // markers, fill, traits and what has no picture
    }
  }

 private:
  template <class T>
  void emit(const OdSmartPtr<T>& e) {
    // The state is copied at this moment, so a later colour or layer command affects only later
    // pieces.
    e->setPropertiesFrom(m_props.get());
    m_out.append(OdRxObjectPtr(e.get()));
  }
  OdGePoint3d placed(const OdGePoint3d& p) const { return OdGePoint3d(p).transformBy(m_current); }
  OdGeVector3d placedNormal(const OdGeVector3d& v) const {
    OdGeVector3d n = OdGeVector3d(v).transformBy(m_current);
    // A transform can flatten the normal to nothing; the z axis then stands in, since a zero
    // vector has no direction.
    return n.isZeroLength() ? OdGeVector3d::kZAxis : n.normal();
  }
  static double angleIn(const OdGeMatrix3d& toPlane, const OdGeVector3d& v) {
    const OdGeVector3d w = OdGeVector3d(v).transformBy(toPlane);
    return std::atan2(w.y, w.x);
  }
  // Centre and normal of the circle through three points; false when they are in line.
  static bool through(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGePoint3d& centre,
                      OdGeVector3d& normal) {
    // Works from a with the two chords u and v. For (1,0,0), (0,1,0), (-1,0,0), w is (0,0,2) and
    // toCentre is (-1,0,0), so the centre is the origin and the normal is +z.
    const OdGeVector3d u = b - a, v = c - a;
    const OdGeVector3d w = u.crossProduct(v);
    const double w2 = w.dotProduct(w);
    // w2 equals |u|²|v|² times the squared sine of the angle at a, so the test is relative and
    // works at any drawing scale. The negated form also turns down NaN.
    if (!(w2 > 1e-24 * u.dotProduct(u) * v.dotProduct(v)) || w2 == 0) return false;
    const OdGeVector3d toCentre =
        (w.crossProduct(u) * v.dotProduct(v) + v.crossProduct(w) * u.dotProduct(u)) / (2.0 * w2);
    centre = a + toCentre;
    normal = w.normal();
    return true;
  }

  void circle(const OdGePoint3d& c, double r, const OdGeVector3d& n) {
    if (!(r > 0)) return;
    const OdGeVector3d normal = placedNormal(n);
    const OdGeVector3d side = OdGeMatrix3d::planeToWorld(n.isZeroLength() ? OdGeVector3d::kZAxis : n.normal()) *
                              OdGeVector3d::kXAxis * r;
    OdDbCirclePtr e = OdDbCircle::createObject();
    e->setCenter(placed(c));
    // The radius is measured on a transformed radius vector, so a scale of 2 turns radius 3 into
    // 6.
    e->setRadius(OdGeVector3d(side).transformBy(m_current).length());
    e->setNormal(normal);
    emit(e);
  }
  // Counter-clockwise about n from the start point by sweep (negative: clockwise).
  void arc(const OdGePoint3d& c, const OdGeVector3d& n, const OdGePoint3d& startPoint, double sweep) {
    if (!std::isfinite(sweep) || sweep == 0) return;
    const OdGePoint3d centre = placed(c), start = placed(startPoint);
    const OdGeVector3d normal = placedNormal(n);
    // Radius and start angle both come from transformed points, so scaling and rotation are
    // already in them.
    const double r = centre.distanceTo(start);
    if (!(r > 0)) return;
    // A full turn would start and end at the same angle, so it becomes a circle.
    if (std::fabs(sweep) >= kTwoPi - 1e-12) {
      OdDbCirclePtr e = OdDbCircle::createObject();
      e->setCenter(centre);
      e->setRadius(r);
      e->setNormal(normal);
      emit(e);
      return;
    }
    const double a = angleIn(OdGeMatrix3d::worldToPlane(normal), start - centre);
    OdDbArcPtr e = OdDbArc::createObject();
    e->setCenter(centre);
    e->setRadius(r);
    e->setNormal(normal);
    // A stored arc runs counter-clockwise from start to end, so a clockwise sweep swaps the ends:
    // from 90 degrees by -90 gives start 0, end 90.
    e->setStartAngle(sweep > 0 ? a : a + sweep);
    e->setEndAngle(sweep > 0 ? a + sweep : a);
    emit(e);
  }
  void ellipse(const OdGePoint3d& c, const OdGeVector3d& n, double major, double minor, double start, double end,
               double rotation) {
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(n.normal());
    // The major axis is built in the ellipse's plane first: rotation of a quarter turn with major
    // 5 gives a vector of length 5 along the plane's y axis.
    const OdGeVector3d axis = toWorld * OdGeVector3d(std::cos(rotation), std::sin(rotation), 0) * major;
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->setCenter(placed(c));
    e->setNormal(placedNormal(n));
    e->setMajorAxis(OdGeVector3d(axis).transformBy(m_current));
    e->setRadiusRatio(std::min(1.0, minor / major));
    e->setStartParam(start);
    e->setEndParam(end);
    emit(e);
  }
  // A polyline or polygon as lines; a single point draws nothing (definition points).
  void chain(const std::vector<OdGePoint3d>& points, bool closed) {
    const std::size_t n = points.size();
    // Three points give two lines when open and three when closed, the last joining point 2 to
    // point 0. Two closed points give one line, not the same line twice.
    for (std::size_t i = 0; i + 1 < n + (closed && n > 2 ? 1 : 0); ++i) line(points[i], points[(i + 1) % n]);
  }
  void line(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr e = OdDbLine::createObject();
    e->setStartPoint(placed(a));
    e->setEndPoint(placed(b));
    emit(e);
  }
  // A face of three or four corners as a 3-D face, a larger one as its outline.
  void face(const std::vector<OdGePoint3d>& corners) {
    if (corners.size() < 3 || corners.size() > 4) {
      chain(corners, true);
      return;
    }
    OdDbFacePtr e = OdDbFace::createObject();
    // A triangle repeats its third corner as the fourth, since the entity has four vertices to
    // set.
    for (OdUInt16 k = 0; k < 4; ++k) e->setVertexAt(k, placed(corners[std::min<std::size_t>(k, corners.size() - 1)]));
    emit(e);
  }
  void mesh(CommandData& d) {
    const std::uint32_t rows = d.rl(), columns = d.rl();
    // The division keeps rows * columns from wrapping: 65536 by 65536 would come out as 0 in 32
    // bits and pass the count check.
    if (rows == 0 || columns == 0 || rows > kMaxPoints / columns || !d.count(rows * columns, 24)) return;
    std::vector<OdGePoint3d> grid;
    for (std::uint32_t i = 0; i < rows * columns; ++i) grid.push_back(d.point());
    if (!d.ok()) return;
    // Corners go round each cell, not row by row, so the outline does not cross itself. A grid of
    // 3 by 4 points gives 6 faces; a single row gives none.
    for (std::uint32_t r = 0; r + 1 < rows; ++r)
      for (std::uint32_t c = 0; c + 1 < columns; ++c)
        face({grid[r * columns + c], grid[r * columns + c + 1], grid[(r + 1) * columns + c + 1],
              grid[(r + 1) * columns + c]});
  }
  // Vertices, then a face list of counts and indices (a negative count: a hole of the
  // face before it, drawn as its outline). Traits that follow are not needed.
  void shell(CommandData& d) {
    const std::uint32_t n = d.rl();
    if (!d.count(n, 24)) return;
    std::vector<OdGePoint3d> vertices;
    for (std::uint32_t i = 0; i < n; ++i) vertices.push_back(d.point());
    // The length counts the counts as well as the indices: six four-cornered faces make 6 * (1 +
    // 4) = 30.
    const std::uint32_t listLength = d.rl();
    if (!d.ok() || !d.count(listLength, 4)) return;
    for (std::uint32_t used = 0; used < listLength && d.ok();) {
      const std::int32_t k = d.rls();
      // Widened to 64 bits first, because the lowest 32-bit integer has no positive counterpart in
      // 32 bits.
      const std::uint32_t size = static_cast<std::uint32_t>(k < 0 ? -static_cast<std::int64_t>(k) : k);
      ++used;
      // A face that claims more indices than the list has left ends the shell; faces already
      // emitted stay.
      if (size > listLength - used) return;
      std::vector<OdGePoint3d> corners;
      for (std::uint32_t j = 0; j < size; ++j) {
        // Read even when the index turns out to be invalid, so the next count is taken from the
        // right place.
        const std::uint32_t index = d.rl();
        if (index < vertices.size()) corners.push_back(vertices[index]);
      }
      used += size;
      if (corners.size() != size) continue;  // names a vertex that is not there
      if (k < 0)
        chain(corners, true);
      else
        face(corners);
    }
  }
  void text(CommandData& d, bool unicode, bool full) {
    const OdGePoint3d position = d.point();
    const OdGeVector3d normal = d.vector(), direction = d.vector();
    double height = 0, width = 1, oblique = 0;
    OdString s;
    // The two forms order their fields differently: sizes then string, or string, two integers,
    // then sizes. Each read moves the position, so the unused integers must be read too.
    if (!full) {
      height = d.rd();
      width = d.rd();
      oblique = d.rd();
      s = unicode ? d.unicodeString() : d.string(m_codePage);
    } else {
      s = unicode ? d.unicodeString() : d.string(m_codePage);
      d.rls();  // length in characters
      d.rls();  // raw: no control codes
      height = d.rd();
      width = d.rd();
      oblique = d.rd();
    }
    if (!d.ok() || !(height > 0) || s.isEmpty()) return;
    const OdGeVector3d n = placedNormal(normal);
    OdGeVector3d along = direction.isZeroLength() ? OdGeMatrix3d::planeToWorld(normal) * OdGeVector3d::kXAxis
                                                  : direction.normal();
    // The direction has length 1 before the transform, so its length afterwards is the scale along
    // the baseline. Height 2.5 under a scale of 2 becomes 5.
    along = OdGeVector3d(along).transformBy(m_current);
    OdDbTextPtr e = OdDbText::createObject();
    e->setPosition(placed(position));
    e->setNormal(n);
    e->setHeight(height * along.length());
    // Rotation is measured in the plane of the transformed normal, which is the plane the text
    // entity lies in.
    e->setRotation(angleIn(OdGeMatrix3d::worldToPlane(n), along));
    e->setWidthFactor(width > 0 ? width : 1.0);
    e->setOblique(oblique);
    e->setTextString(s);
    emit(e);
  }
  // Colour in the DWG form: method in the top byte.
  void color(std::uint32_t value) {
    OdCmColor c;
    // 0xC2FF8000 gives red 255, green 128, blue 0, and 0xC3000005 gives index 5. An unknown method
    // leaves the colour alone; so does a failed read, which arrives as 0.
    switch (value >> 24) {
      case 0xC0: c.setColorMethod(OdCmEntityColor::kByLayer); break;
      case 0xC1: c.setColorMethod(OdCmEntityColor::kByBlock); break;
      case 0xC2: c.setRGB(static_cast<OdUInt8>(value >> 16), static_cast<OdUInt8>(value >> 8), static_cast<OdUInt8>(value)); break;
      case 0xC3: c.setColorIndex(static_cast<OdInt16>(value & 0xFF)); break;
      default: return;
    }
    m_props->setColor(c);
  }
  void linetype(std::uint32_t index) {
    // These two numbers are reserved for by-layer and by-block, so they are tested before the list
    // is indexed.
    if (index == 0x7FFF || index == 0x7FFE) {
      OdDbDatabase* db = m_owner->database();
      if (db) m_props->setLinetype(index == 0x7FFF ? db->getLinetypeByLayerId() : db->getLinetypeByBlockId());
      return;
    }
    if (index < m_linetypes.size()) m_props->setLinetype(m_linetypes[index]);
  }

  const OdDbEntity* m_owner;
  OdRxObjectPtrArray& m_out;
  OdDbLinePtr m_props;  // the current drawing state, as an entity's properties
  OdCodePageId m_codePage = CP_ANSI;
  std::vector<OdDbObjectId> m_layers, m_linetypes;
  OdGeMatrix3d m_current;
  std::vector<OdGeMatrix3d> m_stack;
};

}  // namespace

OdResult oddbExplodeProxyGraphics(const OdDbEntity* owner, const OdBinaryData& stream, OdRxObjectPtrArray& pieces) {
  if (!owner || stream.size() < 8) return eInvalidInput;
  const OdUInt8* bytes = stream.asArrayPtr();
  std::uint32_t total = 0, commands = 0;
  std::memcpy(&total, bytes, 4);
  std::memcpy(&commands, bytes + 4, 4);
  // The stated total may exceed the bytes present, so the smaller of the two bounds the walk.
  const std::size_t end = std::min<std::size_t>(total, stream.size());
  Decoder decoder(owner, pieces);
  std::size_t at = 8;
  for (std::uint32_t i = 0; i < commands && at + 8 <= end; ++i) {
    std::uint32_t size = 0, type = 0;
    std::memcpy(&size, bytes + at, 4);
    std::memcpy(&type, bytes + at + 4, 4);
    // The size includes the command's own 8-byte header. A smaller one would make size - 8 wrap,
    // and a size of 0 would never move on.
    if (size < 8 || size > end - at) break;
    CommandData data(bytes + at + 8, size - 8);
    decoder.command(type, data);
    // Moves by the stated size: a circle holds 7 doubles, so it takes 8 + 56 = 64 bytes, and one
    // at 8 is followed by a command at 72.
    at += size;
  }
  return eOk;
}
