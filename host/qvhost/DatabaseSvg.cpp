#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/EntityDb.h"
#include "host/Globals.h"
#include "host/Levels.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/qvhost/EntityShapes.h"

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

struct Drawn {
  ent e;
  Shape shape;
};

} // namespace

void write_database_svg(std::ostream& out) {
  std::vector<Drawn> drawn;
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  db_list_ent_type* cursor = db_start;
  ent e{};
  char ok = 0;
  for (;;) {
    get_raw_ent(0, &cursor, nullptr, &e, 0, 0x7FFFFFFF, &ok);
    if (!ok) break;
    if (!visible(e)) continue;
    Shape s = entity_shape(e);
    auto grow = [&](const Point3& p) {
      if (!usable(p)) return;
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]);
      maxY = std::max(maxY, p[1]);
    };
    for (const auto& pl : s.polylines)
      for (const Point3& p : pl) grow(p);
    for (const Point3& p : s.markers) grow(p);
    if (!s.polylines.empty() || !s.markers.empty()) drawn.push_back({e, std::move(s)});
  }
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

  char buf[128];
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "viewBox=\"0 0 %.0f %.0f\">\n",
                kPageWidth, pageHeight, kPageWidth, pageHeight);
  out << buf;
  out << "<rect width=\"100%\" height=\"100%\" fill=\"" << colour(gr_back_color) << "\"/>\n";
  out << "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (const Drawn& d : drawn) {
    std::string stroke = colour(d.e.color);
    double width = std::clamp(d.e.attribs.width, 1.0, 6.0);
    const char* dash = dashes(d.e.attribs.lineStyle);
    for (const auto& pl : d.shape.polylines) {
      out << "<polyline stroke=\"" << stroke << "\" stroke-width=\"" << width << "\"";
      if (dash) out << " stroke-dasharray=\"" << dash << "\"";
      out << " points=\"";
      bool first = true;
      for (const Point3& p : pl) {
        if (!usable(p)) continue;
        std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", first ? "" : " ", px(p), py(p));
        out << buf;
        first = false;
      }
      out << "\"/>\n";
    }
    for (const Point3& p : d.shape.markers) {
      if (!usable(p)) continue;
      std::snprintf(buf, sizeof buf, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"2\" fill=\"%s\"/>\n", px(p),
                    py(p), stroke.c_str());
      out << buf;
    }
  }
  out << "</g>\n</svg>\n";
}

} // namespace qvhost
