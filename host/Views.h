// Host views: numbered frames (X, Y, Z axes in world coordinates).
//
// View 1 is the top view (the world frame); 0, negative and unknown numbers count as
// view 1. Views 2 to 6 are the axis views front (Z = -Y), back (Z = +Y), bottom
// (Z = -Z), right (Z = +X) and left (Z = -X); the frame of every axis view, and of
// every view made for a Z axis, follows the arbitrary-axis rule of the DXF format.
// Views above 6 are made on demand; n_views counts the views in use, and lowering it
// drops the views above the new count.
#pragma once

extern int n_views;

constexpr int VIEW_MAX = 4096;

// Rotation only: out = M p (world_to_view) or M^T p (view_to_world), M with rows X, Y, Z.
// p and out may be the same array.
void world_to_view(const double p[3], short view, double out[3]);
void view_to_world(const double p[3], short view, double out[3]);
void viewz(short view, double out[3]);
void get_view_matrix(short view, double m[3][3]);

// Frame of a Z axis by the arbitrary-axis rule; ok 0 for a zero or non-finite axis.
void make_view_k(const double z[3], double m[3][3], char* ok);
// View whose frame matches m (rows X, Y, Z); with create, a new view is made for an
// orthonormal right-handed frame that no view has. ok 0 when there is none.
void find_view_m(const double m[3][3], short* view, char create, char* ok);
// View whose frame is the arbitrary-axis frame of z, made when missing and create is
// set; found 1 when a view is given.
void find_view_k(const double z[3], short* view, char create, char* found);
// Non-zero when the two matrices agree entry by entry within 1e-6.
int mx33_match(const double a[3][3], const double b[3][3]);

// Angle of (v[0], v[1]) in radians, in [0, 2*pi); 0 for the zero vector.
double v_angle(const double v[]);
// Brings *a into [lo, hi) by whole turns of hi - lo.
void restrict_angle(double lo, double hi, double* a);
// Rotates p about centre in the XY plane by the angle with the given cosine and sine.
void rotate_pt(double p[3], const double centre[3], double cosA, double sinA);
int pt_equal(const double a[3], const double b[3]);
// Drops every view made on demand.
void views_reset();
