#pragma once

// Walks the visible model-space entities of every corpus drawing that opens with a plain
// read; damaged drawings are left out, as the import run takes them through its recovery.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"

template <typename Visit>
void forEachCorpusModelSpaceEntity(Visit visit) {
  for (const auto& file : std::filesystem::recursive_directory_iterator(QV_CORPUS_DIR)) {
    const std::string ext = file.path().extension().string();
    if (ext != ".dxf" && ext != ".dwg") continue;
    SCOPED_TRACE(file.path().string());
    MyServices services;
    OdDbDatabasePtr drawing;
    try {
      drawing = services.readFile(file.path().string().c_str());
    } catch (const OdError&) {
      continue;
    }
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull() || e->visibility() == OdDb::kInvisible) continue;
      visit(e.get());
    }
  }
}
