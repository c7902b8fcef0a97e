#pragma once

// A note collected for the dimension being built, as the note builder leaves one.

#include <cstring>

#include "host/HostApi.h"
#include "import/host/DimCollectors.h"

inline void collect_test_note(const char* text, const double at[3], uint8_t font = 1) {
  note_geom g{};
  g.view = 1;
  std::memcpy(g.position, at, sizeof g.position);
  g.fontAttr.font = font;
  g.fontAttr.height = 2.5;
  long id = 0;
  char* item = static_cast<char*>(mTableAlloc(std::strlen(text) + 1, &id));
  std::memcpy(item, text, std::strlen(text) + 1);
  g.textItem = static_cast<int32_t>(id);
  collect_dim_note(g);
}
