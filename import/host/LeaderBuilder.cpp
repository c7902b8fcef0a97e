/*
 * Turns a leader's vertices and normal into one stored host entity. import_leader takes block
 * coordinates through the insert transforms and hands the result to build_leader, which copies the
 * points into a memory-table item, has the host fill entBuffer from the first segment, and stores
 * the entity with the item's number in it.
 */
#include "import/host/LeaderBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/Drafting.h"
#include "host/EntityDb.h"
#include "host/Globals.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"

namespace {
constexpr int kMaxLeaderVertices = 100;
constexpr char kFreePointCode = 75;
}  // namespace

void import_leader(const double (*vertices)[3], int count, const double normal[3], int arrow,
                   double arrowSize) {
  if (count < 2 || !vertices || insert_xform_overflow()) return;
  double n[3] = {normal[0], normal[1], normal[2]};
  xform_vector(n);
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // xform_vector leaves the block's scale in n, while normal_to_view compares with unit axes:
  // under a scale of 2, (0, 0, 1) arrives as (0, 0, 2) and would match no axis view. A zero scale
  // can leave no length to divide by.
  if (len == 0.0)
    n[0] = n[1] = n[2] = 0.0;
  else
    for (double& c : n) c /= len;
  const short view = normal_to_view(n);
  const int m = std::min(count, kMaxLeaderVertices);
  double points[kMaxLeaderVertices][3];
  for (int i = 0; i < m; ++i) {
    std::memcpy(points[i], vertices[i], sizeof points[i]);
    xform_point(points[i]);
  }
  // The arrowhead scales with the block, as the leader's points do.
  xform_length(&arrowSize);
  build_leader(points, m, view, static_cast<char>(arrow ? 1 : 0), arrowSize);
}

bool build_leader(const double (*vertices)[3], int count, short view, char arrow,
                  double arrowSize) {
  if (count < 2 || !vertices) return false;
  const int m = std::min(count, kMaxLeaderVertices);
  aPoint points[kMaxLeaderVertices];
  for (int i = 0; i < m; ++i) aPointInitWorld(&points[i], vertices[i], kFreePointCode);
  long item = 0;
  void* data = mTableAlloc(sizeof(aPoint) * static_cast<size_t>(m) + 1, &item);
  if (!data) return false;
  std::memcpy(data, points, sizeof(aPoint) * static_cast<size_t>(m));

  v8_wit_ldr rec = {};
  rec.active = 1;
  rec.ldrAux = 0;
  std::memcpy(rec.ldrPoints[0], vertices[0], sizeof rec.ldrPoints[0]);
  std::memcpy(rec.ldrPoints[1], vertices[1], sizeof rec.ldrPoints[1]);

  char ok = 0;
  if (pt_in_clip_window(vertices[0]) && pt_in_clip_window(vertices[1])) {
    make_wl_single(&rec, 1, arrow, static_cast<short>(dd_global.leaderArrowStyle), arrowSize,
                   arrowSize * 0.5, 1, &entBuffer, view, entBuffer.color, entBuffer.level,
                   main_attrib, &ok);
    if (ok) {
      // These fields tie the full vertex list to the entity, so they must be set after the leader
      // maker has run and before store_ent.
      entBuffer.geom.leader.leaderVertexCount = static_cast<uint16_t>(m);
      entBuffer.geom.leader.leaderFlag = 1;
      entBuffer.geom.leader.leaderPointsItem = static_cast<int32_t>(item);
      store_ent(&entBuffer, nullptr, static_cast<short>(entBuffer.flags), entBuffer.color,
                entBuffer.level, main_attrib, &ok);
    }
  }
  // ok is still 0 when either end of the first segment fails the clip test, and also when a host
  // call reports failure. No stored leader owns the item then, so it is released here.
  if (!ok) mTableDeleteItem(item);
  return ok != 0;
}
