/*
 * Drives the import from a database built in memory to the host's entity list, so that a test can
 * compare what went in with what was stored. SetUp resets the globals and then creates the
 * database; a test adds entities to modelSpace or to blocks, ConvertEntity fills the host list,
 * and stored() copies it out. The host list and the import settings are globals, so a test that
 * converts more than once calls db_clear in between when it wants to count the last pass alone.
 */
#pragma once

// A drawing made in memory and a clean host and import state for each test; helpers to
// convert the drawing's model space and to read what the host stored.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "host/HostApi.h"
#include "import/ConvertEntity.h"
#include "import/ExpansionLimits.h"
#include "import/host/DimCollectors.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "import/host/LevelTable.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdRxSystemServices.h"

class ConvertFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services);
    host_reset_globals();
    db_clear();
    views_reset();
    mTableClear();
    levels_reset();
    free_level_table();
    clear_insert_xform_stack();
    clear_viewport_xform();
    clear_clip_window();
    reset_conversion_budget();
    dimCollectMode = 0;
    clear_dim_collectors();
    // All bits set lets the entity types through; a test filters one out by clearing its bit.
    std::memset(dwg_ent_mask, 0xFF, sizeof dwg_ent_mask);
    for (auto& row : ent_type_table) row.count = 0;
    scan_only = 0;
    esc_flag = 0;
    blank_paper_space = 0;
    in_paper_space = 0;
    importColor = 3;
    importLevel = 1;
    importLineStyle = 1;
    set_import_attributes(-1, -1, -1, 1.0, 0);
    db = oddbCreateDatabase(true);
    modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    import_layer("0", 7, 1, 0);
  }
  void TearDown() override {
    // The record goes before the database it belongs to, and both go before odUninitialize shuts
    // the library down.
    modelSpace = nullptr;
    db = nullptr;
    free_level_table();
    clear_insert_xform_stack();
    odUninitialize();
  }

  // The entity stays open through the returned pointer, so a test may set its points after adding
  // it.
  template <class T>
  OdSmartPtr<T> add(OdSmartPtr<T> entity) {
    entity->setDatabaseDefaults(db.get());
    modelSpace->appendOdDbEntity(entity.get());
    return entity;
  }

  // A block record, references to it and lines in it.
  OdDbBlockTableRecordPtr block(const char* name, const OdGePoint3d& origin) {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
    rec->setName(name);
    rec->setOrigin(origin);
    table->add(rec.get());
    return rec;
  }
  // Both records must already be in a database, as block() leaves them: the owner supplies the
  // database and the target its object id.
  static OdDbBlockReferencePtr reference(OdDbBlockTableRecord* owner,
                                         const OdDbBlockTableRecord* target, const OdGePoint3d& at,
                                         const OdGeScale3d& scale, double rotation,
                                         const OdGeVector3d& normal) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(owner->database());
    ref->setBlockTableRecord(target->objectId());
    ref->setPosition(at);
    ref->setScaleFactors(scale);
    ref->setRotation(rotation);
    ref->setNormal(normal);
    owner->appendOdDbEntity(ref.get());
    return ref;
  }
  static OdDbLinePtr line(OdDbBlockTableRecord* owner, const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setDatabaseDefaults(owner->database());
    l->setStartPoint(a);
    l->setEndPoint(b);
    owner->appendOdDbEntity(l.get());
    return l;
  }

  // Every entity of model space, top level, as the walk hands them over.
  void convertModelSpace() {
    // The default iterator passes over erased entities, which lets a test erase a reference and
    // walk the same space again.
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (!e.isNull()) ConvertEntity(e.get(), 0);
    }
  }

  // Returns copies in list order, so they outlast a later db_clear. The two cursors carry the
  // position from one get_raw_ent call to the next, and ok starts at 0 each time so that the loop
  // ends unless the call reports an entity.
  static std::vector<ent> stored(long mask = 0x1F1FFF) {
    std::vector<ent> out;
    db_list_ent_type* cursor = db_start;
    db_list_ent_type* eptr = nullptr;
    for (;;) {
      ent e;
      char ok = 0;
      get_raw_ent(0, &cursor, &eptr, &e, 1, mask, &ok);
      if (!ok) break;
      out.push_back(e);
    }
    return out;
  }
  static size_t storedCount(long mask) { return stored(mask).size(); }

  // Declared first and so destroyed last: members go in reverse order, and the smart pointers
  // below must not outlive the services.
  OdStaticRxObject<OdRxSystemServices> services;
  OdDbDatabasePtr db;
  OdDbBlockTableRecordPtr modelSpace;
};

inline double dist3(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}
inline double dist3(const double a[3], const OdGePoint3d& b) {
  const double q[3] = {b.x, b.y, b.z};
  return dist3(a, q);
}

#define EXPECT_PT_NEAR(a, b, eps) EXPECT_LE(dist3((a), (b)), (eps))
