// Arc sweeps and elliptical arc pieces from drawing parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "import/CurveRanges.h"

namespace {

constexpr double kPi = std::numbers::pi;

double segmentArea(double r, double sweep) { return 0.5 * r * r * (sweep - std::sin(sweep)); }

// With an area that agrees with the parameters the sweep is the counter-clockwise one;
// an area that disagrees selects the other arc between the same end points.
TEST(CurveRanges, ArcSweep) {
  struct Case {
    double start, end, area, sweep;
  };
  const double r = 2.0;
  const Case cases[] = {
      {0.5, 2.0, segmentArea(r, 1.5), 1.5},
      {5.0, 1.0, segmentArea(r, 2 * kPi - 4.0), 2 * kPi - 4.0},
      {4.0, 1.0, segmentArea(r, 2 * kPi - 3.0), 2 * kPi - 3.0},
      {4.0, 0.0, segmentArea(r, 2 * kPi - 4.0), 2 * kPi - 4.0},
      {1.0, 5.5, segmentArea(r, 4.5), 4.5},
      {1.0, 4.0, segmentArea(r, 2 * kPi - 3.0), 3.0 - 2 * kPi},  // area of the other arc
      {4.0, 1.0, kPi * r * r / 2, -3.0},                         // exactly half: kept
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ArcSweep(c.start, c.end, r, c.area), c.sweep, 1e-12) << c.start << " " << c.end;
}

TEST(CurveRanges, EllipsePieces) {
  struct Case {
    double start, end;  // degrees
    int count;
    EllipsePiece pieces[2];
  };
  const Case cases[] = {
      {0, 360, 1, {{0, 360, true, true}}},
      {0, 0, 1, {{0, 360, true, true}}},
      {30, 120, 1, {{30, 120, true, true}}},
      {300, 60, 1, {{300, 420, true, true}}},
      {-30, 60, 2, {{330, 360, true, false}, {0, 60, false, true}}},
      {-1e-7, 60, 1, {{0, 60, false, true}}},
      {-90, -30, 1, {{270, 330, true, true}}},
      {-30, 0, 1, {{330, 360, true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.end);
    EllipsePiece got[2];
    const int n = SplitEllipseRange(c.start * kPi / 180, c.end * kPi / 180, got);
    ASSERT_EQ(n, c.count);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(got[i].start, c.pieces[i].start, 1e-9);
      EXPECT_NEAR(got[i].end, c.pieces[i].end, 1e-9);
      EXPECT_EQ(got[i].startPoint, c.pieces[i].startPoint);
      EXPECT_EQ(got[i].endPoint, c.pieces[i].endPoint);
    }
  }
}

}  // namespace
