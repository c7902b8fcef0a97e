#pragma once
// Database objects as the DWG records a writer encodes: for one object and a
// release, its type (fixed, or the number of its class in the class list),
// names, owner, reactors, extension dictionary, extended data, common entity
// data, table record name and flags, its own fields as groups (taken through
// its field description, as the DXF writer takes them) and the links that
// tie it to other objects (the inverse of what the linker reads).

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class OdDbDatabase;
class OdDbEntity;
class OdDbProxyData;
class OdDbObject;

namespace dwg {

// Why a file of the release can hold no record of the object (its class has
// no DWG form, or none that is written yet); null when it can.
const char* dwgNoFormReason(const OdDbObject* object, DwgVersion version);
// The name a left-out object is reported by: its DXF name, or its class's.
std::string dwgReportNameOf(const OdDbObject* object);

// The classes a file of the release declares for the objects of the database
// (numbered from 500 in order), each with its instance count; objects whose
// handles are in `leftOut` are not counted.
std::vector<DwgClassDef> dwgClassesFor(OdDbDatabase* db, DwgVersion version,
                                       const std::unordered_set<std::uint64_t>* leftOut = nullptr);

class DwgRecordLinks;

// Builds the records of one database for one release; what it learns about
// the drawing's lists (entity chains) is kept between objects.
class DwgRecordBuilder {
public:
  DwgRecordBuilder(OdDbDatabase* db, DwgVersion version, const std::vector<DwgClassDef>& classes);
  ~DwgRecordBuilder();
  DwgRecordBuilder(const DwgRecordBuilder&) = delete;
  DwgRecordBuilder& operator=(const DwgRecordBuilder&) = delete;

  // Objects the file leaves out: every link to them is written null (dropped
  // from reactor, dictionary, table, group and entity lists).
  void leaveOut(std::unordered_set<std::uint64_t> handles);

  DwgRecord recordOf(const OdDbObject* object) const;
  // The object type: fixed, or the class number; 0 when the object has no
  // DWG form.
  int typeOf(const OdDbObject* object) const;

private:
  void entityCommon(const OdDbEntity& e, DwgRecord& r) const;
  void extendedData(const OdDbObject* object, DwgRecord& r) const;
  void ownFields(const OdDbObject* object, DwgRecord& r) const;
  void structuralFields(const OdDbObject* object, DwgRecord& r) const;
  void proxyContents(const OdDbProxyData& proxy, int classNumber, DwgRecord& r) const;
  // The number of the object's class in the class section; 0 when not listed.
  int classNumberOf(const OdDbObject* object) const;
  void dropLinksToLeftOut(DwgRecord& r) const;
  bool isLeftOut(std::uint64_t handle) const { return handle && m_leftOut.count(handle) != 0; }

  OdDbDatabase* m_db;
  DwgVersion m_version;
  std::vector<DwgClassDef> m_classes;
  std::unique_ptr<DwgRecordLinks> m_links; // caches the chains it works out
  std::unordered_set<std::uint64_t> m_leftOut;
};

// The next free handle after every object of the database.
std::uint64_t dwgHandseedOf(OdDbDatabase* db);

} // namespace dwg
