// Curve data and evaluation: NURBS storage and evaluation, spline segments, arc end
// points, and the parameter range and points of any stored curve.
//
// Parameters: a line runs over 0..1 from start to end; an arc over 0..1 from its start
// angle through its sweep; a NURBS over its knots (used range t1..t2); a spline over
// 0..segmentCount (used range t1..t2).
#pragma once

#include "host/Entity.h"

// Gives nb fresh zero-filled arrays for knotCount knots and pointCount control points
// of `dimension` doubles (3 when dimension is 0); arrays that an earlier call gave nb
// and that were never stored are freed first. Returns 1, or 0 for absurd counts.
char alloc_nurbs_data_ptr(nb_type* nb, int flags);
// Rational curves (NB_NON_RATIONAL clear, dimension 4): (w, x, y, z) with Cartesian
// x, y, z becomes the stored form (w, w*x, w*y, w*z). Others are left alone.
void nbrat_3d_to_4d(nb_type* nb);
// Reverses the order of count groups of stride doubles.
void reverse_real_array(int count, int stride, double* data);

// Point (out[0]) and up to one derivative (out[1]) of a stored-form NURBS at t, which
// is clamped to the curve's domain. mode is 1. Returns 1, or 0 for inconsistent data.
char eval_nurbs(const nb_type* nb, int mode, int derivs, double t, double out[][3], int flags);
// Point and, when deriv is not null and order is 1, first derivative of a stored
// curve (line, arc, spline, NURBS) at parameter t. Returns 1, or 0 for other types.
char eval_curve(const ent* e, int order, double t, double pt[3], double deriv[3]);
// Point (order 0) or first derivative (order 1) of spline segment seg at local u.
char eval_spline_seg(const ::spline* s, int seg, double u, int order, double out[3]);
// Used parameter range of a curve; 0 for types that are no curves.
char curve_t1t2(const ent* e, double* t1, double* t2);
// World end points of a line, arc, spline or NURBS (for a full circle start = end).
char curve_endpoints(const ent* e, double start[3], double end[3]);
// World end points of an arc from its centre (view coordinates), radius, angles, view.
void arc_ep_3d(const a_3d* arc, double startPoint[3], double endPoint[3]);
// Gives s fresh zero-filled coefficient storage for segmentCount segments of `order`.
char alloc_spline_data_ptr(::spline* s, int flags);
// The NURBS form (non-rational, of the spline's degree) of a spline's used range t1..t2,
// exact: each segment cut to the range and written in Bernstein form, the knots at the
// nodes. Arrays from alloc_nurbs_data_ptr, released with free_nurbs_data_ptr. flag is 1.
// Returns 1, or 0 for a spline without data or with more knots than a curve holds.
char convert_spline_to_nb(const ent* e, nb_type* nb, int flag);
void free_nurbs_data_ptr(nb_type* nb);
