// Which class a DXF record becomes. Most record names name one class; a few (POLYLINE, VERTEX,
// DIMENSION, INSERT) stand for several, told apart by their flags, and names the SDK does not
// know come from the file's CLASSES section or become proxies.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/db/OdDbEntity.h"
#include "sdk/dxf/DxfReadContext.h"
#include "sdk/dxf/DxfRecord.h"

namespace dxf {

// The kind of complex entity whose sub-entities follow it up to SEQEND.
enum class PolylineKind { kNone, k2d, k3d, kMesh, kPolyFace, kInsert };

struct ClassEntry {
  std::string dxfName;
  OdString className;
  OdString appName;
  int proxyFlags = 0;
  bool isEntity = false;
  int number = 0;  // the class number a DWG gives it: 500 on, in the order of the section
};

// The CLASSES section of the file being read, by record name (case-insensitive).
class ClassTable {
 public:
  void add(ClassEntry entry);
  const ClassEntry* find(std::string_view dxfName) const;
  // The entry a proxy record's class number (its group 91) names; null when none.
  const ClassEntry* findNumber(std::int64_t number) const;

 private:
  std::unordered_map<std::string, ClassEntry> byName_;
  std::vector<std::string> byNumber_;  // from 500
  int count_ = 0;
};

// The class for an entity record; null when neither the SDK nor the application knows it.
OdRxClass* chooseEntityClass(const Record& r, PolylineKind openComplex, const ClassTable& classes);
// The class for a record of the OBJECTS section; null when unknown.
OdRxClass* chooseObjectClass(const Record& r, const ClassTable& classes);
// The complex kind an entity opens (a polyline, or a block reference with attributes following).
PolylineKind complexKindOf(const OdDbEntity* entity, const Record& r);
// A proxy keeping a record of an unknown class.
OdDbObjectPtr makeProxy(const Record& r, const ClassTable& classes, bool entity, ReadContext& ctx);

}  // namespace dxf
