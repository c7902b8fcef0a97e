// Codecs of the spots of multilines, raster images, OLE frames, underlays and viewports.
#include <algorithm>

#include "sdk/db/OdDbOtherEntities.h"
#include "sdk/db/OdDbViewport.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

const OdDbMline& mline(const OdDbObject* o) { return *static_cast<const OdDbMline*>(o); }

class MlineVertexCount final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {
  }  // the vertices count themselves
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    out.wrInt16(72, static_cast<OdInt16>(mline(o).numVertices()));
  }
};

// Per vertex: 11 the point, 12 the segment direction, 13 the miter; then per element the
// counts 74 and 75, each followed by its 41 or 42 parameters. The parameters are kept in
// file order with their counts; DWG records hold them in the same form.
class MlineVertices final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* m = static_cast<OdDbMline*>(o);
    const std::size_t n = gs.size();
    auto triple = [&](std::size_t& i) {
      const int code = gs.code(i);
      OdGePoint3d p(gs.real(i), 0.0, 0.0);
      if (i + 1 < n && gs.code(i + 1) == code + 10) p.y = gs.real(++i);
      if (i + 1 < n && gs.code(i + 1) == code + 20) p.z = gs.real(++i);
      return p;
    };
    for (std::size_t i = 0; i < n; ++i) {
      switch (gs.code(i)) {
        case 11:
          m->appendVertex(triple(i));
          break;
        case 12: {
          const OdGePoint3d d = triple(i);
          OdGePoint3d miter;
          if (i + 1 < n && gs.code(i + 1) == 13) miter = triple(++i);
          m->appendSegmentData(OdGeVector3d(d.x, d.y, d.z),
                               OdGeVector3d(miter.x, miter.y, miter.z));
          break;
        }
        case 74:
        case 75:
          m->elementParameters().append(static_cast<double>(gs.integer(i)));
          break;
        case 41:
        case 42:
          m->elementParameters().append(gs.real(i));
          break;
        default:
          break;
      }
    }
  }
  // A count never says more than the parameters that follow hold, so that what reads the
  // groups back finds each count's values where it says.
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdDbMline& m = mline(o);
    const OdGeDoubleArray& params = m.elementParameters();
    unsigned k = 0;
    auto run = [&](int countCode, int valueCode) {
      const double n = k < params.size() ? params[k++] : 0.0;
      const unsigned count =
          n > 0.0 ? static_cast<unsigned>(std::min<double>(n, params.size() - k)) : 0;
      out.wrInt16(countCode, static_cast<OdInt16>(count));
      for (unsigned i = 0; i < count; ++i) out.wrDouble(valueCode, params[k++]);
    };
    for (int i = 0; i < m.numVertices(); ++i) {
      out.wrPoint3d(11, m.vertexAt(i));
      out.wrVector3d(12, m.axisAt(i));
      out.wrVector3d(13, m.miterAt(i));
      for (int e = 0; e < m.numElements(); ++e) {
        run(74, 41);
        run(75, 42);
      }
    }
  }
  void compare(const OdDbObject& a, const OdDbObject& b, OdDbSpotComparer& cmp) const override {
    auto vertices = [](const OdDbMline& m) {
      OdGePoint3dArray points;
      for (int i = 0; i < m.numVertices(); ++i) points.append(m.vertexAt(i));
      return points;
    };
    cmp.points("vertices", vertices(mline(&a)), vertices(mline(&b)));
    cmp.reals("elementParameters", mline(&a).elementParameters(), mline(&b).elementParameters());
  }
};

// 91 the vertex count, then the vertices in 14/24. A DWG record keeps a rectangle as its
// two corners without a count, and a polygon without the closing vertex that the drawing
// (and DXF) repeat.
class ImageClipBoundary final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* image = static_cast<OdDbRasterImage*>(o);
    image->clearClipBoundary();
    const std::size_t n = gs.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (gs.code(i) != 14) continue;
      OdGePoint2d p(gs.real(i), 0.0);
      if (i + 1 < n && gs.code(i + 1) == 24) p.y = gs.real(++i);
      image->appendClipVertex(p);
    }
  }
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    readDxf(o, gs);
    auto* image = static_cast<OdDbRasterImage*>(o);
    const OdGePoint2dArray& pts = image->clipBoundary();
    const std::size_t n = pts.size();
    if (image->clipBoundaryType() == 2 && n > 2 && !(pts[0] == pts[static_cast<unsigned>(n - 1)]))
      image->appendClipVertex(OdGePoint2d(pts[0]));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const auto& image = *static_cast<const OdDbRasterImage*>(o);
    out.wrInt32(91, static_cast<OdInt32>(image.clipBoundary().size()));
    for (const OdGePoint2d& p : image.clipBoundary()) out.wrPoint2d(14, p);
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const auto& image = *static_cast<const OdDbRasterImage*>(o);
    const OdGePoint2dArray& pts = image.clipBoundary();
    std::size_t n = pts.size();
    if (image.clipBoundaryType() == 2 && n > 3 && pts[0] == pts[n - 1]) --n;
    if (image.clipBoundaryType() != 1) out.wrInt32(91, static_cast<OdInt32>(n));
    for (std::size_t i = 0; i < n; ++i) out.wrPoint2d(14, pts[static_cast<unsigned>(i)]);
  }
};

// 90 the length, the 310 chunks, and in DXF the end marker 1 "OLE".
class OleData final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    OdBinaryData data;
    for (std::size_t i = 0, n = gs.size(); i < n; ++i)
      if (gs.code(i) == 310) gs.appendBytes(i, data);
    static_cast<OdDbOle2Frame*>(o)->setData(data);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdBinaryData& data = static_cast<const OdDbOle2Frame*>(o)->data();
    out.wrInt32(90, static_cast<OdInt32>(data.size()));
    if (!data.isEmpty()) out.wrBinaryChunk(310, data);
    out.wrString(1, OdString("OLE"));
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const OdBinaryData& data = static_cast<const OdDbOle2Frame*>(o)->data();
    out.wrInt32(90, static_cast<OdInt32>(data.size()));
    out.wrBinaryChunk(310, data);
  }
};

// 11/21 the clip vertices, with 281 contrast and 282 fade among them. A DXF reader keeps
// these groups as the file gave them and its writer gives them back; a DWG record holds
// the vertices, which the drawing keeps.
class UnderlayClipBoundary final : public OdDbFieldCodec {
 public:
  bool keepsGroups() const override { return true; }
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* underlay = static_cast<OdDbUnderlayReference*>(o);
    const std::size_t n = gs.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (gs.code(i) != 11) continue;
      OdGePoint2d p(gs.real(i), 0.0);
      if (i + 1 < n && gs.code(i + 1) == 21) p.y = gs.real(++i);
      underlay->appendClipVertex(p);
    }
  }
  void writeDxf(const OdDbObject*, OdDbDxfFiler&) const override {}
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdGePoint2d& p : static_cast<const OdDbUnderlayReference*>(o)->clipBoundary())
      out.wrPoint2d(11, p);
  }
};

// R12 files keep a viewport's view in its ACAD "MVIEW" extended data (1001 the application,
// 1000 "MVIEW", 1002 braces, 1070, 1010, 1040 the values, 1003 frozen layers' names), which
// readers take with the extended data; R12 readers have the view from there only.
class ViewportR12ViewData final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    const auto* viewport = static_cast<const OdDbViewport*>(o);
    for (OdResBufPtr rb = oddbMViewExtendedData(viewport); !rb.isNull(); rb = rb->next()) {
      const int type = rb->restype();
      if (type == 1003)
        out.wrString(type, out.recordName(rb->getString()));
      else if (type == 1010)
        out.wrPoint3d(type, rb->getPoint3d());
      else if (type == 1040)
        out.wrDouble(type, rb->getDouble());
      else if (type == 1070)
        out.wrInt16(type, rb->getInt16());
      else
        out.wrString(type, rb->getString());
    }
  }
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

}  // namespace

const OdDbFieldCodec* underlayClipBoundary() { return theCodec<UnderlayClipBoundary>(); }
const OdDbFieldCodec* viewportR12ViewData() { return theCodec<ViewportR12ViewData>(); }
const OdDbFieldCodec* mlineVertexCount() { return theCodec<MlineVertexCount>(); }
const OdDbFieldCodec* mlineVertices() { return theCodec<MlineVertices>(); }
const OdDbFieldCodec* imageClipBoundary() { return theCodec<ImageClipBoundary>(); }
const OdDbFieldCodec* oleData() { return theCodec<OleData>(); }

}  // namespace qvcodec
