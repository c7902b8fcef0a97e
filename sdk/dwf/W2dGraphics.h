// What a 2-D graphics stream (W2D) of a DWF sheet draws, in the stream's logical
// coordinates: the drawables in stream order with the attributes current for each, and
// the stream's own facts (revision, units, plot information, title).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/rx/OdString.h"

namespace dwf {

struct LogicalPoint {
  double x = 0.0;
  double y = 0.0;
};

// The attributes of a drawable.
struct W2dRendition {
  std::uint32_t argb = 0xFFFFFFFFu;  // 0xAARRGGBB
  int colorIndex = -1;               // the colour-map index it was chosen by; -1 a true colour
  bool mapIsDrawingPalette = false;  // the map then in force equals the drawing colour palette
  int layer = 0;                     // layer number; 0 before any layer was chosen
  std::int32_t lineWeight = 0;       // logical units; 0 the thinnest line
  int linePattern = 1;               // 1 Solid
};

enum class W2dKind {
  kPolyline,       // open polyline; one point is a dot, two a line
  kPolygon,        // filled polygon
  kTriangleStrip,  // filled triangles (p0 p1 p2), (p1 p2 p3), ...
  kContourSet,     // filled area with holes; contourSizes split the points
  kArc,            // circle or circular arc (radius in `major`)
  kEllipse,        // ellipse or elliptical arc
  kText,
  kImage,          // image frame: points[0] lower-left, points[1] upper-right
  kDots,           // polymarker: one dot per point
};

struct W2dPrimitive {
  W2dKind kind = W2dKind::kPolyline;
  W2dRendition rendition;
  std::vector<LogicalPoint> points;  // centre first for arcs, ellipses; position for text
  std::vector<int> contourSizes;
  double major = 0.0;  // radius of an arc, major radius of an ellipse
  double minor = 0.0;
  double startAngle = 0.0;  // radians, counter-clockwise from +X
  double endAngle = 0.0;
  double tilt = 0.0;        // radians
  bool full = false;        // a whole circle or ellipse
  // Text.
  OdString text;
  OdString fontName;
  double height = 0.0;      // character cell height, logical units
  double rotation = 0.0;    // radians
  double widthScale = 1.0;
  double oblique = 0.0;     // radians
};

struct W2dGraphics {
  int revision = 0;  // major * 100 + minor of the stream header
  std::vector<W2dPrimitive> primitives;
  std::map<int, OdString> layerNames;
  // (Units ...): drawing units -> logical, 16 values row by row.
  bool hasUnits = false;
  double units[16] = {};
  // (PlotInfo ...): logical -> paper relative to the printable area's lower-left.
  bool hasPlotInfo = false;
  double plotMatrix[9] = {};
  double plotLeft = 0.0;
  double plotBottom = 0.0;
  std::string plotUnits;  // "in" or "mm"
  OdString title;
  bool reachedEnd = false;  // (EndOfDWF) was met
  std::vector<std::string> warnings;
};

// Reads the stream in data[0, size) (its 12-byte header included). Throws
// OdError(eBadFileData) when the header is not a graphics stream header or its
// revision is newer than known; damage further on ends the reading with a warning and
// keeps what was read before it.
W2dGraphics readW2d(const std::uint8_t* data, std::size_t size);

}  // namespace dwf
