/*
 * Resets the globals that the import code works from before a test body runs, and clears the
 * transforms and the clip window after it. Between the two, a test reads its results back with
 * stored and compares points with EXPECT_PT_NEAR.
 */
#pragma once

// A clean host and import state for each test, and the entities a test stored.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/HostApi.h"
#include "import/host/DimCollectors.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "plugin/ImportState.h"

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_reset_globals();
    db_clear();
    views_reset();
    mTableClear();
    clear_insert_xform_stack();
    clear_viewport_xform();
    clear_clip_window();
    dimCollectMode = 0;
    clear_dim_collectors();
    // These must be set before the call below, which takes them for its -1 arguments and writes
    // them to the entity header.
    importColor = 3;
    importLevel = 2;
    importLineStyle = 1;
    set_import_attributes(-1, -1, -1, 1.0, 0);
  }
  void TearDown() override {
    clear_insert_xform_stack();
    clear_viewport_xform();
    clear_clip_window();
  }

  // Walks the list from db_start in storing order and returns copies, which outlive a db_clear. A
  // leader's points are not in the copy; they are reached through its table item number.
  static std::vector<ent> stored(long mask = 0x1F1FFF) {
    std::vector<ent> out;
    db_list_ent_type* cursor = db_start;
    db_list_ent_type* eptr = nullptr;
    for (;;) {
      ent e;
      // Cleared on each pass, so a call that finds nothing more ends the loop.
      char ok = 0;
      get_raw_ent(0, &cursor, &eptr, &e, 1, mask, &ok);
      if (!ok) break;
      out.push_back(e);
    }
    return out;
  }
};

inline double dist3(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Each point is evaluated once. A NAN coordinate makes the distance NAN, which fails EXPECT_LE.
#define EXPECT_PT_NEAR(a, b, eps)                                                          \
  do {                                                                                     \
    const double* pa_ = (a);                                                               \
    const double* pb_ = (b);                                                               \
    EXPECT_LE(dist3(pa_, pb_), (eps))                                                      \
        << "(" << pa_[0] << ", " << pa_[1] << ", " << pa_[2] << ") vs (" << pb_[0] << ", " \
        << pb_[1] << ", " << pb_[2] << ")";                                                \
  } while (0)
