/*
 * Walks the host's entity list and hands each selected entity, with its colour, layer, line style
 * and width, to the writer for its type. Layers are made from the levels before the first entity
 * is written. The writers draw into a shared target block, which is switched for the group copies
 * and set back to model space before the next entity. The list is read by repeated get_raw_ent
 * calls that advance a cursor and clear ok at the end.
 */
#include "export/EntityLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/ArcExport.h"
#include "export/Creators.h"
#include "export/EntityWriters.h"
#include "export/ExportTables.h"
#include "host/HostApi.h"
#include "import/host/HostColors.h"
#include "plugin/ImportState.h"

namespace {

// The types the loop asks for: points, lines, arcs, splines, notes, leaders, dimensions,
// NURBS curves, surfaces, segment lists and solids.
constexpr long kExportTypes = 0x111FF;
// Types whose line style and width are written.
constexpr uint32_t kStyledTypes = 0x19058F;

// A level with a null, empty or single-blank name gets one from its number, such as "Unnamed Level
// 7", so entities and their layer agree on the same text. Longer names are cut to the buffer.
void levelName(int level, char* out, std::size_t size) {
  const char* name = level_list.getName(level);
  if (!name || !*name || std::strcmp(name, " ") == 0)
    std::snprintf(out, size, "Unnamed Level %ld", static_cast<long>(level));
  else
    std::snprintf(out, size, "%s", name);
}

}  // namespace

bool int_array_contains(int value, const std::vector<int>& list) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

// Adds each level once, in the order first met, and keeps what the vector already holds. It has
// its own cursor, since export_entities already holds its first entity when this runs.
void collect_used_levels(std::vector<int>& levels) {
  db_list_ent_type* cursor = db_start;
  db_list_ent_type* eptr = nullptr;
  ent e{};
  char ok = 1;
  get_raw_ent(0, &cursor, &eptr, &e, 4, 0x1F1FFF, &ok);
  while (ok) {
    if (!int_array_contains(e.level, levels)) levels.push_back(e.level);
    get_raw_ent(0, &cursor, &eptr, &e, 4, 0x1F1FFF, &ok);
  }
}

void export_levels() {
  std::vector<int> used;
  // With a mask only levels that an entity uses become layers; without one every level in the list
  // does, even an empty one.
  bool masked = saving_with_mask() != 0;
  if (masked) collect_used_levels(used);
  for (int i = 0; i < level_list.getLevelCount(); ++i) {
    int level = level_list.getLevelNum(i);
    if (masked && !int_array_contains(level, used)) continue;
    char name[kExportLayerNameSize];
    levelName(level, name, sizeof name);
    AddLayer(level_list.isVisible(level) != 0, name);
  }
}

void get_export_attributes(const ent* e, int* color, char* layer, short* lineStyleIndex,
                           double* width) {
  *color = host_color_to_aci(e->color);
  levelName(e->level, layer, kExportLayerNameSize);
  // Points and unstyled types keep style 0. Width comes from the entity for styled types and
  // notes, and is 1.0 for the rest.
  bool styled = (e->type & kStyledTypes) != 0 && e->type != ENT_POINT;
  *lineStyleIndex = 0;
  if (styled) {
    // The host's numbers 2, 3 and 4 map to slots 1, 2 and 3 of exportLinetypeNames (DASHED,
    // CENTER, PHANTOM); any other number falls back to slot 0.
    switch (e->attribs.lineStyle) {
      case 2:
        *lineStyleIndex = 1;
        break;
      case 3:
        *lineStyleIndex = 2;
        break;
      case 4:
        *lineStyleIndex = 3;
        break;
      default:
        break;
    }
  }
  *width = styled || e->type == ENT_NOTE ? e->attribs.width : 1.0;
}

// Members are matched by the address of the list entry, so the caller must pass eptr from the
// walk, not its copy of the entity. Groups with a nonzero groupState are passed over.
bool get_entity_groups(db_list_ent_type* eptr, std::vector<std::string>& names) {
  names.clear();
  for (int g = 0; g < TpMainGrpMgr.size(); ++g) {
    _op_group* group = TpMainGrpMgr.get(g);
    if (!group || group->groupState != 0) continue;
    for (int m = 0; m < group->memberCount; ++m)
      if (group->members[m].memberEptr == eptr) {
        // Leaving the member loop after this lists a group once even if it holds the entity twice,
        // so its block gets one copy.
        names.emplace_back(group->name);
        break;
      }
  }
  return !names.empty();
}

void export_entity(const ent* e, const char* layer, int color, short lineStyleIndex, double width,
                   bool visible) {
  short aci = static_cast<short>(color);
  switch (e->type) {
    case ENT_POINT:
      AddPoint(e->geom.point.position, layer, aci, lineStyleIndex, visible);
      break;
    case ENT_LINE:
      AddLine(e->geom.line.start, e->geom.line.end, layer, aci, lineStyleIndex, width, visible);
      break;
    case ENT_ARC:
      export_arc(&e->geom.arc, layer, aci, lineStyleIndex, width, visible);
      break;
    case ENT_SPLINE:
      export_spline(e, layer, aci, lineStyleIndex, width, visible);
      break;
    case ENT_NOTE:
      export_note(e, layer, aci, lineStyleIndex, width, visible);
      break;
    case ENT_LEADER:
      export_leader(e, layer, aci, lineStyleIndex, visible);
      break;
    case ENT_DIMENSION:
      export_dimension(e, layer, aci, lineStyleIndex, visible);
      break;
    case ENT_NURBS:
      export_nurbs(e, layer, aci, lineStyleIndex, width, visible);
      break;
    case ENT_SURFACE:
    case ENT_SOLID:
      export_body(e, layer, aci, lineStyleIndex, visible);
      break;
    case ENT_SEGLIST: {
      int n = 0;
      double* pairs = nullptr;
      if (get_segment_pairs(e, &n, &pairs)) {
        // Each segment takes six doubles, start then end: segment 2 has its start at pairs[12] and
        // its end at pairs[15].
        for (int i = 0; i < n; ++i)
          AddLine(pairs + 6 * i, pairs + 6 * i + 3, layer, aci, lineStyleIndex, 0.0, visible);
        // After a successful call the buffer belongs to this function, which releases it with
        // free.
        std::free(pairs);
      }
      break;
    }
    default:
      break;
  }
}

void export_entities() {
  short selection = saving_with_mask() ? (1 | 4) : 1;
  db_list_ent_type* cursor = db_start;
  db_list_ent_type* eptr = nullptr;
  ent e{};
  char ok = 0;
  get_raw_ent(0, &cursor, &eptr, &e, selection, kExportTypes, &ok);
  export_levels();
  std::vector<std::string> groups;
  while (ok) {
    if (e.flags & selection) {
      try {
        int color = 0;
        char layer[kExportLayerNameSize];
        short style = 0;
        double width = 0.0;
        get_export_attributes(&e, &color, layer, &style, &width);
        // A blanked entity is still written, but as invisible.
        bool visible = (e.flags & ENT_FLAG_BLANKED) == 0;
        export_entity(&e, layer, color, style, width, visible);
        if (get_entity_groups(eptr, groups)) {
          for (const std::string& g : groups) {
            char block[260];
            // The prefix keeps group names apart from the words SetTargetBlock reserves: a group
            // "MODEL_SPACE" becomes "OdaMODEL_SPACE". Three letters, at most 256 characters and
            // the terminator just fit the 260 bytes.
            std::snprintf(block, sizeof block, "Oda%.256s", g.c_str());
            SetTargetBlock(block);
            export_entity(&e, layer, color, style, width, visible);
          }
        }
      } catch (...) {
        // the entity, or its remaining copies, is missing from the file
      }
      // Stands outside the try, so that a copy that failed in a group's block cannot leave the
      // next entity aimed there.
      SetTargetBlock("MODEL_SPACE");
    }
    get_raw_ent(0, &cursor, &eptr, &e, selection, kExportTypes, &ok);
    // An escape ends the walk after the current entity; ExportDrawing still writes what has been
    // collected.
    if (ok && esc_flag) ok = 0;
  }
}
