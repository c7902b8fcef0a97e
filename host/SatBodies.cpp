/*
 * Keeps solid and surface bodies as SAT text in a table and parses that text afresh when geometry,
 * a transform or an output file is asked for. A transform writes the changed text back under the
 * same number. DoFileOpen fills the table: it reads a file, scales its bodies to the host's unit,
 * stores them and passes store_ent a record with the body number and box.
 */
#include "host/SatBodies.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "host/EntityDb.h"
#include "host/Globals.h"

namespace {

struct StoredBody {
  std::string text;
  // Index of the body's record in the parsed file; one text can hold several bodies, and this
  // tells them apart.
  std::size_t bodyRecord = 0;
};

// Bodies by number, from 1; they live as long as the host.
struct BodyTable {
  std::map<long, StoredBody> bodies;
  // Counts up and is not lowered by a delete, so a stale number in an entity cannot come to mean
  // another body.
  long next = 1;
};
BodyTable& table() {
  static BodyTable t;
  return t;
}

constexpr std::size_t kMaxSatFile = 256u << 20;

// Fails for an unknown number, for text that does not parse and for a record index past the end,
// so callers may index the records with bodyRecord.
bool parseBody(long body, sat::File& file, std::size_t& bodyRecord) {
  std::string text;
  if (!host_body_text(body, text, bodyRecord)) return false;
  return sat::parseSatText(text, file) && bodyRecord < file.records.size();
}

bool geometryOf(const sat::File& file, std::size_t bodyRecord, sat::BodyGeometry& out) {
  std::vector<sat::BodyGeometry> bodies;
  if (!sat::describeBodies(file, bodies)) return false;
  for (sat::BodyGeometry& g : bodies)
    if (g.bodyRecord == bodyRecord) {
      out = std::move(g);
      return true;
    }
  return false;
}

}  // namespace

long host_store_body(const std::string& satText, std::size_t bodyRecord) {
  BodyTable& t = table();
  long id = t.next++;
  t.bodies[id] = StoredBody{satText, bodyRecord};
  return id;
}

bool host_body_text(long body, std::string& satText, std::size_t& bodyRecord) {
  auto it = table().bodies.find(body);
  if (it == table().bodies.end()) return false;
  satText = it->second.text;
  bodyRecord = it->second.bodyRecord;
  return true;
}

void host_delete_body(long body) { table().bodies.erase(body); }

bool host_body_geometry(long body, sat::BodyGeometry& out) {
  sat::File file;
  std::size_t record = 0;
  return parseBody(body, file, record) && geometryOf(file, record, out);
}

bool host_transform_body(long body, const sat::Affine& map, sat::BodyGeometry* out) {
  sat::File file;
  std::size_t record = 0;
  if (!parseBody(body, file, record) || !sat::transformBody(file, record, map)) return false;
  sat::BodyGeometry g;
  // The geometry is taken before the text is stored: if it fails, the table still holds the body
  // as it was.
  if (!geometryOf(file, record, g)) return false;
  // The stored record index is not touched, so the rewritten text has to keep the body at the same
  // index.
  table().bodies[body].text = sat::writeSatText(file);
  if (out) *out = std::move(g);
  return true;
}

bool host_write_body_sat(long body, const char* path, int version) {
  sat::File file;
  std::size_t record = 0;
  if (!path || !parseBody(body, file, record)) return false;
  if (version == 700) file = sat::toVersion700(file);
  std::string text = sat::writeSatText(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing first flushes the buffer, so a failed open, write or flush all show in the stream
  // state returned below.
  out.close();
  return static_cast<bool>(out);
}

int DoFileOpen(const char* path, int, int, int, int, void*) {
  if (!path) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::string text;
  char buf[65536];
  // The last, short read fails but still delivers bytes, hence the gcount test: 70000 bytes arrive
  // as 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSatFile) return 0;
  }
  sat::File file;
  std::string error;
  if (!sat::parseModelerData(text, file, &error)) {
    std::fprintf(stderr, "qvhost: %s: %s\n", path, error.c_str());
    return 0;
  }
  std::vector<sat::BodyGeometry> bodies;
  if (!sat::describeBodies(file, bodies, &error)) {
    std::fprintf(stderr, "qvhost: %s: %s\n", path, error.c_str());
    return 0;
  }
  // The file's unit against the host's: a body of an inch file grows in a
  // millimetre host.
  double hostMm = IsMetric() ? 1.0 : 25.4;
  // Without a usable unit in the header the file counts as being in the host's unit, which gives
  // scale 1. An inch file in a millimetre host gives 25.4 / 1 = 25.4.
  double fileMm =
      file.header.version >= 200 && file.header.mmPerUnit > 0 ? file.header.mmPerUnit : hostMm;
  double scale = fileMm / hostMm;
  for (sat::BodyGeometry& g : bodies) {
    if (std::fabs(scale - 1.0) > 1e-12) {
      sat::Affine s;
      for (int k = 0; k < 3; ++k) s.m[k][k] = scale;
      if (!sat::transformBody(file, g.bodyRecord, s)) continue;
    }
  }
  if (std::fabs(scale - 1.0) > 1e-12) file.header.mmPerUnit = hostMm;
  // Described again because the boxes of the first pass were measured before scaling.
  if (!sat::describeBodies(file, bodies, &error)) return 0;
  std::string stored = sat::writeSatText(file);
  for (const sat::BodyGeometry& g : bodies) {
    // Every body gets its own copy of the whole text, so a later transform of one leaves the
    // others alone.
    long id = host_store_body(stored, g.bodyRecord);
    if (!id) continue;
    ent e{};
    const sat::Box& box = g.box;
    double* lo;
    double* hi;
    if (g.solid) {
      e.type = ENT_SOLID;
      e.geom.solid.solidBody = static_cast<int32_t>(id);
      lo = e.geom.solid.boxMin;
      hi = e.geom.solid.boxMax;
    } else {
      e.type = ENT_SURFACE;
      e.geom.surface.surfaceKind = 10;  // a trimmed surface
      e.geom.surface.surfaceBody = static_cast<int32_t>(id);
      lo = e.geom.surface.boxMin;
      hi = e.geom.surface.boxMax;
    }
    for (int k = 0; k < 3; ++k) {
      lo[k] = box.min[static_cast<std::size_t>(k)];
      hi[k] = box.max[static_cast<std::size_t>(k)];
    }
    char ok = 0;
    store_ent(&e, nullptr, ENT_FLAG_NORMAL, main_color, main_level, main_attrib, &ok);
    // No entity refers to the body then, so its text is dropped.
    if (!ok) host_delete_body(id);
  }
  return 1;
}
