#pragma once

class OdDbDatabase;
class OdDbObjectId;

// Hands an open drawing to the conversion: layers become host levels, then every entity
// of model space and of the paper-space layouts goes, in order, to its class's handler.
// The walker keeps no state; the paper-space flag and the viewport transform it reads are
// module state of the import.
class DrawingWalker {
 public:
  void walkDatabase(OdDbDatabase* db, int depth) const;
  void importLayers(OdDbDatabase* db, int depth) const;
  // Model space and the layouts in block-table order; ordinary blocks are passed over.
  // During a viewport re-walk the walk stops at the active paper space.
  void walkBlocks(OdDbDatabase* db, int depth) const;
  void dispatchEntity(const OdDbObjectId& id, int depth) const;
};
