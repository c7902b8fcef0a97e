// What the host database holds, as the host program reports it: a summary for people,
// a JSON document and an SVG picture of the top view.
#pragma once

#include <array>
#include <ostream>
#include <string>

namespace qvhost {

// The entity kinds reported, in report order, with their type codes.
struct KindCount {
  const char* name;
  unsigned type;
  int count;
};
std::array<KindCount, 10> count_entities();

void write_summary(std::ostream& out);
// {"counts": {...}, "levels": [...], "entities": [...]}
void write_database_json(std::ostream& out);
// The visible entities in the top view, fitted to the page, in host colours.
void write_database_svg(std::ostream& out);

// Writes to a file; false with a reason when the file cannot be written.
bool write_file(const std::string& path, void (*writer)(std::ostream&), std::string& error);

} // namespace qvhost
