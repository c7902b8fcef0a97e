/*
 * Walks an open drawing once and turns the result into text or JSON. The census is gathered in
 * three passes: layers, then layouts, then blocks. The layout pass must come before the block
 * pass, because it records which block records belong to layouts, and those are left out of the
 * block list. Both writers work only from the finished census and never touch the drawing. The
 * audit figures are not gathered here; they stay zero unless the caller fills them in before
 * writing.
 */
#include "DrawingCensus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbProxy.h"

namespace {

// Counts only what the block holds directly: an inserted block adds one to its own entity name,
// and its contents are not followed.
DrawingCensus::Counts countEntities(const OdDbBlockTableRecord* block) {
  DrawingCensus::Counts counts;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    // An entity that cannot be opened is skipped and not counted.
    if (!entity) continue;
    // A proxy counts as the kind of entity it stands for, as the drawing's
    // twin in the other format names it.
    OdString name = entity->dxfName();
    if (auto* proxy = dynamic_cast<const OdDbProxyEntity*>(entity.get()))
      if (!proxy->originalDxfName().isEmpty()) name = proxy->originalDxfName();
    // A new name starts at zero, and the map keeps names sorted, so equal drawings give equal
    // output.
    ++counts[name.toUtf8()];
  }
  return counts;
}

// Appends s as a quoted JSON string. Bytes are taken as unsigned so that UTF-8 bytes from 0x80 up
// pass through unchanged and are not mistaken for control characters.
void appendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void appendCounts(std::string& out, const DrawingCensus::Counts& counts) {
  out += '{';
  bool first = true;
  for (const auto& [name, n] : counts) {
    if (!first) out += ", ";
    first = false;
    appendJsonString(out, name);
    out += ": " + std::to_string(n);
  }
  out += '}';
}

std::string countsText(const DrawingCensus::Counts& counts) {
  int total = 0;
  std::string parts;
  for (const auto& [name, n] : counts) {
    total += n;
    parts += (parts.empty() ? "" : ", ") + name + " " + std::to_string(n);
  }
  std::string s = std::to_string(total) + (total == 1 ? " entity" : " entities");
  return parts.empty() ? s : s + " (" + parts + ")";
}

}  // namespace

DrawingCensus takeCensus(OdDbDatabase* db, const std::string& file) {
  DrawingCensus c;
  c.file = file;
  const char* ver = OdDb::acadVerOf(db->originalFileVersion());
  // A version without a known name gives a null pointer, which must not reach the string.
  c.version = ver ? ver : "";

  if (OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject().get())) {
    for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
      if (OdDbSymbolTableRecordPtr r = it->getRecord()) c.layers.push_back(r->getName().toUtf8());
  }

  struct Found {
    int tab;
    std::size_t order;
    DrawingCensus::Space space;
  };
  std::vector<Found> layouts;
  OdDbObjectIdArray layoutBlocks;
  if (OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject().get())) {
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
      if (!layout) continue;
      Found f{layout->getTabOrder(), layouts.size(), {layout->getLayoutName().toUtf8(), {}}};
      OdDbObjectId blockId = layout->getBlockTableRecordId();
      // A layout whose block cannot be opened is still listed, with no entities, and its block is
      // not recorded as counted.
      if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get())) {
        f.space.entities = countEntities(block.get());
        layoutBlocks.append(blockId);
      }
      layouts.push_back(std::move(f));
    }
  }
  // The dictionary's order is not the tab order. The stable sort keeps layouts with equal tab
  // numbers as they were found: tabs 1, 0, 1 become 0, then the two ones in their first order.
  std::stable_sort(layouts.begin(), layouts.end(),
                   [](const Found& a, const Found& b) { return a.tab < b.tab; });
  for (Found& f : layouts) c.layouts.push_back(std::move(f.space));

  if (OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get())) {
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
      if (!block || block->isLayout()) continue;
      // A block reached through a layout was counted there and must not appear twice.
      if (std::find(layoutBlocks.begin(), layoutBlocks.end(), block->objectId()) != layoutBlocks.end())
        continue;
      std::string name = block->getName().toUtf8();
      // Spaces without a layout of their own are still spaces, not blocks.
      std::string upper = name;
      // Names are compared in upper case and by prefix, so "*Paper_Space0" is recognised as well.
      // The cast matters because toupper is undefined for negative char values.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (upper.rfind("*MODEL_SPACE", 0) == 0 || upper.rfind("*PAPER_SPACE", 0) == 0) continue;
      c.blocks.push_back({name, countEntities(block.get())});
    }
  }
  return c;
}

// Layers and layouts are arrays, which keeps their order, while blocks form an object keyed by
// block name.
std::string censusJson(const DrawingCensus& c) {
  std::string out = "{\"file\": ";
  appendJsonString(out, c.file);
  out += ", \"version\": ";
  appendJsonString(out, c.version);
  out += ", \"layers\": [";
  for (std::size_t i = 0; i < c.layers.size(); ++i) {
    if (i) out += ", ";
    appendJsonString(out, c.layers[i]);
  }
  out += "], \"layouts\": [";
  for (std::size_t i = 0; i < c.layouts.size(); ++i) {
    if (i) out += ", ";
    out += "{\"name\": ";
    appendJsonString(out, c.layouts[i].name);
    out += ", \"entities\": ";
    appendCounts(out, c.layouts[i].entities);
    out += '}';
  }
  out += "], \"blocks\": {";
  for (std::size_t i = 0; i < c.blocks.size(); ++i) {
    if (i) out += ", ";
    appendJsonString(out, c.blocks[i].name);
    out += ": {\"entities\": ";
    appendCounts(out, c.blocks[i].entities);
    out += '}';
  }
  out += "}, \"audit\": {\"found\": " + std::to_string(c.auditFound) +
         ", \"fixed\": " + std::to_string(c.auditFixed) + "}}\n";
  return out;
}

std::string censusText(const DrawingCensus& c) {
  std::string out = "file: " + c.file + "\nrelease: " + c.version + "\n";
  out += "layers (" + std::to_string(c.layers.size()) + "):";
  // The first name follows a space and the others a comma, so no layers gives just "layers (0):".
  for (std::size_t i = 0; i < c.layers.size(); ++i) out += (i ? ", " : " ") + c.layers[i];
  out += "\n";
  for (const auto& l : c.layouts) out += "layout " + l.name + ": " + countsText(l.entities) + "\n";
  out += "blocks (" + std::to_string(c.blocks.size()) + ")" + (c.blocks.empty() ? "\n" : ":\n");
  for (const auto& b : c.blocks) out += "  " + b.name + ": " + countsText(b.entities) + "\n";
  out += "audit: " + std::to_string(c.auditFound) + " errors found, " + std::to_string(c.auditFixed) +
         " fixed\n";
  return out;
}
