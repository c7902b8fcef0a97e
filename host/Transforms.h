// Silent edits of one stored entity: move, scale and rotate without redrawing and
// without an undo record. Each takes the entity's database handle; redraw and undo are
// accepted and not used; *ok (when given) is 1 when the entity was changed.
//
// An arc stays an arc under moves, rotations and uniform scaling (it may change view);
// under any other scaling it becomes the NURBS curve of its image. Notes, leaders and
// dimensions follow with their points; their views change only with a rotation or a
// change of view. Segment lists are not transformed (ok 0).
#pragma once

#include "host/Entity.h"

// Moves by to - from, the points given in the coordinates of their views; with both
// points zero and different views, the entity's world coordinates are read as
// coordinates of toView ("turning it into that view"). In general the map is
// p -> view_to_world(world_to_view(p, fromView) - from + to, toView).
void translate_silent(db_list_ent_type* e, const double from[3], short fromView,
                      const double to[3], short toView, char redraw = 1, char undo = 0,
                      char* ok = nullptr);
// Scales by (sx, sy, sz) along the world axes about a world point.
void scale_silent_non_uniform(db_list_ent_type* e, const double centre[3], double sx, double sy,
                              double sz, char redraw = 1, char undo = 0, char* ok = nullptr);
// Rotates counter-clockwise by degrees about the axis through a world point along the
// Z axis of the view.
void rotate_silent(db_list_ent_type* e, const double centre[3], double degrees, short view,
                   char redraw = 1, char undo = 0, char* ok = nullptr);
// Releases what the transforms cache between calls (nothing is kept by this host).
void free_xform_data();
