#pragma once

// How the parameter ranges of drawing arcs and elliptical arcs become host angles.

// The sweep of an arc from its start and end parameters (radians), checked against the
// area between the arc and its chord: when the area says the arc is the other one of the
// two with these end points, that one's sweep is taken.
double ArcSweep(double startParam, double endParam, double radius, double area);

// An elliptical arc as one or two host ellipse pieces in degrees, 0 to 360 each: a range
// that runs across the start of the major axis is cut there.
struct EllipsePiece {
  double start;     // degrees
  double end;       // degrees
  bool startPoint;  // the piece starts at the arc's start point
  bool endPoint;    // the piece ends at the arc's end point
};

// startParam and endParam in radians; returns the number of pieces (0 to 2).
int SplitEllipseRange(double startParam, double endParam, EllipsePiece pieces[2]);
