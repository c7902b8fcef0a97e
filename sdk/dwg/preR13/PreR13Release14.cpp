/*
 * Translates an AC1.40 drawing straight into DXF groups in one pass over the header and the entity
 * stream. Entities go to r.blocks or r.entities depending on whether a block definition is open,
 * and the layers they use are collected on the way. The layer table is therefore written last,
 * from that set and the header's colour slots. Since records carry no length, a record that cannot
 * be decoded ends the walk.
 */
#include "sdk/dwg/preR13/PreR13Release14.h"

#include <set>

namespace dwg::preR13 {

namespace {

// The header fields read in sequence from 0x2A take 472 bytes and end exactly here (42 + 472 =
// 514).
constexpr std::size_t kFirstEntity = 0x202;
constexpr int kLayerSlots = 128;

void headerVariables(Reading& r, Bytes& b, int& currentLayer, int (&layerColors)[kLayerSlots]) {
  DxfGroupStream& h = r.header;
  h.text(0, "SECTION");
  h.text(2, "HEADER");
  h.text(9, "$ACADVER");
  h.text(1, "AC1.40");
  auto var = [&](const char* name) { h.text(9, name); };
  // $INSBASE fills 0x0C to 0x23. The jump to 0x2A below passes over the 4-byte end address and the
  // entity count, which readRelease14 reads itself.
  b.seek(0x0C);
  var("$INSBASE"), h.point(10, b.rd3());
  b.seek(0x2A);
  var("$EXTMIN"), h.point(10, b.rd3());
  var("$EXTMAX"), h.point(10, b.rd3());
  var("$LIMMIN"), h.point(10, b.rd2(), false);
  var("$LIMMAX"), h.point(10, b.rd2(), false);
  var("$VIEWCTR"), h.point(10, b.rd3(), false);
  var("$VIEWSIZE"), h.real(40, b.rd());
  var("$SNAPMODE"), h.integer(70, b.rs());
  double snap = b.rd();
  // One stored spacing serves both axes, so 0.5 becomes the point 0.5, 0.5; the grid below works
  // the same way.
  var("$SNAPUNIT"), h.point(10, Point3{snap, snap, 0}, false);
  var("$GRIDMODE"), h.integer(70, b.rs());
  double grid = b.rd();
  var("$GRIDUNIT"), h.point(10, Point3{grid, grid, 0}, false);
  var("$ORTHOMODE"), h.integer(70, b.rs());
  var("$REGENMODE"), h.integer(70, b.rs());
  var("$FILLMODE"), h.integer(70, b.rs());
  var("$TEXTSIZE"), h.real(40, b.rd());
  var("$TRACEWID"), h.real(40, b.rd());
  currentLayer = b.rs();
  var("$CECOLOR"), h.integer(62, b.rs());
  // All 128 words have to be read, whether the layer is used or not, to reach the fields behind
  // them.
  for (int& c : layerColors) c = b.rs();
  b.skip(8);
  b.skip(8);  // display aspect ratio
  var("$LUNITS"), h.integer(70, b.rs());
  var("$LUPREC"), h.integer(70, b.rs());
  b.skip(4);
  var("$AXISMODE"), h.integer(70, b.rs());
  var("$AXISUNIT"), h.point(10, b.rd2(), false);
  var("$SKETCHINC"), h.real(40, b.rd());
  var("$FILLETRAD"), h.real(40, b.rd());
  if (currentLayer >= 0 && currentLayer < kLayerSlots)
    var("$CLAYER"), h.text(8, std::to_string(currentLayer));
  h.text(0, "ENDSEC");
}

// A layer colour slot: 255 marks a layer never used; 0 stands for the default colour.
int layerColor(int stored) { return stored <= 0 || stored > 255 ? 7 : stored; }

}  // namespace

void readRelease14(Reading& r) {
  Bytes b(r.data, r.size);
  b.seek(0x24);
  std::size_t used = b.rl();
  b.rsu();  // number of entities, erased ones included
  int currentLayer = 0;
  int colors[kLayerSlots];
  headerVariables(r, b, currentLayer, colors);
  if (b.failed() || b.malformed()) {
    r.damage("file header", "the header does not read", "header defaults");
    return;
  }
  // used is a file offset, not a length. When it equals kFirstEntity the drawing is empty and the
  // loop below does not run.
  std::size_t end = used;
  if (used < kFirstEntity || used > r.size) {
    r.damage("file header", "entities end at " + hexOffset(used) + ", outside the file",
             "read to the file's end");
    end = r.size;
  }

  // The set keeps the layers unique and in ascending order; layer 0 gets a record in any case.
  std::set<int> layers{0};
  if (currentLayer >= 0 && currentLayer < kLayerSlots) layers.insert(currentLayer);
  for (int i = 0; i < kLayerSlots; ++i)
    if (colors[i] != 255) layers.insert(i);

  r.blocks.text(0, "SECTION");
  r.blocks.text(2, "BLOCKS");
  r.entities.text(0, "SECTION");
  r.entities.text(2, "ENTITIES");
  // Limiting the reader to end keeps the last record from running into bytes behind the entities.
  Bytes s(r.data, end);
  s.seek(kFirstEntity);
  bool inBlock = false;
  // A record needs at least its kind and layer words, 4 bytes; a shorter rest is ignored.
  while (s.left() >= 4) {
    std::size_t at = s.pos();
    int kind = s.rs();
    // An erased entity has its kind negated, so -1 is an erased LINE. Its fields are still
    // decoded, as that is the one way to find the next record.
    bool erased = kind < 0;
    if (erased) kind = -kind;
    int layer = s.rs();
    // The groups gather here and are appended after the failure test, so a half-read entity does
    // not reach the output.
    DxfGroupStream rec;
    auto head = [&](const char* name) {
      rec.text(0, name);
      rec.text(8, std::to_string(layer));
    };
    switch (kind) {
      case 1:
        head("LINE"), rec.point(10, s.rd2()), rec.point(11, s.rd2());
        break;
      case 2:
        head("POINT"), rec.point(10, s.rd2());
        break;
      case 3:
        head("CIRCLE"), rec.point(10, s.rd2()), rec.real(40, s.rd());
        break;
      case 4:
        head("SHAPE"), rec.point(10, s.rd2()), rec.real(40, s.rd()), rec.angle(50, s.rd());
        s.rs();  // shape number
        break;
      case 5:
        head("REPEAT");
        break;
      case 6:
        head("ENDREP"), rec.integer(70, s.rs()), rec.integer(71, s.rs());
        rec.real(40, s.rd()), rec.real(41, s.rd());
        break;
      case 7: {
        head("TEXT");
        rec.point(10, s.rd2());
        rec.real(40, s.rd());
        double angle = s.rd();
        rec.text(1, s.tv());
        // The angle is stored before the string but written after it, and left out when zero.
        if (angle != 0.0) rec.angle(50, angle);
        break;
      }
      case 8:
        head("ARC"), rec.point(10, s.rd2()), rec.real(40, s.rd());
        rec.angle(50, s.rd()), rec.angle(51, s.rd());
        break;
      case 9:
      case 11:
        head(kind == 9 ? "TRACE" : "SOLID");
        for (int i = 0; i < 4; ++i) rec.point(10 + i, s.rd2());
        break;
      case 10:
        // The string is read to step over it. With no head written, rec stays empty and is skipped
        // below.
        s.tv();
        break;  // loads a shape file
      case 12: {
        std::string name = s.tv();
        Point3 base = s.rd2();
        // Tested after the name and base point, which have to be consumed for an erased block too.
        if (erased) break;
        if (inBlock) {
          r.damage("BLOCK at " + hexOffset(at), "inside another block", "block closed here");
          writeBlockEnd(r.blocks);
        }
        writeBlockBegin(rec, name, 0, base);
        inBlock = true;
        break;
      }
      case 13:
        if (erased) break;
        head("ENDBLK");
        if (!inBlock) {
          r.damage("ENDBLK at " + hexOffset(at), "outside a block", "left out");
          // Emptying the record makes the test below the switch skip it.
          rec.rollback(0);
        }
        break;
      case 14:
        head("INSERT");
        rec.text(2, s.tv());
        rec.point(10, s.rd2());
        rec.real(41, s.rd());
        rec.real(42, s.rd());
        rec.angle(50, s.rd());
        break;
      default:
        r.damage("entity at " + hexOffset(at), "unknown entity kind " + std::to_string(kind),
                 "rest of the drawing left out");
        // The length of an unknown kind cannot be known, so the next record cannot be found.
        // Moving to the end makes the loop condition false.
        s.seek(end);
        continue;
    }
    if (s.failed() || s.malformed()) {
      r.damage("entity at " + hexOffset(at),
               s.failed() ? "the drawing ends inside it" : "value out of range",
               "rest of the drawing left out");
      break;
    }
    if (erased || rec.bytes().empty()) continue;
    // A layer whose slot is marked 255 still gets a table record once an entity uses it.
    if (layer >= 0 && layer < kLayerSlots) layers.insert(layer);
    (inBlock ? r.blocks : r.entities).append(rec);
    // Cleared after the append, so that ENDBLK itself still goes to the blocks section.
    if (kind == 13) inBlock = false;
  }
  if (inBlock) {
    r.damage("blocks", "last block has no ENDBLK", "block closed at the drawing's end");
    writeBlockEnd(r.blocks);
  }
  r.blocks.text(0, "ENDSEC");
  r.entities.text(0, "ENDSEC");

  // Written last because the set of layers is complete only after the walk.
  DxfGroupStream& t = r.tables;
  t.text(0, "SECTION");
  t.text(2, "TABLES");
  t.text(0, "TABLE");
  t.text(2, "LAYER");
  t.integer(70, static_cast<int>(layers.size()));
  for (int layer : layers) {
    t.text(0, "LAYER");
    t.text(2, std::to_string(layer));
    t.integer(70, 0);
    t.integer(62, layer < kLayerSlots ? layerColor(colors[layer]) : 7);
  }
  t.text(0, "ENDTAB");
  t.text(0, "ENDSEC");
}

}  // namespace dwg::preR13
