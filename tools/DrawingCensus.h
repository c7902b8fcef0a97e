// A census of an open drawing: its layers, its layouts and blocks with the entities each owns
// directly, counted by DXF name; written as text for people or as JSON for checks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/db/OdDbDatabase.h"

struct DrawingCensus {
  using Counts = std::map<std::string, int>;  // DXF entity name -> count
  struct Space {
    std::string name;
    Counts entities;
  };
  std::string file;
  std::string version;
  std::vector<std::string> layers;
  std::vector<Space> layouts;  // by tab order
  std::vector<Space> blocks;   // the blocks that are no layout, in table order
  int auditFound = 0;
  int auditFixed = 0;
};

DrawingCensus takeCensus(OdDbDatabase* db, const std::string& file);
std::string censusJson(const DrawingCensus& c);
std::string censusText(const DrawingCensus& c);
