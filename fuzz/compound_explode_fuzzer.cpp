// Reads arbitrary bytes as a DXF drawing, then breaks every hatch, proxy, table, arc
// dimension and attribute definition of its blocks into simple entities, as an import
// does: whatever the loops, patterns, grids and proxy-graphics streams hold, nothing may
// read outside its buffer, crash, hang or make an absurd number of pieces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbProxyGraphics.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxInput = 80 * 1024;  // max_len of compound_explode_fuzzer.options
  if (size > kMaxInput) return 0;
  static OdStaticRxObject<MyServices> svcs;
  static bool started = (odInitialize(&svcs), true);
  (void)started;
  std::vector<char> buf(data, data + size);
  dxf::ReadRequest req;
  req.data = buf.data();
  req.size = buf.size();
  req.services = &svcs;
  OdDbDatabasePtr db;
  try {
    db = dxf::readDxf(req);
  } catch (const OdError&) {
    return 0;
  }
  if (db.isNull()) return 0;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
  if (blocks.isNull()) return 0;
  for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->getRecordId().openObject().get());
    if (block.isNull()) continue;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull()) continue;
      OdRxObjectPtrArray pieces;
      try {
        if (e->isKindOf(OdDbHatch::desc()) || e->isKindOf(OdDbProxyEntity::desc()) ||
            e->isKindOf(OdDbTable::desc()) || e->isKindOf(OdDbArcDimension::desc()) ||
            e->isKindOf(OdDbAttributeDefinition::desc()))
          e->explode(pieces);
        if (!e->proxyGraphics().isEmpty()) oddbExplodeProxyGraphics(e.get(), e->proxyGraphics(), pieces);
      } catch (const OdError&) {
      }
      if (pieces.size() > 2000000) __builtin_trap();
    }
  }
  return 0;
}
