// OdDbDatabase: one drawing in memory.
//
// It owns every object by handle; objects refer to each other by OdDbObjectId.
// Readers create an empty database (oddbCreateDatabase(false)), add objects with
// the handles the file gives, and link tables, records, blocks and dictionaries
// in file order. oddbCreateDatabase(true) gives the default content of a new
// drawing.
#pragma once
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbDate.h"
#include "sdk/db/OdDbDimVars.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbHandleMap.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/rx/OdCodePage.h"
#include "sdk/rx/OdStreamBuf.h"

class OdDbHostAppServices;
class OdDbDatabaseSummaryInfo;

// Header variables with their own accessors: X(NAME, type, DXF group, default).
// Accessors are getNAME() and setNAME(value). Types as in OdDbDimVars.h, plus
// P3 (3-D point), P2 (2-D point) and T (date). H variables are written in DXF as
// the record's name.
namespace qvhdr {
using namespace qvdim;
using P3 = OdGePoint3d;
using P2 = OdGePoint2d;
using T = OdDbDate;
}  // namespace qvhdr

#define QV_HEADERVARS(X)                                              \
  X(INSBASE, P3, 10, OdGePoint3d())                                   \
  X(EXTMIN, P3, 10, OdGePoint3d(1e20, 1e20, 1e20))                    \
  X(EXTMAX, P3, 10, OdGePoint3d(-1e20, -1e20, -1e20))                 \
  X(LIMMIN, P2, 10, OdGePoint2d(0.0, 0.0))                            \
  X(LIMMAX, P2, 10, OdGePoint2d(12.0, 9.0))                           \
  X(ORTHOMODE, B, 70, false)                                          \
  X(REGENMODE, B, 70, true)                                           \
  X(FILLMODE, B, 70, true)                                            \
  X(QTEXTMODE, B, 70, false)                                          \
  X(MIRRTEXT, B, 70, false)                                           \
  X(LTSCALE, D, 40, 1.0)                                              \
  X(ATTMODE, I, 70, 1)                                                \
  X(TEXTSIZE, D, 40, 0.2)                                             \
  X(TRACEWID, D, 40, 0.05)                                            \
  X(TEXTSTYLE, H, 7, OdDbObjectId())                                  \
  X(CLAYER, H, 8, OdDbObjectId())                                     \
  X(CELTYPE, H, 6, OdDbObjectId())                                    \
  X(CECOLOR, C, 62, OdCmColor(OdCmEntityColor::kByLayer))             \
  X(CELTSCALE, D, 40, 1.0)                                            \
  X(CELWEIGHT, L, 370, OdDb::kLnWtByLayer)                            \
  X(DIMSTYLE, H, 2, OdDbObjectId())                                   \
  X(LUNITS, I, 70, 2)                                                 \
  X(LUPREC, I, 70, 4)                                                 \
  X(AUNITS, I, 70, 0)                                                 \
  X(AUPREC, I, 70, 0)                                                 \
  X(ANGBASE, D, 50, 0.0)                                              \
  X(ANGDIR, I, 70, 0)                                                 \
  X(PDMODE, I, 70, 0)                                                 \
  X(PDSIZE, D, 40, 0.0)                                               \
  X(PLINEWID, D, 40, 0.0)                                             \
  X(TILEMODE, B, 70, true)                                            \
  X(PSLTSCALE, B, 70, true)                                           \
  X(LWDISPLAY, B, 290, false)                                         \
  X(MEASUREMENT, I, 70, 0)                                            \
  X(INSUNITS, I, 70, 1)                                               \
  X(TDCREATE, T, 40, OdDbDate())                                      \
  X(TDUCREATE, T, 40, OdDbDate())                                     \
  X(TDUPDATE, T, 40, OdDbDate())                                      \
  X(TDUUPDATE, T, 40, OdDbDate())                                     \
  X(ELEVATION, D, 40, 0.0)                                            \
  X(THICKNESS, D, 40, 0.0)                                            \
  X(PEXTMIN, P3, 10, OdGePoint3d(1e20, 1e20, 1e20))                   \
  X(PEXTMAX, P3, 10, OdGePoint3d(-1e20, -1e20, -1e20))                \
  X(PLIMMIN, P2, 10, OdGePoint2d(0.0, 0.0))                           \
  X(PLIMMAX, P2, 10, OdGePoint2d(12.0, 9.0))                          \
  X(PINSBASE, P3, 10, OdGePoint3d())

#define QV_HEADERVAR_MEMBER(NAME, T, code, def) \
 public:                                        \
  qvhdr::T get##NAME() const { return m_##NAME; } \
  void set##NAME(const qvhdr::T& v) { m_##NAME = v; } \
                                                \
 private:                                       \
  qvhdr::T m_##NAME = def;

// The database's own handle of its header, tables and dictionaries, as kinds.
namespace OdDb {
enum TableKind { kBlockTable, kLayerTable, kTextStyleTable, kLinetypeTable, kViewTable, kUCSTable,
                 kViewportTable, kRegAppTable, kDimStyleTable, kTableKindCount };
}

class OdDbDatabase : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  OdDbDatabase();
  ~OdDbDatabase() override;
  OdDbDatabase(const OdDbDatabase&) = delete;
  OdDbDatabase& operator=(const OdDbDatabase&) = delete;

  // --- objects and handles ---------------------------------------------
  // Adds a new object with the given handle (a fresh one when null) and owner,
  // and answers its id. Throws OdError(eAlreadyInDatabase) for an object that is
  // resident already and OdError(eDuplicateKey) when an object holds the handle.
  OdDbObjectId addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId = OdDbObjectId(),
                             const OdDbHandle& handle = OdDbHandle());
  // The id for a handle; with createIfNotFound a not-yet-read (or dangling)
  // reference gets its id now, and the object added later with that handle
  // fills it. Null for the null handle or when absent and not created.
  OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
  OdDbHandle handseed() const { return m_handseed; }
  // Never lowers the seed below a handle already used.
  void setHandseed(const OdDbHandle& seed);
  // For readers: a file's records keep their own handles, which may come in any
  // order and need not be announced by a seed. Between these two calls an
  // object added without a handle gets none yet (its id works, its handle reads
  // null), so that it cannot take a handle a later record of the file carries;
  // endDeferredHandles() then gives each such object, in the order they were
  // added, a fresh handle above every handle in use.
  void beginDeferredHandles() { m_deferHandles = true; }
  void endDeferredHandles();
  // Room for about n objects, so that a reader that knows roughly how many it will add
  // does not grow the handle map step by step.
  void reserveObjects(std::size_t n) {
    m_byHandle.reserve(n);
    m_addOrder.reserve(n);
  }
  // Every id with an object, in the order the objects were added.
  std::vector<OdDbObjectId> allObjectIds() const;
  std::size_t numObjects() const { return m_objectCount; }

  // --- tables, dictionaries, spaces -------------------------------------
  OdDbObjectId getTableId(OdDb::TableKind kind) const { return m_tables[kind]; }
  void setTableId(OdDb::TableKind kind, const OdDbObjectId& id) { m_tables[kind] = id; }
  OdDbObjectId getBlockTableId() const { return m_tables[OdDb::kBlockTable]; }
  OdDbObjectId getLayerTableId() const { return m_tables[OdDb::kLayerTable]; }
  OdDbObjectId getTextStyleTableId() const { return m_tables[OdDb::kTextStyleTable]; }
  OdDbObjectId getLinetypeTableId() const { return m_tables[OdDb::kLinetypeTable]; }
  OdDbObjectId getViewTableId() const { return m_tables[OdDb::kViewTable]; }
  OdDbObjectId getUCSTableId() const { return m_tables[OdDb::kUCSTable]; }
  OdDbObjectId getViewportTableId() const { return m_tables[OdDb::kViewportTable]; }
  OdDbObjectId getRegAppTableId() const { return m_tables[OdDb::kRegAppTable]; }
  OdDbObjectId getDimStyleTableId() const { return m_tables[OdDb::kDimStyleTable]; }

  OdDbObjectId getNamedObjectsDictionaryId() const { return m_namedObjects; }
  void setNamedObjectsDictionaryId(const OdDbObjectId& id) { m_namedObjects = id; }
  // The entry of that name in the named-objects dictionary; with create, a new
  // empty dictionary is made there when missing (needs the named-objects
  // dictionary).
  OdDbObjectId getNamedDictionaryId(const OdString& name, bool create);
  OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = true) { return getNamedDictionaryId("ACAD_LAYOUT", createIfNotFound); }
  OdDbObjectId getGroupDictionaryId(bool createIfNotFound = true) { return getNamedDictionaryId("ACAD_GROUP", createIfNotFound); }
  OdDbObjectId getMLStyleDictionaryId(bool createIfNotFound = true) { return getNamedDictionaryId("ACAD_MLINESTYLE", createIfNotFound); }
  OdDbObjectId getPlotSettingsDictionaryId(bool createIfNotFound = true) { return getNamedDictionaryId("ACAD_PLOTSETTINGS", createIfNotFound); }

  // Model space and the first paper space: set by readers (or found by name in
  // the block table when not set).
  OdDbObjectId getModelSpaceId() const;
  OdDbObjectId getPaperSpaceId() const;
  void setModelSpaceId(const OdDbObjectId& id) { m_modelSpace = id; }
  void setPaperSpaceId(const OdDbObjectId& id) { m_paperSpace = id; }

  // Standard records, found by name; null when missing.
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeContinuousId() const;
  OdDbObjectId getLayerZeroId() const;
  OdDbObjectId getLayerDefpointsId() const;
  OdDbObjectId getTextStyleStandardId() const;
  OdDbObjectId getDimStyleStandardId() const;
  OdDbObjectId getRegAppAcadId() const;
  // Adds a registered application unless there is one of that name; answers
  // whether it added one.
  bool newRegApp(const OdString& name);

  // --- header variables -------------------------------------------------
  QV_HEADERVARS(QV_HEADERVAR_MEMBER)
  QV_DIMVARS(QV_DIMVAR_MEMBER, QV_DIMVAR_NONE)
  QV_DIMVAR_DERIVED_ACCESSORS

 public:
  // Sets the header variables and dimension variables to the defaults of an
  // English or metric drawing (MEASUREMENT, INSUNITS, LIMMAX, TEXTSIZE, DIM*...).
  void setMeasurementDefaults(OdDb::MeasurementValue measurement);

  OdCodePageId getDWGCODEPAGE() const { return m_codePage; }
  void setDWGCODEPAGE(OdCodePageId cp) { m_codePage = cp; }
  // The release of the file the database was read from (kDHL_Unknown for new).
  OdDb::DwgVersion originalFileVersion() const { return m_fileVersion; }
  void setOriginalFileVersion(OdDb::DwgVersion v) { m_fileVersion = v; }
  // The maintenance release of the file ($ACADMAINTVER).
  int originalFileMaintenanceVersion() const { return m_fileMaintVersion; }
  void setOriginalFileMaintenanceVersion(int v) { m_fileMaintVersion = v; }

  // Every other header variable, by its name with the "$" ("$ANGBASE"), as the
  // groups the file gave it; kept in the order first set so writers give them
  // back. Typed variables are not in this store.
  void setHeaderVar(const OdString& name, const OdDbTypedValueArray& values);
  const OdDbTypedValueArray* getHeaderVar(const OdString& name) const;
  const std::vector<OdString>& otherHeaderVarNames() const { return m_otherOrder; }

  // --- services, files ----------------------------------------------------
  OdDbHostAppServices* appServices() const;
  void setAppServices(OdDbHostAppServices* services) { m_services = services; }
  OdString getFilename() const { return m_fileName; }
  void setFilename(const OdString& name) { m_fileName = name; }
  void closeInput() {}
  // The stored summary information (see OdDbSummaryInfo.h); null when none.
  OdSmartPtr<OdDbDatabaseSummaryInfo> summaryInfo() const;
  void setSummaryInfo(OdDbDatabaseSummaryInfo* info);
  // Writes the drawing through the writer registered for the save type; throws
  // OdError(eNotImplementedYet) when none is.
  void writeFile(OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version, bool saveThumbnail = false,
                 int dxfPrecision = 16);

  // Adds what a usable drawing needs and lacks (tables, layer "0", the three
  // standard linetypes, text style and dimension style "Standard", regapp
  // "ACAD", model and paper space with their layouts, the named-objects
  // dictionary) and fixes the current layer, linetype and styles; answers how
  // many things it added or fixed. For read files, damaged ones especially.
  int addMissingStandardObjects();

 private:
  OdDbObjectId addHandleless(OdDbObject* object, const OdDbObjectId& ownerId);
  void attach(OdDbObject* object, OdDbStub* stub, const OdDbObjectId& ownerId);

  friend class OdDbStub;
  std::deque<OdDbStub> m_stubs;
  OdDbHandleMap m_byHandle;
  std::size_t m_objectCount = 0;
  std::vector<OdDbStub*> m_addOrder;
  OdDbHandle m_handseed{1};
  bool m_deferHandles = false;
  std::vector<OdDbStub*> m_handleless;  // added while handles were deferred
  OdUInt64 m_handleCeiling = 0;  // above every handle in the map, referenced-only ones included
  void noteHandle(OdUInt64 h) {
    if (h != ~OdUInt64(0) && h + 1 > m_handleCeiling) m_handleCeiling = h + 1;
  }
  OdDbObjectId m_tables[OdDb::kTableKindCount];
  OdDbObjectId m_namedObjects;
  OdDbObjectId m_modelSpace;
  OdDbObjectId m_paperSpace;
  OdCodePageId m_codePage = CP_ANSI_1252;
  OdDb::DwgVersion m_fileVersion = OdDb::kDHL_Unknown;
  int m_fileMaintVersion = 0;
  std::map<OdString, OdDbTypedValueArray> m_otherVars;
  std::vector<OdString> m_otherOrder;
  OdDbHostAppServices* m_services = nullptr;
  OdString m_fileName;
  OdSmartPtr<OdDbDatabaseSummaryInfo> m_summary;
};
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

// A new database: empty (no objects at all) for readers, or with the default
// content of a new drawing for the given measurement: layer "0", linetypes
// BYBLOCK, BYLAYER and CONTINUOUS, text style and dimension style "Standard",
// regapp "ACAD", the named-objects dictionary with ACAD_LAYOUT and ACAD_GROUP,
// model space with layout "Model", paper space with layout "Layout1", and the
// header defaults of English or metric drawings.
OdDbDatabasePtr oddbCreateDatabase(bool defaultContents = true, OdDb::MeasurementValue measurement = OdDb::kEnglish);

// Writers register here (the DXF writer for kDxf and kDxb, the DWG writer for kDwg).
using OdDbFileWriterFn = void (*)(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                                  OdDb::DwgVersion version, bool saveThumbnail, int dxfPrecision);
void oddbRegisterFileWriter(OdDb::SaveType type, OdDbFileWriterFn writer);

// The header dates, set the way the export sets them.
void odDbSetTDUCREATE(OdDbDatabase* db, const OdDbDate& date);
void odDbSetTDUUPDATE(OdDbDatabase* db, const OdDbDate& date);

// Internal: the record behind an object id.
class OdDbStub {
 public:
  OdDbStub(OdDbDatabase* db, const OdDbHandle& h) : m_db(db), m_handle(h) {}
  OdDbDatabase* database() const { return m_db; }
  const OdDbHandle& handle() const { return m_handle; }
  OdDbObject* object() const { return m_object.get(); }
  void setObject(OdDbObject* obj) { m_object = OdDbObjectPtr(obj); }

 private:
  friend class OdDbDatabase;  // gives deferred handles
  OdDbDatabase* m_db;
  OdDbHandle m_handle;
  OdDbObjectPtr m_object;
};
