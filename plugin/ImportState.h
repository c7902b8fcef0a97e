// What one import shares between its driver, its conversion and the import dialogs:
// the options record, the entity-type mask and its file, the entity-type table with the
// counts of a scan and the scan report, the run's flags, the Escape latch, the
// paper-space flag, the clip window and the fallback colour, level and line style.
#pragma once

#include <cstdint>

// The import options record.
struct dwgRdStruct {
  char file[256];  // drawing path, at most 255 bytes and a NUL
  std::int32_t getSolids;
  std::int32_t getSolidsViaStitching;
  std::int32_t getEdges;
  std::int32_t repairSolids;
  std::int32_t badSurfLev;
  std::int32_t blankPS;
  std::int32_t breakDF;
  std::uint8_t mask[5];  // bit i of byte k: row 8k+i of ent_type_table
};

// One row of the entity-type table: the count of a scan and the name as the scan
// report writes it (17 characters padded with blanks, then NULs).
struct entTypeCount {
  std::int32_t count;
  char name[20];
};

constexpr int kEntTypeRows = 42;
constexpr int kMaskedEntTypeRows = 40;  // rows 40 and 41 have no mask bit

extern entTypeCount ent_type_table[kEntTypeRows];

extern std::uint8_t dwg_ent_mask[5];
extern std::uint8_t saved_ent_mask[5];
extern std::uint8_t ent_mask_forced;
extern std::int32_t break_dims;
extern std::int32_t blank_paper_space;
extern std::int32_t scan_only;
extern std::int32_t esc_flag;
extern std::uint8_t in_paper_space;

struct ClipWindow {
  std::uint8_t on;
  double xmin, xmax, ymin, ymax;
};
extern ClipWindow clipWindow;

extern std::uint8_t importColor;
extern std::int32_t importLevel;
extern std::uint16_t importLineStyle;

std::int32_t get_break_dims();
std::int32_t get_blank_paper_space();
std::int32_t get_scan_only();
std::uint8_t get_in_paper_space();
void set_in_paper_space(std::uint8_t on);
// Latches the first Escape the host reports; non-zero from then on until a run clears it.
std::int32_t esc_pressed();
void clear_clip_window();
void set_clip_window(const double window[4]);

// Non-zero when entity type `type` is on in `mask` (null: dwg_ent_mask). Types without
// a mask bit (outside 0..39) are always on.
std::uint32_t is_ent_type_on(std::int16_t type, const std::uint8_t* mask);
void force_all_ent_types();
void restore_ent_types();
// Counts one entity of table row `row`; rows outside the table are ignored.
void count_ent_type(std::int16_t row);

// Each returns the value it replaces. A negative colour means the host's current colour.
std::int16_t set_import_color(std::int16_t color);
std::int32_t set_import_level(std::int32_t level);
std::int16_t set_import_line_style(std::uint16_t lineStyle);

// The mask file "DWG.MSK" in the current folder: five mask bytes, each 0x0A stored as
// 0x0D 0x0A. Reading starts from every type on, so a missing, empty or short file
// leaves the types it does not give on.
void ReadDwgMask(std::uint8_t mask[5]);
void WriteDwgMask(const std::uint8_t mask[5]);

// Writes the scan report of the counts in ent_type_table to the file `report`: CRLF line
// ends, texts in the ANSI code page. Nothing is written when the file cannot be made.
void WriteScanReport(const char* drawing, const char* report);
