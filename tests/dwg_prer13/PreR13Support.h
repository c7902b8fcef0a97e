#pragma once
// What the tests of DWG files before R13 share: a running SDK, the corpus files of
// these releases, reads through the DWG read entry, and each space's entities in
// drawing order (these files have no handles to match twins by).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"

namespace prer13test {

using dwgotest::corpus;
using dwgotest::readBytes;

// Every DWG of the corpus folders of the releases before R13, relative to the corpus.
inline std::vector<std::string> preR13Files() {
  std::vector<std::string> out;
  for (const char* folder : {"r1.4", "r2.6", "r2.10", "r11"}) {
    std::filesystem::path dir = corpus(folder);
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".dwg")
        out.push_back(std::string(folder) + "/" + e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name of a table record, upper case ("null" for none): records are matched by name.
inline std::string nameOf(const OdDbObjectId& id) {
  OdDbObjectPtr o = id.openObject();
  if (auto* r = dynamic_cast<OdDbSymbolTableRecord*>(o.get())) return upper(r->getName().toUtf8());
  return o.isNull() ? "null" : "object";
}

// One block's entities in drawing order, vertices and attributes after their owner.
struct Space {
  std::string name;
  std::vector<OdDbEntityPtr> entities;
  std::map<std::string, int> counts;  // by class, owners only
};

inline std::vector<Space> spacesOf(OdDbDatabase& db) {
  std::vector<Space> out;
  OdDbObjectPtr blocks = db.getBlockTableId().openObject();
  auto* table = dynamic_cast<OdDbSymbolTable*>(blocks.get());
  if (!table) return out;
  for (const OdDbObjectId& id : table->recordIds()) {
    OdDbObjectPtr b = id.openObject();
    auto* btr = dynamic_cast<OdDbBlockTableRecord*>(b.get());
    if (!btr) continue;
    Space s;
    s.name = upper(btr->getName().toUtf8());
    for (const OdDbObjectId& eid : btr->entityIds()) {
      OdDbObjectPtr e = eid.openObject();
      auto* ent = dynamic_cast<OdDbEntity*>(e.get());
      if (!ent) continue;
      ++s.counts[OdString(ent->isA()->name()).toUtf8()];
      s.entities.push_back(OdDbEntityPtr(ent));
      const OdDbOwnedSequence owned = oddbOwnedSequence(ent);
      for (const OdDbObjectId& sid : owned.parts ? *owned.parts : OdDbObjectIdArray())
        if (OdDbObjectPtr so = sid.openObject(); auto* sub = dynamic_cast<OdDbEntity*>(so.get()))
          s.entities.push_back(OdDbEntityPtr(sub));
    }
    out.push_back(std::move(s));
  }
  return out;
}

inline std::vector<std::string> layerNames(OdDbDatabase& db) {
  std::vector<std::string> out;
  OdDbObjectPtr layers = db.getLayerTableId().openObject();
  if (auto* t = dynamic_cast<OdDbSymbolTable*>(layers.get()))
    for (const OdDbObjectId& id : t->recordIds())
      if (OdDbObjectPtr r = id.openObject();
          auto* rec = dynamic_cast<OdDbSymbolTableRecord*>(r.get()))
        out.push_back(upper(rec->getName().toUtf8()));
  std::sort(out.begin(), out.end());
  return out;
}

class PreR13Test : public dwgotest::SdkTest {
 protected:
  // Through the read entry behind readFile (no audit) and recoverFile (with one).
  OdDbDatabasePtr readDwg(const std::vector<std::uint8_t>& bytes, OdDbAuditInfo* audit = nullptr) {
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    dwg::readDwgDatabase(bytes, *db, audit);
    return db;
  }
};

}  // namespace prer13test
