// A running SDK for the length of one test.
#pragma once
#include <gtest/gtest.h>

#include "sdk/rx/OdRxSystemServices.h"

struct SdkRun : ::testing::Test {
  void SetUp() override { odInitialize(&services); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> services;
};
