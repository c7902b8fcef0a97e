// Writes a large synthetic DXF drawing (release 2000, ASCII) for the reading benchmarks:
// a few layers, one block, and a mix of the common entity types in model space.
#pragma once

#include <cstddef>
#include <string>

struct BenchDrawingStats {
  std::size_t entities = 0;
  std::size_t bytes = 0;
};

// Throws std::runtime_error when the file cannot be written.
BenchDrawingStats writeBenchDrawing(const std::string& path, std::size_t entityCount);
