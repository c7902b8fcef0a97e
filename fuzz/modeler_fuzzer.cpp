// Feeds arbitrary bytes to the modeler-file readers (SAT text and SAB), then walks, moves,
// converts and writes what they read: nothing may read outside the buffer, crash or hang,
// and what is written must read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/modeler/SatBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input size, so that reading one byte too far is caught.
  std::vector<char> buf(data, data + size);
  std::string_view bytes(buf.data(), buf.size());
  sat::File file;
  if (!sat::parseModelerData(bytes, file)) return 0;
  std::vector<sat::BodyGeometry> bodies;
  if (!sat::describeBodies(file, bodies)) return 0;
  for (const sat::BodyGeometry& b : bodies) {
    sat::Affine turn;
    turn.m[0][0] = 0, turn.m[0][1] = -2, turn.m[1][0] = 2, turn.m[1][1] = 0, turn.t[2] = 1;
    sat::transformBody(file, b.bodyRecord, turn);
  }
  sat::File again;
  if (!sat::parseSatText(sat::writeSatText(sat::toVersion700(file)), again)) __builtin_trap();
  return 0;
}
