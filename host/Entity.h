// The host's entity record and the records it is built from.
//
// Every host entity is one fixed-size `ent`: a header (type, flags, colour, level,
// attributes, database handle) and a geometry part whose layout depends on the type.
// Arrays (NURBS knots and control points, spline coefficients) live outside the
// record and are reached through pointers; the database keeps its own copy of them.
#pragma once

#include <cstddef>
#include <cstdint>

// Host entity type codes (bit values, so that a type mask can select several).
constexpr uint32_t ENT_POINT = 1;
constexpr uint32_t ENT_LINE = 2;
constexpr uint32_t ENT_ARC = 4;
constexpr uint32_t ENT_SPLINE = 8;
constexpr uint32_t ENT_NOTE = 16;
constexpr uint32_t ENT_LEADER = 32;
constexpr uint32_t ENT_DIMENSION = 64;
constexpr uint32_t ENT_NURBS = 128;
constexpr uint32_t ENT_SURFACE = 256;
constexpr uint32_t ENT_SEGLIST = 0x1000;
constexpr uint32_t ENT_SOLID = 0x10000;

// Header flag bits.
constexpr uint16_t ENT_FLAG_NORMAL = 1;     // an ordinary stored entity
constexpr uint16_t ENT_FLAG_MARKED = 4;     // picked for a "save with mask" run
constexpr uint16_t ENT_FLAG_BLANKED = 0x100; // hidden: kept in the database, not shown

// NURBS flag bits (nb_type::nbFlags).
constexpr uint16_t NB_ELLIPSE_A = 1;
constexpr uint16_t NB_CLOSED = 2;
constexpr uint16_t NB_NON_RATIONAL = 4;
constexpr uint16_t NB_PERIODIC = 8;
constexpr uint16_t NB_ELLIPSE_B = 16;

// Handle of a stored entity (opaque; owned by the entity database).
struct db_list_ent_type;

struct attributes {
  double width;        // line width
  uint16_t lineStyle;  // 1 solid, 2 dashed, 3 centre/dotted, 4 phantom, 5 zigzag
  uint16_t attrAux1;
  uint16_t pointStyle; // 1 dot, 2 plus, 3 cross, 4 star (as drawn by the host)
  uint16_t attrAux2;
};

struct point_geom {
  double position[3]; // world
};

struct line_geom {
  double start[3]; // world
  double end[3];   // world
};

// Arc or circle. The centre is held in the coordinates of the arc's view; the end
// points are world points kept in step with the rest by arc_ep_3d.
struct a_3d {
  double startPoint[3];
  double endPoint[3];
  double centre[3];
  double radius;
  double startAngle; // radians in the view's XY plane
  double sweep;      // radians, signed (negative runs clockwise)
  short view;
};

// NURBS curve. A rational control point is stored in the host's homogeneous form
// (w, w*x, w*y, w*z), weight first; a non-rational one as (x, y, z).
struct nb_type {
  double firstPoint[3]; // world point at t1
  double lastPoint[3];  // world point at t2
  double t1, t2;        // used parameter range
  double planeNormal[3];
  int16_t knotCount;
  int16_t pointCount;
  uint8_t degree;
  uint8_t dimension; // doubles per control point: 4 rational, 3 otherwise
  uint16_t nbFlags;  // NB_* bits
  double* knots;     // knotCount values
  double* points;    // pointCount * dimension values
  uint8_t nbAux;
};

// Parametric spline: segmentCount polynomial segments of `order` coefficients per
// axis. `data` holds, segment by segment, the x coefficients, then y, then z, lowest
// power first, over the local parameter 0..1; the global parameter of node k is k.
struct spline {
  double t1, t2; // used range, 0..segmentCount
  int16_t segmentCount;
  uint8_t order;      // degree + 1
  uint8_t splineKind; // 2: not written from fit data; 3: an untrimmed copy
  int16_t dataHandle; // the host's handle of the coefficient data
  double* data;       // segmentCount * order * 3 values
};

struct font_attr {
  double angle; // radians
  double slant;
  double height;
  double widthFactor;
  double lineSpacing;
  uint16_t alignFlags; // bits 8-9 horizontal, 10-12 vertical, 13-15 direction
  uint16_t textFlags;  // bit 0 line-spacing flag, bits 2-3 mirror code
  uint8_t font;        // host font number
  uint8_t decoFlags;   // 0x80 overline, 0x40 underline
};

// Associative host point: a world point with the code it was made with.
struct aPoint {
  uint8_t code;
  uint8_t aux;
  double world[3];
};

// Witness line / leader / arrow record: a polyline of up to four points or an arc,
// with an optional arrowhead; records chain through memory-table items.
struct v8_wit_ldr {
  uint8_t active;     // the flag byte: non-zero when the record is in use
  uint8_t ldrKind;    // 0 or 1 polyline (1 may carry an arrowhead), other: arc
  uint8_t arrowOn;
  uint8_t arrowStyle; // 3: no arrowhead
  uint16_t ldrAux;    // the 16-bit field after the flags
  uint8_t associative; // points are aPoint records in item aPointItem
  uint8_t linesOn;
  double arrowLength;
  double arrowWidth;
  uint8_t arrowAux; // the byte after the arrow size
  int16_t numPoints;
  union {
    double ldrPoints[4][3]; // view coordinates (non-associative polyline)
    int32_t aPointItem;     // associative polyline
    double arcCentre[3];    // arc record, view coordinates
  };
  double arcRadius;
  double arcStart;
  double arcSweep;
  int32_t nextItem; // memory-table item of the next record; 0 ends the chain
};

// Note geometry; a leader entity has the same layout. The leader record comes first
// so that it sits where a dimension keeps witLdr[0].
struct note_geom {
  v8_wit_ldr leader;
  uint8_t noteKind;   // 2: the note carries a leader
  double position[3]; // view coordinates
  short view;
  font_attr fontAttr;
  int32_t textItem; // memory-table item holding the text
  uint8_t leaderFlag;
  uint16_t leaderVertexCount;
  int32_t leaderPointsItem; // memory-table item of leaderVertexCount aPoint records
};

struct dim_geom {
  v8_wit_ldr witLdr[5];
  union {
    uint8_t dimSubtype;
    uint8_t dimKind; // 1 angular, 3 ordinate
  };
  double refPoint[3]; // world point that decides clipping
  union {
    short view;
    short dimView;
  };
  double dimDepth;
  double ordinateValue;
  double measureFactor;
  double measured;
  double tolPlus;
  double tolMinus;
  double extOffset;
  double extExtension;
  union {
    font_attr textFont;
    font_attr textAttr;
  };
  union {
    double textPosition[3];
    double textPos[3];
  };
  char text[81];
  union {
    font_attr tolFont;
    font_attr tolAttr;
  };
  union {
    double tolPosition[2][3];
    struct {
      double tolPos1[3];
      double tolPos2[3];
    };
  };
  char tolText1[41];
  char tolText2[41];
  uint16_t textOverride;
  uint16_t extLineShow;
  uint16_t dimLineShow;
  uint16_t flip;
  uint16_t dimAux1;
  uint16_t textAligned;
  int16_t tolMode;
  int16_t tolCount;
  uint16_t unitsCode;
  uint16_t decimalsCode;
  uint8_t dimAux2;
  uint8_t dimAux3;
  uint8_t commaSeparator;
  uint8_t leadingZeros;
  uint8_t dimAux4;
  uint8_t trailingZeros;
  // Filled by the dimension calculators: what the dimension measures and from where.
  uint8_t dimType;      // DIM_LINEAR .. DIM_ORDINATE; 0 before a calculator ran
  uint8_t linearMode;   // linear: 0 horizontal, 1 vertical, 2 along the given angle
  double dimAngle;      // linear: direction of the dimension line in the view, radians
  double defPoints[4][3]; // world: the points the calculator measured (per type)
};

// Kinds of host dimensions, as the calculators record them in dim_geom::dimType.
constexpr uint8_t DIM_LINEAR = 1;
constexpr uint8_t DIM_ANGULAR = 2;
constexpr uint8_t DIM_RADIUS = 3;
constexpr uint8_t DIM_DIAMETER = 4;
constexpr uint8_t DIM_ORDINATE = 5;

struct surface_geom {
  uint8_t surfaceKind; // 10: a trimmed surface
  int32_t surfaceBody;
  double boxMin[3];
  double boxMax[3];
};

struct solid_geom {
  int32_t solidBody;
  uint16_t solidFlags; // 4: left out of exports
  double boxMin[3];
  double boxMax[3];
};

struct seglist_geom {
  db_list_ent_type* listEptr;
  int32_t vertexCount;
  short view;
  double* vertexData; // z, then vertexCount * (x, y)
};

union ent_geom {
  point_geom point;
  line_geom line;
  a_3d arc;
  ::spline spline;
  note_geom note;
  note_geom leader;
  dim_geom dim;
  nb_type nurbs;
  surface_geom surface;
  solid_geom solid;
  seglist_geom seglist;
  uint32_t firstWord;
};

struct ent {
  uint32_t type;
  uint16_t flags;
  uint8_t color;
  int32_t level;
  attributes attribs;
  db_list_ent_type* eptr;
  uint16_t entAux;
  uint8_t entMark;
  ent_geom geom;
};

static_assert(offsetof(note_geom, leader) == offsetof(dim_geom, witLdr),
              "a note's leader shares its place with a dimension's first record");

// Name of a type code for reports ("point", "line", ...); "unknown" otherwise.
const char* ent_type_name(uint32_t type);
