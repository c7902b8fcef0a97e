#pragma once
// One decoded DWG object before it becomes a database object: its common data,
// its own fields as DXF-style groups (so that the class descriptions that read
// DXF can take them), and the structural handles the linker needs.

#include "sdk/dwg/DwgBitReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dwg {

// One field value, tagged with the DXF group code that carries the same value.
struct DwgGroup {
  enum class Kind : std::uint8_t { Int, Real, Angle, Point, Text, Handle, Binary };
  int code = 0;
  Kind kind = Kind::Int;
  std::int64_t i = 0;    // Int; Handle (absolute handle value); Point: 2 when DXF gives x and y only
  DwgPoint3d p;          // Real/Angle in p.x (angles in radians); Point
  std::u16string s;      // Text
  std::vector<std::uint8_t> bin; // Binary

  double real() const { return p.x; }
};

// Common entity data (the parts a DXF file carries as 8, 6, 62, 48, ...).
struct DwgEntityCommon {
  int entityMode = 2;             // 0 owner handle, 1 paper space, 2 model space
  DwgColor color;
  double linetypeScale = 1.0;
  int linetypeFlags = 0;          // 0 ByLayer, 1 ByBlock, 2 Continuous, 3 handle
  int plotStyleFlags = 0;
  int materialFlags = 0;
  int shadowFlags = 0;
  int visualStyleBits = 0;        // 2010+: full, face, edge visual style handles stored
  int invisibility = 0;
  int lineweightCode = 29;        // 29 ByLayer
  bool noLinks = false;           // R13-R2000: neighbours are handle +-1
  bool hasGraphics = false;
  std::vector<std::uint8_t> graphics; // proxy graphics bytes, if any
  bool hasDataStoreData = false;  // 2013+: data of this entity is kept in the data store
  std::uint64_t layer = 0, linetype = 0, plotStyle = 0, material = 0, colorBook = 0;
  std::uint64_t prevEntity = 0, nextEntity = 0; // R13-R2000 chain
};

// Handles that tie objects together; which ones are set depends on the type.
struct DwgLinks {
  std::vector<std::uint64_t> entries;   // control entries, dictionary items, group members
  std::vector<std::u16string> names;    // dictionary item names (parallel to entries)
  std::vector<std::uint8_t> entryCodes; // how a dictionary holds each item: 2 soft, 3 hard owner (parallel to entries)
  std::vector<std::uint64_t> owned;     // 2004+: block entities, vertices, attributes
  std::uint64_t first = 0, last = 0;    // R13-R2000 chains (block entities, vertices, attributes)
  std::uint64_t seqend = 0;
  std::uint64_t blockEntity = 0, endBlock = 0; // block record's BLOCK and ENDBLK
  std::uint64_t layout = 0;             // block record <-> layout
  std::uint64_t blockRecord = 0;        // layout's block record, insert's block
  std::uint64_t modelSpace = 0, paperSpace = 0; // block control extras
  std::uint64_t byBlock = 0, byLayer = 0;       // linetype control extras
  std::uint64_t defaultEntry = 0;       // dictionary with default
  std::vector<std::uint64_t> extra;     // other ids a proxy or filer keeps
};

// A value the type's fields hold that no DXF group carries, kept under the
// name its recipe gives it so that writing the record again keeps it. Names
// are the recipes' string literals.
struct DwgNamedValue {
  std::string_view name;
  DwgGroup value;
};

// A CMC colour kept by name whole: index in `i`, colour value, name flags and
// whether the value was stored in `p`, colour name in `s`, book name in `bin`
// (UTF-16 code units, low byte first).
inline DwgGroup dwgKeptColor(const DwgColor& c) {
  DwgGroup g;
  g.i = c.index;
  g.p = {static_cast<double>(c.rgb), static_cast<double>(c.flags), c.hasRgb ? 1.0 : 0.0};
  g.s = c.name;
  for (char16_t u : c.bookName) {
    g.bin.push_back(static_cast<std::uint8_t>(u & 0xFF));
    g.bin.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return g;
}

inline DwgColor dwgColorOfKept(const DwgGroup& g) {
  DwgColor c;
  c.index = static_cast<std::int16_t>(g.i);
  c.rgb = static_cast<std::uint32_t>(g.p.x);
  c.flags = static_cast<std::uint8_t>(g.p.y);
  c.hasRgb = g.p.z != 0.0;
  c.name = g.s;
  for (std::size_t i = 0; i + 1 < g.bin.size(); i += 2)
    c.bookName.push_back(static_cast<char16_t>(g.bin[i] | (g.bin[i + 1] << 8)));
  return c;
}

// How values were stored where the bits say more than the value: a writer
// that re-encodes the record uses a stored form whenever it still fits the
// value, so that an unchanged record gives back the bits it came from.
struct DwgStoredForms {
  std::vector<DwgHandleRef> handles; // every reference of the handle stream, in order
  std::vector<DwgColor> colors;      // every CMC colour of the type's fields, in order
  std::vector<std::uint16_t> textLengths; // stored length of every T field (a NUL may be counted)
  // T fields whose stored form the text does not give back (bytes after a
  // NUL, \U+ escapes of characters the code page has), as stored: bytes, or
  // UTF-16 little-endian from 2007; by the index of the T field.
  using RawText = std::pair<std::uint32_t, std::string>;
  std::vector<RawText> rawTexts;
  std::vector<std::uint16_t> eedCodePages; // code page of every extended-data string before 2007
  // The bits after the last handle up to the end of the record (padding that
  // some writers leave set), when there are at most 64 of them.
  std::uint64_t tailBits = 0;
  int tailBitCount = 0;
};

struct DwgRecord {
  std::uint64_t handle = 0;
  int type = 0;
  std::string dxfName;                  // "LINE", "LAYER", class name for types >= 500
  std::string recipeName;               // the type whose field order was read (dxfName, or
                                        // the known type an application class extends)
  bool isEntity = false;
  bool known = false;                   // a recipe decoded the type-specific fields
  std::uint64_t owner = 0;
  std::vector<std::uint64_t> reactors;
  std::uint64_t xdictionary = 0;
  std::vector<DwgGroup> eed;            // 1001 app name (as handle), then 10xx items
  DwgEntityCommon ent;
  std::vector<DwgGroup> fields;
  std::vector<DwgNamedValue> kept;      // values without a DXF code, by name
  DwgLinks links;
  // Where parsing puts how the values were stored, and encoding takes it
  // from; not owned, null when nobody asks (reading into a database).
  DwgStoredForms* forms = nullptr;
  // Table records: name and DXF 70 flags assembled from the stored bits.
  std::u16string name;
  int tableFlags = 0;
  // Problems seen while decoding (overrun, bad CRC); the object is still used.
  bool overrun = false;
  bool badCrc = false;
  // Data bits the recipe left unread before the string or handle stream; a
  // recipe that knows its type ends at 0 (a check for decoders, not an error).
  std::int64_t unreadDataBits = 0;
  // From 2007: the record's data ends in a string stream of its own making (a
  // proxy's data of those releases holds its strings, their size and the bit
  // that says they are there), which the encoder adds nothing to.
  bool dataEndsInStrings = false;
};

} // namespace dwg
