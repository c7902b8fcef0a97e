// A stand-in plug-in for the host program's tests: its DoImport stores a few entities
// of each drawn kind, whatever the file holds.
#include <cmath>

#include "host/HostApi.h"
#include "win/CString.h"

namespace {

// The entity's own flags, colour and level are passed on, so set them before each call. The result
// in ok is dropped.
void store(ent& e) {
  char ok = 0;
  store_ent(&e, nullptr, e.flags, e.color, e.level, main_attrib, &ok);
}

} // namespace

// C linkage and default visibility keep the symbol findable by its plain name. The path decides
// only the result: 0 when empty, though the entities are stored all the same.
extern "C" __attribute__((visibility("default"))) char DoImport(CString& path) {
  UpdateStatusBarText("stub import");
  int walls = level_create("WALLS", 1);
  int hidden = level_create("HIDDEN \"quoted\"", 0);
  ent e{};
  e.flags = 1;
  e.color = 12;
  e.level = walls;
  e.type = ENT_LINE;
  e.geom.line.end[0] = 10;
  e.geom.line.end[1] = 5;
  store(e);

  e.type = ENT_ARC;
  a_3d& a = e.geom.arc;
  a = a_3d{};
  a.radius = 2;
  a.centre[0] = 5;
  a.sweep = 6.283185307179585;
  a.view = 1;
  // Works from the arc's own fields, so it must follow them; with a full turn both end points
  // coincide.
  arc_ep_3d(&a, a.startPoint, a.endPoint);
  store(e);

  e.type = ENT_POINT;
  e.flags = 0x101; // blanked: listed, not drawn
  e.geom.point = point_geom{{1, 1, 0}};
  store(e);
  // Clears the blanking, so this point differs by its level.
  e.flags = 1;
  e.level = hidden;
  e.geom.point = point_geom{{2, 2, 0}};
  store(e);

  nb_type nb{};
  nb.degree = 2;
  nb.dimension = 3;
  nb.pointCount = 3;
  // Points + degree + 1: 3 + 2 + 1 = 6.
  nb.knotCount = 6;
  nb.nbFlags = NB_NON_RATIONAL;
  nb.t1 = 0;
  nb.t2 = 1;
  // Needs the counts above; the arrays are filled only afterwards.
  alloc_nurbs_data_ptr(&nb, 0);
  const double knots[] = {0, 0, 0, 1, 1, 1}, pts[] = {0, 0, 0, 5, 10, 0, 10, 0, 0};
  for (int i = 0; i < 6; ++i) nb.knots[i] = knots[i];
  for (int i = 0; i < 9; ++i) nb.points[i] = pts[i];
  put_nurbs_in_db(&nb, 3, walls, &main_attrib, 0, nullptr);

  v8_wit_ldr rec{};
  rec.active = 1;
  double v0[3] = {0, 10, 0}, v1[3] = {4, 12, 0};
  for (int i = 0; i < 3; ++i) {
    rec.ldrPoints[0][i] = v0[i];
    rec.ldrPoints[1][i] = v1[i];
  }
  char ok = 0;
  e.level = walls;
  make_wl_single(&rec, 1, 1, 1, 0.18, 0.09, 1, &e, 1, 14, walls, main_attrib, &ok);
  if (ok) store(e);
  return path.IsEmpty() ? 0 : 1;
}
