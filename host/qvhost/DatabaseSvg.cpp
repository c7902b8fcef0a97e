#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>

#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Levels.h"
#include "host/NoteText.h"
#include "host/Session.h"
#include "host/Views.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/qvhost/EntityShapes.h"
#include "host/qvhost/TextSink.h"

namespace qvhost {
namespace {

constexpr double kPageWidth = 1000.0;
constexpr double kMargin = 20.0;

static_assert(MAX_RGB_INDEX == 256, "every colour number has a palette entry");

std::string colour(uint8_t c) {
  uint32_t v = Wd_colors[c];
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  return buf;
}

const char* dashes(uint16_t lineStyle) {
  switch (lineStyle) {
  case 2: return "8 4";
  case 3: return "14 3 3 3";
  case 4: return "14 3 3 3 3 3";
  case 5: return "2 2";
  default: return nullptr;
  }
}

bool visible(const ent& e) {
  return !(e.flags & ENT_FLAG_BLANKED) && level_list.isVisible(e.level);
}

bool usable(const Point3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::fabs(p[0]) < 1e30 &&
         std::fabs(p[1]) < 1e30;
}

// A note as the picture shows it: its lines of text at the note's world position, the
// first base line `baseLine` above it (before rotation).
struct DrawnNote {
  ent e;
  Point3 origin;
  double baseLine;
  std::vector<std::string> lines;
  font_attr font;
};

std::string xml_escape(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default:
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

// The note's text and box; false for a note without text or with a box the host cannot
// measure.
// marks: the symbol marks of a note's text item; null for a dimension's text, whose
// symbols are told by their bytes.
// withLines: false when only the box is wanted (the page's extent), which spares the
// conversion of the text.
bool text_layout(const ent& e, const double position[3], short view, const font_attr& font,
                 const std::string& text, const std::vector<uint32_t>* marks, DrawnNote& n,
                 std::vector<Point3>& box, bool withLines) {
  double baseLine = 0, corners[4][3];
  if (get_ext(position, text.c_str(), &font, &baseLine, nullptr, nullptr, nullptr, corners) != 0)
    return false;
  double w[3];
  view_to_world(position, view, w);
  n.e = e;
  n.origin = {w[0], w[1], w[2]};
  n.baseLine = baseLine;
  size_t from = 0;
  while (withLines) {
    size_t at = text.find('\n', from);
    std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    n.lines.push_back(xml_escape(marks ? host_marked_text_to_utf8(line, from, *marks)
                                       : host_note_to_utf8(line.c_str(), font.font)));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  for (auto& c : corners) {
    view_to_world(c, view, w);
    box.push_back({w[0], w[1], w[2]});
  }
  n.font = font;
  return true;
}

bool note_layout(const ent& e, DrawnNote& n, std::vector<Point3>& box, bool withLines) {
  const note_geom& g = e.geom.note;
  const char* data = static_cast<const char*>(mTableFindData(g.textItem));
  if (!data) return false;
  const std::string text(data, strnlen(data, mTableItemSize(g.textItem)));
  return text_layout(e, g.position, g.view, g.fontAttr, text, &mTableSymbolMarks(g.textItem), n,
                     box, withLines);
}

// A dimension's text with its tolerances after it, on the line.
bool dimension_text_layout(const ent& e, DrawnNote& n, std::vector<Point3>& box, bool withLines) {
  const dim_geom& d = e.geom.dim;
  std::string text(d.text, strnlen(d.text, sizeof d.text));
  const std::string tol1(d.tolText1, strnlen(d.tolText1, sizeof d.tolText1));
  const std::string tol2(d.tolText2, strnlen(d.tolText2, sizeof d.tolText2));
  if (!tol1.empty()) text += " " + tol1;
  if (!tol2.empty()) text += " " + tol2;
  if (text.empty()) return false;
  return text_layout(e, d.textPosition, d.view, d.textFont, text, nullptr, n, box, withLines);
}

// Calls fn for each visible entity, in storing order.
template <class Fn>
void for_each_visible(Fn fn) {
  db_list_ent_type* cursor = db_start;
  ent e{};
  char ok = 0;
  for (;;) {
    get_raw_ent(0, &cursor, nullptr, &e, 0, 0x7FFFFFFF, &ok);
    if (!ok) break;
    if (visible(e)) fn(e);
  }
}

// A note's or dimension's text as the picture shows it; false when it shows none.
bool drawn_note(const ent& e, DrawnNote& n, std::vector<Point3>& box, bool withLines = true) {
  if (e.type != ENT_NOTE && e.type != ENT_DIMENSION) return false;
  const bool laidOut = e.type == ENT_NOTE ? note_layout(e, n, box, withLines)
                                          : dimension_text_layout(e, n, box, withLines);
  return laidOut && usable(n.origin);
}

void points_attribute(TextSink& out, const std::vector<Point3>& pts, auto px, auto py) {
  bool first = true;
  for (const Point3& p : pts) {
    if (!usable(p)) continue;
    if (!first) out.put(' ');
    out.fixed(px(p), 2).put(',').fixed(py(p), 2);
    first = false;
  }
}

// An axis-aligned box in world coordinates.
struct Box {
  double minX, minY, maxX, maxY;
  void add(const double w[3]) {
    minX = std::min(minX, w[0]);
    maxX = std::max(maxX, w[0]);
    minY = std::min(minY, w[1]);
    maxY = std::max(maxY, w[1]);
  }
};

// A box that holds every point the picture samples from the curve, or false when there is
// none at hand (the curve is then sampled to find out). An arc lies in the square around
// its circle, a NURBS curve with positive weights in the box of its control points; the
// box is widened a little for the rounding of the samples.
bool outline_box(const ent& e, Box& box) {
  box = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  if (e.type == ENT_ARC) {
    const a_3d& a = e.geom.arc;
    if (!std::isfinite(a.radius)) return false;
    for (int corner = 0; corner < 4; ++corner) {
      const double v[3] = {a.centre[0] + (corner & 1 ? a.radius : -a.radius),
                           a.centre[1] + (corner & 2 ? a.radius : -a.radius), a.centre[2]};
      double w[3];
      view_to_world(v, a.view, w);
      box.add(w);
    }
  } else if (e.type == ENT_NURBS) {
    const nb_type& nb = e.geom.nurbs;
    if (!nb.points || nb.pointCount < 1 || (nb.dimension != 3 && nb.dimension != 4)) return false;
    const bool rational = nb.dimension == 4 && !(nb.nbFlags & NB_NON_RATIONAL);
    for (int i = 0; i < nb.pointCount; ++i) {
      const double* p = nb.points + size_t(i) * nb.dimension;
      double w[3];
      if (nb.dimension == 4) {
        const double weight = rational ? p[0] : 1.0;
        if (!(weight > 0)) return false;
        for (int k = 0; k < 3; ++k) w[k] = p[k + 1] / weight;
      } else {
        for (int k = 0; k < 3; ++k) w[k] = p[k];
      }
      box.add(w);
    }
  } else {
    return false;
  }
  if (!(std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
        std::isfinite(box.maxY)))
    return false;
  const double slack = 1e-9 * (std::fabs(box.minX) + std::fabs(box.maxX) + std::fabs(box.minY) +
                               std::fabs(box.maxY) + (box.maxX - box.minX) + (box.maxY - box.minY));
  box.minX -= slack, box.minY -= slack, box.maxX += slack, box.maxY += slack;
  return true;
}

} // namespace

// Three passes over the database (the page's extent, the outlines, the texts), so that
// the picture of a large database is written as it is made, never held whole.
void write_database_svg(std::ostream& stream) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  auto grow = [&](const Point3& p) {
    if (!usable(p)) return;
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  };
  for_each_visible([&](const ent& e) {
    // A curve inside the extent found so far cannot widen it: it need not be sampled.
    Box outline;
    if (outline_box(e, outline) && outline.minX > minX && outline.maxX < maxX &&
        outline.minY > minY && outline.maxY < maxY)
      return;
    const Shape s = entity_shape(e);
    for (const auto& pl : s.polylines)
      for (const Point3& p : pl) grow(p);
    for (const Point3& p : s.markers) grow(p);
    for (const auto& area : s.filled)
      for (const Point3& p : area) grow(p);
    DrawnNote n;
    std::vector<Point3> box;
    if (drawn_note(e, n, box, false))
      for (const Point3& p : box) grow(p);
  });
  if (!(maxX >= minX)) minX = minY = 0, maxX = maxY = 1;
  double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
  if (w < h * 1e-6) w = h; // a drawing of one vertical line still gets a width
  if (h < w * 1e-6) h = w;
  double scale = (kPageWidth - 2 * kMargin) / w;
  double pageHeight = std::min(h * scale, 4 * kPageWidth) + 2 * kMargin;
  scale = std::min(scale, (pageHeight - 2 * kMargin) / h);
  // World y runs up, page y runs down.
  auto px = [&](const Point3& p) { return kMargin + (p[0] - minX) * scale; };
  auto py = [&](const Point3& p) { return pageHeight - kMargin - (p[1] - minY) * scale; };

  TextSink out(stream);
  char buf[160];
  out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "viewBox=\"0 0 %.0f %.0f\">\n",
                kPageWidth, pageHeight, kPageWidth, pageHeight);
  out.put(buf);
  out.put("<rect width=\"100%\" height=\"100%\" fill=\"").put(colour(gr_back_color)).put("\"/>\n");
  out.put("<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  // Colours and widths repeat from entity to entity: their texts are made once.
  std::string colours[MAX_RGB_INDEX];
  for (int c = 0; c < MAX_RGB_INDEX; ++c) colours[c] = colour(static_cast<uint8_t>(c));
  double lastWidth = std::numeric_limits<double>::quiet_NaN();
  std::string width;
  for_each_visible([&](const ent& e) {
    const Shape shape = entity_shape(e);
    if (shape.polylines.empty() && shape.markers.empty() && shape.filled.empty()) return;
    const std::string& stroke = colours[e.color];
    const double clampedWidth = std::clamp(e.attribs.width, 1.0, 6.0);
    if (!(clampedWidth == lastWidth)) {
      std::snprintf(buf, sizeof buf, "%g", clampedWidth);
      width = buf;
      lastWidth = clampedWidth;
    }
    const char* dash = dashes(e.attribs.lineStyle);
    for (const auto& pl : shape.polylines) {
      out.put("<polyline stroke=\"").put(stroke).put("\" stroke-width=\"").put(width).put('"');
      if (dash) out.put(" stroke-dasharray=\"").put(dash).put('"');
      out.put(" points=\"");
      points_attribute(out, pl, px, py);
      out.put("\"/>\n");
    }
    for (const auto& area : shape.filled) {
      out.put("<polygon fill=\"").put(stroke).put("\" stroke=\"").put(stroke);
      out.put("\" stroke-width=\"").put(width).put("\" points=\"");
      points_attribute(out, area, px, py);
      out.put("\"/>\n");
    }
    for (const Point3& p : shape.markers) {
      if (!usable(p)) continue;
      out.put("<circle cx=\"").fixed(px(p), 2).put("\" cy=\"").fixed(py(p), 2);
      out.put("\" r=\"2\" fill=\"").put(stroke).put("\"/>\n");
    }
  });
  out.put("</g>\n");
  for_each_visible([&](const ent& e) {
    DrawnNote n;
    std::vector<Point3> box;
    if (!drawn_note(e, n, box)) return;
    const font_attr& f = n.font;
    const int hj = (f.alignFlags >> 8) & 3;
    const char* anchor = hj == 1 ? "middle" : hj == 2 ? "end" : "start";
    const double size = f.height * scale;
    const double wf = f.widthFactor > 0 && std::isfinite(f.widthFactor) ? f.widthFactor : 1.0;
    const double step = f.height * (1.0 + (f.lineSpacing > 0 ? f.lineSpacing : 0.0)) * scale;
    // World angles run counter-clockwise, page angles clockwise.
    std::snprintf(buf, sizeof buf, "<g transform=\"translate(%.2f %.2f) rotate(%.4f) scale(%.4f 1)\"",
                  px(n.origin), py(n.origin), -f.angle * 180.0 / M_PI, wf);
    out.put(buf);
    std::snprintf(buf, sizeof buf, " font-family=\"sans-serif\" font-size=\"%.4g\"", size);
    out.put(buf).put(" fill=\"").put(colour(n.e.color)).put("\" text-anchor=\"").put(anchor).put("\">\n");
    for (size_t k = 0; k < n.lines.size(); ++k) {
      out.put("<text x=\"0\" y=\"").fixed(-n.baseLine * scale + k * step, 2).put("\">");
      out.put(n.lines[k]).put("</text>\n");
    }
    out.put("</g>\n");
  });
  out.put("</svg>\n");
}

} // namespace qvhost
