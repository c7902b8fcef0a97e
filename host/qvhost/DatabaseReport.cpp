/*
 * Tallies the entities of the host database by kind, prints a plain-text summary from that tally
 * and the level list, and gives a stream writer a file to write to. The summary makes its own
 * count, so nothing has to run before it.
 */
#include "host/qvhost/DatabaseReport.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/EntityDb.h"
#include "host/Levels.h"
#include "host/Session.h"

namespace qvhost {

std::array<KindCount, 10> count_entities() {
  std::array<KindCount, 10> kinds{{{"point", ENT_POINT, 0},
                                   {"line", ENT_LINE, 0},
                                   {"arc", ENT_ARC, 0},
                                   {"spline", ENT_SPLINE, 0},
                                   {"note", ENT_NOTE, 0},
                                   {"leader", ENT_LEADER, 0},
                                   {"dimension", ENT_DIMENSION, 0},
                                   {"nurbs", ENT_NURBS, 0},
                                   {"surface", ENT_SURFACE, 0},
                                   {"solid", ENT_SOLID, 0}}};
  db_list_ent_type* cursor = db_start;
  ent e{};
  char ok = 0;
  for (;;) {
    // The cursor keeps the scan's place between calls. ok is tested before e is used, so the call
    // that ends the scan counts nothing.
    get_raw_ent(0, &cursor, nullptr, &e, 0, 0x7FFFFFFF, &ok);
    if (!ok) break;
    // An entity whose type is not in the table raises no count and so appears under no kind.
    for (KindCount& k : kinds)
      if (k.type == e.type) ++k.count;
  }
  return kinds;
}

void write_summary(std::ostream& out) {
  out << "host database: " << db_entity_count() << " entities\n";
  for (const KindCount& k : count_entities())
    if (k.count) out << "  " << k.name << ": " << k.count << "\n";
  int n = level_list.getLevelCount();
  out << "levels: " << n << "\n";
  for (int i = 0; i < n; ++i) {
    int num = level_list.getLevelNum(i);
    out << "  " << num << " \"" << host_ansi_to_utf8(level_list.getName(num)) << "\""
        << (level_list.isVisible(num) ? "" : " (hidden)") << "\n";
  }
}

bool write_file(const std::string& path, void (*writer)(std::ostream&), std::string& error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  writer(f);
  // Flushing before the test brings out errors on bytes still buffered, such as a full disk; in
  // the destructor they would go unnoticed.
  f.flush();
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

} // namespace qvhost
