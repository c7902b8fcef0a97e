#pragma once

// The host dimension builders: one drawing dimension, with its collected pieces and its
// style arrays, as one host dimension entity computed and stored by the host.

#include <cstdint>

// Builds and stores the host dimension; non-zero when it was stored. type 1 linear, 2
// angular from two lines, 3 radius, 4 diameter, 5 ordinate, 6 angular from three
// points. The points are transformed in place. Nothing is done (0) outside collection
// mode or for another type.
int build_host_dimension(short type, double p1[3], double textPos[3], double p2[3], double p3[3],
                         double p4[3], double p5[3], const std::uint8_t* bytes,
                         const double* doubles, const short* shorts, short sub);

// Direction of the dimension line of the next linear dimension, radians in the
// dimension's view; 0 lets the host take the direction of its two points (or of its
// sub-type). build_host_dimension uses it once and puts it back to 0.
void set_linear_dim_angle(double angle);

void angular_flip(int is3Point, const double p1[3], const double p2[3], const double p3[3],
                  const double p4[3], const double p5[3], double measurement);
void radial_flip(short type, const double p1[3]);
// Which ends of two lines (start, end) coincide (the host's pt_equal). mode 1: 1 when
// a.start = b.start, 2 when a.start = b.end; mode 2: the same for a.end; any other
// mode: 11, 12, 21 or 22 for a.start/a.end = b.start/b.end, tested in that order. 0 when
// none holds.
int line_join_code(int mode, const double a[2][3], const double b[2][3]);

bool build_linear_dim(const double p1[3], const double p2[3], double textPoint[3], short sub);
bool build_angular_dim(int is3Point, const double p1[3], const double p2[3], const double p3[3],
                       const double p4[3], const double p5[3], double measurement,
                       double textPoint[3]);
bool build_radius_dim(const double centre[3], const double chord[3], double textPoint[3]);
bool build_diameter_dim(const double farChord[3], const double chord[3], double textPoint[3]);
bool build_ordinate_dim(const double definingPoint[3], const double origin[3], double measurement,
                        double textPoint[3], short xAxis);
