// A DWF file opened for import: its 2-D sheets in plot order, each with the bytes of its
// graphics stream and its paper, and the 3-D models it holds (which are not imported).
// Reads DWF 6 packages, single-stream files of the 0.x era and bare graphics streams.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/rx/OdString.h"

namespace dwf {

struct DwfSheet {
  OdString name;  // empty: take the stream's (Title ...) or the file name
  double plotOrder = 1.0;
  std::vector<std::uint8_t> graphics;
  // Logical -> paper (16 values row by row, applied to a row vector), when the sheet's
  // descriptor gives one.
  bool hasPaperTransform = false;
  double paperTransform[16] = {};
  std::string paperUnits;  // "in" or "mm"
};

struct DwfModel {
  OdString name;
  std::string units;
};

struct DwfDocument {
  std::vector<DwfSheet> sheets;
  std::vector<DwfModel> models;
  std::vector<std::string> warnings;
};

// Opens the file's bytes. Throws OdError(eBadFileData) when they are not a DWF this
// reader knows or the package cannot be read; a sheet whose own parts are damaged is
// left out with a warning.
DwfDocument readDwfDocument(const std::uint8_t* data, std::size_t size);

}  // namespace dwf
