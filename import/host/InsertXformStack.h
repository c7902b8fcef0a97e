#pragma once

// Block-insert transforms of the import, applied innermost first to every imported point,
// and the transform of the paper-space viewport through which model space is converted
// again; host views of extrusion normals.

constexpr int kMaxInsertXforms = 50;

struct insertXformStruct {
  double insert[3];  // insertion point of the reference, world coordinates
  double sx, sy, sz;
  double rotation;  // radians, about the block's Z axis
  double base[3];   // base point of the block definition
  short view;       // host view of the reference's extrusion normal
};

struct insertXformStackType {
  insertXformStruct entries[kMaxInsertXforms];
  int depth;
  int pending;  // pushes refused because the stack was full, each undone by its own pop
};

extern insertXformStackType insertXformStack;

struct viewportXformStruct {
  int matrixIndex;  // into the view-matrix table
  double sx, sy;
  double rotation;
};
extern viewportXformStruct viewportXform;

// Pushes one block reference's transform. Returns 1 when it was stored. A push onto a
// full stack (nesting deeper than kMaxInsertXforms, as a block that contains itself
// directly or through others gives) stores nothing, writes a trace and returns 0: the
// caller must then not convert the block's contents (the builders drop whatever reaches
// them meanwhile) and still calls pop_insert_xform. kind is not used.
int push_insert_xform(const double base[3], const double normal[3], const double insert[3],
                      double sx, double sy, double sz, double rotation, int kind);
// Undoes its own push: a refused push leaves the stored transforms in place.
void pop_insert_xform();
// Non-zero while a refused push is open: what is converted now must be dropped.
int insert_xform_overflow();
// Empties the stack after an import run, so that a run cut short leaves nothing behind.
void clear_insert_xform_stack();

// Host view of a unit extrusion normal: 1..6 for the axis views, else the host's view of
// the arbitrary-axis frame (made when missing), 0 when the host has none.
short normal_to_view(const double n[3]);
// Rows X, Y, Z of the arbitrary-axis frame of n.
void arbitrary_axis_frame(const double n[3], double m[3][3]);

// In place, block coordinates to world (and in viewport mode to paper space, z = 0).
void xform_point(double p[3]);
// A direction through the same transforms without translation; not normalised.
void xform_vector(double v[3]);
void xform_length(double* length);
// Mirrors of every entry (then of the viewport), radians, no range reduction.
void mirror_arc_angles(double* start, double* sweep);
// Adds the rotation of every entry (then of the viewport).
void xform_angle(double* angle);

// In force from set to clear: model space is converted through viewport matrixIndex.
void set_viewport_xform(int matrixIndex, double sx, double sy, double sz, double rotation);
void clear_viewport_xform();
int in_viewport_xform();
