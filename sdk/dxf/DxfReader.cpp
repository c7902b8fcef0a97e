/*
 * Reads the bytes of a DXF file into a database. DatabaseReader pulls one record at a time, and
 * the section it stands in decides which method takes the record. An object's record is split into
 * common part, body and extended data, its object is created and added to the database, and only
 * then are its fields read, because name fixups refer to the object by id. The open section,
 * table, block and polyline or block reference are shared state, so records have to be handled in
 * file order. What cannot be resolved on the way waits in lists until finish() settles it in a
 * fixed order of steps. A damaged spot throws in a plain read; with an audit it is reported and
 * the read goes on.
 */
#include "sdk/dxf/DxfReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sdk/db/OdDbViewport.h"
#include "sdk/db/OdDbBasicCurves.h"
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbWorldPlacement.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/db/OdDbHostAppServices.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLayout.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbPolylines.h"
#include "sdk/db/OdDbRegAppTable.h"
#include "sdk/db/OdDbTextStyleTable.h"
#include "sdk/db/OdDbViewTables.h"
#include "sdk/dxf/DxfClassChoice.h"
#include "sdk/dxf/DxfDataStore.h"
#include "sdk/dxf/DxfFileImage.h"
#include "sdk/dxf/DxfHeader.h"
#include "sdk/dxf/DxfInFiler.h"
#include "sdk/dxf/DxfReadContext.h"
#include "sdk/dxf/DxfRecord.h"
#include "sdk/dxf/DxfText.h"
#include "sdk/rx/OdError.h"

namespace dxf {

namespace {

// The views point into the file's text and have no terminating zero, so the sizes are compared
// first and strncasecmp is bounded by that size.
bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Strips blanks and tabs at both ends. The result still points into the bytes of the argument, so
// it lives no longer than they do.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// kNone and kOther differ in how stray records are taken: outside a section a record is reported
// as a problem, inside a section the reader does not know it is skipped without a word.
enum class Section { kNone, kHeader, kClasses, kTables, kBlocks, kEntities, kObjects, kDataStore, kOther };

// Ties the name a table has in the file to the kind the database files it under, the kind its
// record names are remembered under, and the class that creates it.
struct TableInfo {
  const char* dxfName;
  OdDb::TableKind kind;
  OdDbSymbolTableKind symbolKind;
  // A function rather than the class itself, so the class is asked for when a table is created and
  // not while this array is initialized.
  OdRxClass* (*tableClass)();
};

// The block table has to stay first: blockRecordForName() and finish() reach it as kTables[0]. The
// order of the others does not matter, since they are searched by name or by kind.
const TableInfo kTables[] = {
    {"BLOCK_RECORD", OdDb::kBlockTable, OdDbSymbolTableKind::kBlock, &OdDbBlockTable::desc},
    {"LAYER", OdDb::kLayerTable, OdDbSymbolTableKind::kLayer, &OdDbLayerTable::desc},
    {"STYLE", OdDb::kTextStyleTable, OdDbSymbolTableKind::kTextStyle, &OdDbTextStyleTable::desc},
    {"LTYPE", OdDb::kLinetypeTable, OdDbSymbolTableKind::kLinetype, &OdDbLinetypeTable::desc},
    {"VIEW", OdDb::kViewTable, OdDbSymbolTableKind::kView, &OdDbViewTable::desc},
    {"UCS", OdDb::kUCSTable, OdDbSymbolTableKind::kUcs, &OdDbUCSTable::desc},
    {"VPORT", OdDb::kViewportTable, OdDbSymbolTableKind::kViewport, &OdDbViewportTable::desc},
    {"APPID", OdDb::kRegAppTable, OdDbSymbolTableKind::kRegApp, &OdDbRegAppTable::desc},
    {"DIMSTYLE", OdDb::kDimStyleTable, OdDbSymbolTableKind::kDimStyle, &OdDbDimStyleTable::desc},
};

// The object as a T, asking the class tree first: most records are of none of the few classes
// the reader treats apart, and the tree answers that faster than the language's cast.
template <class T>
T* asKind(OdDbObject* object) {
  // The object must not be null, as it is asked for its class before the cast.
  return object->isKindOf(T::desc()) ? dynamic_cast<T*>(object) : nullptr;
}

const TableInfo* tableInfo(std::string_view name) {
  for (const TableInfo& t : kTables)
    if (equalsNoCase(name, t.dxfName)) return &t;
  return nullptr;
}

// Null for a kind that has no row above, so callers must test the result; resolveNames() then does
// without a table.
const TableInfo* tableInfo(OdDbSymbolTableKind kind) {
  for (const TableInfo& t : kTables)
    if (t.symbolKind == kind) return &t;
  return nullptr;
}

// The common part of an object record: handle, owner, reactors, extension dictionary; then the
// body the class reads; then the extended data (from the first 1001 group).
struct RecordParts {
  OdDbHandle handle;
  bool hasHandle = false;
  OdDbObjectId owner;
  // Ids in file order. A malformed handle in the list gives a null id here rather than being left
  // out.
  OdDbObjectIdArray reactors;
  OdDbObjectId xdictionary;
  // These point into the groups of the current record, so they must be used before the next record
  // is read. The opening and closing 102 groups are kept along with what lies between them.
  std::vector<const Group*> keptAppGroups;  // 102 groups of other applications, kept as read
  // Points either into the record's own groups or into bodyScratch_, which the next splitParts()
  // that has to gather a body overwrites. Read the body before splitting or fetching another
  // record.
  const Group* body = nullptr;  // the groups the class reads
  std::size_t bodyCount = 0;
  // Equals the number of groups when the record has no extended data, so loops starting here
  // simply do not run.
  std::size_t xdataBegin = 0;  // index into Record::groups
};

// Holds the whole state of one read and serves for one file only: nothing resets the lists, caches
// and open block between files.
class DatabaseReader {
 public:
  DatabaseReader(const ReadRequest& req, OdDbDatabase* db)
      : req_(req), db_(db), ctx_(db, req.audit), tokenizer_(req.data, req.size), records_(tokenizer_),
        filer_(ctx_) {
    // The context gets the tokenizer only for the positions in its messages; without it, it would
    // name bare offsets.
    ctx_.tokenizer = &tokenizer_;
    ctx_.version = OdDb::vAC09;  // until a header says otherwise
    tokenizer_.setLenient(ctx_.recovering());
    // What the reader makes itself gets its handle once every record of the file has its own.
    db_->beginDeferredHandles();
    // Records take some 150 to 250 bytes of text each: room for them at once, since growing the
    // handle map and the list of objects holds both the old and the new tables for a while.
    db_->reserveObjects(req.size / 160);
    if (req.audit) {
      OdDbAuditInfo* audit = req.audit;
      // The handler captures the audit pointer by value, so it does not depend on the reader
      // object. It is installed only with an audit, which is why it can use the pointer unchecked.
      tokenizer_.setBadValueHandler([audit](const std::string& what) {
        audit->printError(OdString("DXF"), OdString(what.c_str()), OdString("a number"), OdString("0"));
      });
    }
  }

  void read();

 private:
  void readRecord(std::string_view type);
  void readOneRecord(std::string_view type);
  void finishRead(bool sawSection);
  bool nextRecord();
  void readHeader();
  void readClass();
  void beginTable();
  void readTableRecord();
  void readStyleFont(OdDbTextStyleTableRecord* style, const RecordParts& parts);
  void beginBlock();
  void endBlock();
  void readEntity(bool inBlocks);
  void readObject();
  void nameProxyClass(OdDbObject* obj);
  void finish();

  void splitParts(RecordParts& parts, bool isDimStyle);
  OdDbObjectId addToDatabase(OdDbObject* object, RecordParts& parts);
  // asClass: read the fields of that class only (the common part of a proxy).
  void readBody(OdDbObject* object, const RecordParts& parts, const OdRxClass* asClass = nullptr);
  void readExtendedData(OdDbObject* object, const RecordParts& parts);
  void setImpliedNames(OdDbObject* object, std::size_t fixupsBefore);
  OdDbObjectPtr createObject(OdRxClass* cls);
  OdDbSymbolTable* tableOf(const TableInfo& info, bool create);
  OdDbBlockTableRecord* blockRecordForName(std::string_view rawName, OdDbObjectId ownerHint);
  OdDbBlockTableRecord* r12SpaceBlock(std::string_view rawName, OdDbObjectId owner);
  OdDbBlockTableRecord* spaceRecord(bool paper);
  OdDbBlockTableRecord* entitySpace(OdDbEntity* entity, OdDbBlockTableRecord* declared);
  void appendToBlock(OdDbBlockTableRecord* block, OdDbEntity* entity);
  void closeComplex();
  OdRxClass* classFor(bool entity);
  void resolveNames();
  void markInPaperSpace(const OdDbObjectId& id);
  void resolveLateNames();
  void linkLayouts();
  void checkReferences();
  void reportProgress();

  const ReadRequest& req_;
  OdDbDatabase* db_;
  // Members are constructed in the order they are declared: ctx_ has to come before filer_, and
  // tokenizer_ before records_, because each is handed to the later one in the constructor.
  ReadContext ctx_;
  Tokenizer tokenizer_;
  RecordReader records_;
  Record rec_;
  DxfInFiler filer_;
  Section section_ = Section::kNone;
  HeaderValues header_;
  ClassTable classes_;
  DataStoreReader dataStore_;

  // Null between tables and after a table of unknown name. ENDTAB clears this pointer but not the
  // table object beside it, so readTableRecord() tests both.
  const TableInfo* currentTable_ = nullptr;
  OdDbSymbolTable* currentTableObject_ = nullptr;
  // Set by BLOCK and cleared by ENDBLK or ENDSEC. Entities of the BLOCKS section go into it.
  OdDbBlockTableRecordPtr currentBlock_;
  // Filled on first need by spaceRecord() or entitySpace(); null means that no entity has needed
  // the space so far. finish() prefers these over a search by name.
  OdDbBlockTableRecordPtr modelSpace_, paperSpace_;
  // Finds a block record from the id an entity or layout names. The values are plain pointers;
  // each block entered here is also put in blocksRead_, which holds a smart pointer to it. Add to
  // both together.
  std::unordered_map<OdDbStub*, OdDbBlockTableRecord*> blockByStub_;
  std::vector<OdDbBlockTableRecordPtr> blocksRead_;
  // Every dictionary a record of the file made, in the order they were added: until the reader
  // ends, records are the only source of dictionaries.
  std::vector<OdDbObjectId> dictionaries_;
  OdDbBlockTableRecord* lastSpace_ = nullptr;  // the layout block the last entity named

  // The polyline or block reference whose vertices or attributes follow, until SEQEND.
  OdDbEntityPtr complex_;
  PolylineKind complexKind_ = PolylineKind::kNone;
  std::vector<std::pair<OdDbObjectId, std::size_t>> orphans_;  // entities without a usable owner
  // Stays false for a file without a HEADER section, and finishRead() then sets the release
  // itself.
  bool headerSeen_ = false;
  // Used only when common groups are mixed in among the fields. It is a member so that its memory
  // is reused from record to record.
  std::vector<Group> bodyScratch_;
  // The class found for each record name, null included, so an unknown name is looked up once.
  // Entities and objects are kept apart because different functions choose their classes.
  std::unordered_map<std::string, OdRxClass*> entityClasses_, objectClasses_;
  // Fixups that resolveNames() could not settle; resolveLateNames() takes them up after the
  // standard records have been added.
  std::vector<ReadContext::NameFixup> lateNames_;
  // For each class, the optional name fields that have an implied record. The field pointers refer
  // to the class descriptions and are gathered once per class.
  std::unordered_map<const OdRxClass*, std::vector<const OdDbFieldSpec*>> impliedNameFields_;
  std::vector<std::string> regApps_;  // applications named by extended data, first use first
  std::unordered_set<std::string> regAppsSeen_;
  bool sawEof_ = false;
  std::size_t syntaxErrors_ = 0;
  std::size_t lastProgress_ = 0;
  std::size_t lastRelease_ = 0;
};

// Fetches the next record into rec_; false ends the walk. A syntax error is tried again from where
// the tokenizer stands, so in a recovering read of an ASCII file up to 1000 errors are reported
// and passed over, and the next one ends the reading.
bool DatabaseReader::nextRecord() {
  for (;;) {
    try {
      return records_.next(rec_);
    } catch (const SyntaxError& e) {
      if (!ctx_.recovering()) throw OdError(eBadFileData, OdString(e.what()));
      req_.audit->printError(OdString("DXF"), OdString(e.what()), OdString("well-formed groups"),
                             OdString());
      // A binary file has nothing to get back in step with; an ASCII file goes on at the next
      // line, but not for ever on a file that is not DXF at all.
      if (tokenizer_.isBinary() || ++syntaxErrors_ > 1000) return false;
    }
  }
}

// Both actions run at most once per 1,048,576 bytes (1 << 20) of progress, measured at the start
// of the current record. The image is told it may release what lies below that record, so text
// needed later is copied, as the fixups and regApps_ do.
void DatabaseReader::reportProgress() {
  std::size_t done = rec_.offset;
  if (req_.image && done - lastRelease_ > (1u << 20)) {
    req_.image->releaseBelow(done);
    lastRelease_ = done;
  }
  if (req_.progress && done - lastProgress_ > (1u << 20)) {
    req_.progress(done, req_.size);
    lastProgress_ = done;
  }
}

// Walks the file to EOF or its end, and leaves everything but the section structure to
// readOneRecord().
void DatabaseReader::read() {
  bool sawSection = false;
  while (nextRecord()) {
    reportProgress();
    std::string_view type = rec_.type;
    // Only SECTION, ENDSEC and EOF steer the walk; most records start with another letter.
    const char first = type.empty() ? '\0' : static_cast<char>(type[0] & ~0x20);
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital: 's' (0x73) becomes 'S'
    // (0x53). Names such as SOLID, ELLIPSE or SEQEND also get past this test and reach
    // readOneRecord() at the end of the loop.
    if (first != 'S' && first != 'E') {
      readOneRecord(type);
      continue;
    }
    if (equalsNoCase(type, "SECTION")) {
      if (section_ != Section::kNone && section_ != Section::kOther)
        ctx_.problem(rec_.where, "section without ENDSEC", "ended");
      // A polyline or block reference left open must not collect vertices or attributes from the
      // next section.
      closeComplex();
      sawSection = true;
      std::string_view name = trimmed(rec_.text(2));
      if (equalsNoCase(name, "HEADER")) {
        section_ = Section::kHeader;
        // Header variables are not introduced by group 0, so they all belong to the SECTION record
        // just read and are taken at once. This has to happen before later records, since release
        // and code page decide how their texts are decoded.
        readHeader();
      } else if (equalsNoCase(name, "CLASSES")) section_ = Section::kClasses;
      else if (equalsNoCase(name, "TABLES")) section_ = Section::kTables;
      else if (equalsNoCase(name, "BLOCKS")) section_ = Section::kBlocks;
      else if (equalsNoCase(name, "ENTITIES")) section_ = Section::kEntities;
      else if (equalsNoCase(name, "OBJECTS")) section_ = Section::kObjects;
      else if (equalsNoCase(name, "ACDSDATA")) section_ = Section::kDataStore;
      else section_ = Section::kOther;  // THUMBNAILIMAGE and the like: not kept
      continue;
    }
    if (equalsNoCase(type, "ENDSEC")) {
      closeComplex();
      if (currentBlock_) {
        ctx_.problem(rec_.where, "block without ENDBLK", "ended");
        currentBlock_ = nullptr;
      }
      currentTable_ = nullptr;
      section_ = Section::kNone;
      continue;
    }
    if (equalsNoCase(type, "EOF")) {
      sawEof_ = true;
      break;
    }
    readOneRecord(type);
  }
  finishRead(sawSection);
}

// Puts one failed record's error into the terms of the read. In a plain read an eBadFileData error
// already carries its position and is passed on as it is; another code gets the position and at
// most 40 characters of the record name put in front.
void DatabaseReader::readOneRecord(std::string_view type) {
  {
    try {
      readRecord(type);
    } catch (const OdError& e) {
      // A record the database refuses (say, a handle that clashes) is lost, the rest is kept.
      if (!ctx_.recovering()) {
        if (e.code() == eBadFileData) throw;  // says where already
        throw OdError(e.code(), OdString((ctx_.position(rec_.where) + ": " + std::string(type.substr(0, 40)) + ": ").c_str()) +
                                    e.description());
      }
      ctx_.problem(rec_.where, std::string(type.substr(0, 40)) + " not read: " + e.description().toUtf8(), "");
    }
  }
}

// Hands the record to the method for its section. In CLASSES and ACDSDATA, records of other names
// are ignored; in TABLES, BLOCKS and ENTITIES whatever is not a structural record is taken as
// content.
void DatabaseReader::readRecord(std::string_view type) {
  {
    switch (section_) {
      case Section::kHeader:
      case Section::kOther:
        break;
      case Section::kClasses:
        if (equalsNoCase(type, "CLASS")) readClass();
        break;
      case Section::kTables:
        if (equalsNoCase(type, "TABLE")) beginTable();
        else if (equalsNoCase(type, "ENDTAB")) currentTable_ = nullptr;
        else readTableRecord();
        break;
      case Section::kBlocks:
        if (equalsNoCase(type, "BLOCK")) beginBlock();
        else if (equalsNoCase(type, "ENDBLK")) endBlock();
        else readEntity(true);
        break;
      case Section::kEntities:
        readEntity(false);
        break;
      case Section::kObjects:
        readObject();
        break;
      case Section::kDataStore:
        if (equalsNoCase(type, "ACDSRECORD")) dataStore_.read(rec_, ctx_);
        break;
      case Section::kNone:
        ctx_.problem(rec_.where, "\"" + std::string(type.substr(0, 40)) + "\" outside a section",
                     "");
        break;
    }
  }
}

// Settles what the end of the file leaves open, then runs finish(). The check for a section comes
// before finish(), so a file that is not DXF gets no standard objects added.
void DatabaseReader::finishRead(bool sawSection) {
  // Small programs write entities without a header: such a file reads as release 12.
  if (!headerSeen_) db_->setOriginalFileVersion(OdDb::vAC09);
  // Without a single section there is no drawing to recover either: an empty database
  // would pass for an empty drawing read successfully.
  if (!sawSection)
    throw OdError(
        eBadFileData,
        OdString(
            (tokenizer_.describeCurrent() + ": no DXF section found: not a DXF file").c_str()));
  if (!sawEof_ && sawSection) {
    // A missing EOF after a properly ended section passes without a message; only a file that
    // breaks off inside a section is reported.
    if (section_ != Section::kNone)
      ctx_.problem(tokenizer_.currentWhere(), "file ends inside a section", "ended");
  }
  closeComplex();
  finish();
}

void DatabaseReader::readHeader() {
  // Set before the variables are read, so a header that fails to read in a recovering read still
  // counts as seen.
  headerSeen_ = true;
  header_.read(rec_, ctx_);
  ctx_.version = header_.version;
  db_->setOriginalFileVersion(header_.version);
  db_->setOriginalFileMaintenanceVersion(header_.maintenanceVersion);
  db_->setDWGCODEPAGE(header_.codePage);
  // From release 2007 on the text is UTF-8 whatever code page the header names; the header's own
  // value is still stored in the database above.
  ctx_.codePage = header_.version >= OdDb::vAC21 ? CP_UTF8 : header_.codePage;
  // Objects the file gives no handle get theirs above every handle of the file.
  if (header_.handseed > 0) db_->setHandseed(OdDbHandle(header_.handseed));
  header_.apply(*db_, ctx_);
}

// Collects one entry of CLASSES. An entry without a record name is not added, since nothing could
// be matched to it.
void DatabaseReader::readClass() {
  ClassEntry e;
  for (const Group& g : rec_.groups) {
    switch (g.code) {
      case 1: e.dxfName = std::string(trimmed(g.text)); break;
      case 2: e.className = ctx_.text(trimmed(g.text)); break;
      case 3: e.appName = ctx_.text(g.text); break;
      case 90: e.proxyFlags = static_cast<int>(g.integer); break;
      case 281: e.isEntity = g.integer != 0; break;
      default: break;
    }
  }
  if (!e.dxfName.empty()) classes_.add(std::move(e));
}

// Splits the record into its common part, the body and the extended data. Common groups come
// before the first subclass marker; R12 records have no markers and mix them in among the fields,
// and then the body is gathered without them.
void DatabaseReader::splitParts(RecordParts& parts, bool isDimStyle) {
  const auto& gs = rec_.groups;
  const std::size_t n = gs.size();
  // In a DIMSTYLE record group 5 is an ordinary field, so the handle comes in 105. Group 5 then
  // falls through to the body, like any other field.
  const int handleCode = isDimStyle ? 105 : 5;
  bool ownerSeen = false;
  bool bodyStarted = false, interleaved = false;
  std::size_t bodyStart = 0, i = 0;
  for (; i < n; ++i) {
    const Group& g = gs[i];
    // From the first subclass marker on, codes such as 5, 330 and 102 belong to the class, so the
    // search for common groups stops here. After the loop, i is the end of the part where common
    // groups are looked for.
    if (g.code == 100 || g.code == 1001) break;
    if (g.code == handleCode && !parts.hasHandle) {
      OdDbHandle h;
      std::string_view t = trimmed(g.text);
      if (OdDbHandle::parse(t.data(), t.size(), h) && !h.isNull()) {
        parts.handle = h;
        parts.hasHandle = true;
      } else {
        ctx_.problem(g.where, "invalid handle \"" + std::string(t.substr(0, 20)) + "\"", "new handle");
      }
    } else if (g.code == 330 && !ownerSeen) {
      // The first 330 outside a 102 list names the owner, even when its handle turns out to be
      // null; ownerSeen keeps a later one from replacing it.
      parts.owner = ctx_.idForHandle(g.text);
      ownerSeen = true;
    } else if (g.code == 102) {
      std::string_view t = trimmed(g.text);
      bool reactors = equalsNoCase(t, "{ACAD_REACTORS");
      bool xdict = equalsNoCase(t, "{ACAD_XDICTIONARY");
      // j looks for the closing "}" of the list and stops early at a subclass marker, so a list
      // that was never closed cannot swallow the body.
      std::size_t j = i + 1;
      while (j < n && gs[j].code != 100 && !(gs[j].code == 102 && trimmed(gs[j].text) == "}")) ++j;
      bool closed = j < n && gs[j].code == 102;
      if (!reactors && !xdict) parts.keptAppGroups.push_back(&g);
      for (std::size_t k = i + 1; k < j; ++k) {
        if (reactors && gs[k].code == 330) parts.reactors.append(ctx_.idForHandle(gs[k].text));
        else if (xdict && gs[k].code == 360) parts.xdictionary = ctx_.idForHandle(gs[k].text);
        else if (!reactors && !xdict) parts.keptAppGroups.push_back(&gs[k]);
      }
      if (closed && !reactors && !xdict) parts.keptAppGroups.push_back(&gs[j]);
      // The loop adds one afterwards. With the brace at 5 it goes on at 6; with an unclosed list
      // that ran into a marker at 5, i becomes 4 and the marker itself is seen next.
      i = closed ? j : j - 1;
    } else {
      if (!bodyStarted) {
        bodyStarted = true;
        bodyStart = i;
      }
      // Skips the test below, so that line is reached only after a common group. A common group
      // found once the body has begun is what makes the record interleaved.
      continue;
    }
    if (bodyStarted) interleaved = true;
  }
  // No field stood before the marker, so the body begins at the marker, or is empty when the
  // record ends here.
  if (!bodyStarted) bodyStart = i;
  std::size_t xdata = i;
  while (xdata < n && gs[xdata].code != 1001) ++xdata;
  parts.xdataBegin = xdata;
  // The usual case: the body is one unbroken run and is used in place, without copying.
  if (!interleaved) {
    parts.body = gs.data() + bodyStart;
    parts.bodyCount = xdata - bodyStart;
    return;
  }
  bodyScratch_.clear();
  for (std::size_t k = bodyStart; k < xdata; ++k) {
    const Group& g = gs[k];
    // Common codes are left out only before i; beyond it the same codes are fields of the class.
    // An R12 record with the codes 8, 5, 10 gives the body 8, 10.
    if (k < i && (g.code == handleCode || g.code == 330 || g.code == 102)) continue;
    bodyScratch_.push_back(g);
  }
  parts.body = bodyScratch_.data();
  parts.bodyCount = bodyScratch_.size();
}

// Adds the object and fills in the common part that splitParts() found; the body is still to be
// read. A record without a handle passes a null one, so the database gives it a handle later. The
// id returned is what fixups and tables refer to.
OdDbObjectId DatabaseReader::addToDatabase(OdDbObject* object, RecordParts& parts) {
  OdDbHandle handle = parts.hasHandle ? parts.handle : OdDbHandle();
  OdDbObjectId id;
  try {
    id = db_->addOdDbObject(object, parts.owner, handle);
  } catch (const OdError& e) {
    // Only a clash of the file's own handle is mended: the object is added again without it. Other
    // errors go up to readOneRecord(). References in the file to this handle lead to the object
    // that had it first.
    if (e.code() != eDuplicateKey || handle.isNull()) throw;
    ctx_.problem(rec_.where, "handle " + std::string(handle.ascii().toUtf8()) + " used twice", "new handle");
    id = db_->addOdDbObject(object, parts.owner, OdDbHandle());
  }
  if (req_.recordRead) req_.recordRead(id, rec_.offset);
  if (!OdDbDictionary::cast(object).isNull()) dictionaries_.push_back(id);
  if (!parts.reactors.isEmpty())
    for (const OdDbObjectId& r : parts.reactors) object->addPersistentReactor(r);
  if (!parts.xdictionary.isNull()) object->setExtensionDictionary(parts.xdictionary);
  for (const Group* g : parts.keptAppGroups)
    object->addUnhandledDxfGroup(g->code, ctx_.text(g->text));
  return id;
}

// The record a left-out optional name stands for: an entity without a linetype draws BYLAYER,
// a text without a style is in Standard.
const char* impliedRecordName(OdDbSymbolTableKind table) {
  switch (table) {
    case OdDbSymbolTableKind::kLinetype: return "BYLAYER";
    case OdDbSymbolTableKind::kTextStyle: return "Standard";
    default: return nullptr;
  }
}

// Gives optional name fields that the record left out their implied record. It must run right
// after the fields are read, with fixupsBefore taken just before, so that the fixups from that
// index on are those of this object.
void DatabaseReader::setImpliedNames(OdDbObject* object, std::size_t fixupsBefore) {
  // Keyed by the object's exact class, so the fields of a class are searched once and the later
  // objects of that class only walk the short list.
  auto found = impliedNameFields_.find(object->isA());
  if (found == impliedNameFields_.end()) {
    std::vector<const OdDbFieldSpec*> fields;
    if (const OdDbClassSpec* spec = oddbClassSpec(object->isA()))
      for (const OdDbSubclassSpec* seg : spec->allSegments())
        for (const OdDbFieldSpec& f : seg->fields)
          if (f.kind == OdDbFieldKind::kSymbolName && f.hasFlag(OdDbFieldFlag::kOptional) && f.get && f.set &&
              impliedRecordName(f.table))
            fields.push_back(&f);
    found = impliedNameFields_.emplace(object->isA(), std::move(fields)).first;
  }
  for (const OdDbFieldSpec* f : found->second) {
    // A field that already holds a record is left alone. An empty one may still have been named in
    // the file, by a record not read yet, which the search below finds out.
    if (!odFieldAsObjectId(f->get(object)).isNull()) continue;
    bool named = false;  // by a record that comes later in the file
    for (std::size_t i = fixupsBefore; i < ctx_.nameFixups.size() && !named; ++i)
      named = ctx_.nameFixups[i].field == f && ctx_.nameFixups[i].object == object->objectId();
    if (named) continue;
    const char* name = impliedRecordName(f->table);
    OdDbObjectId id = ctx_.findRecord(f->table, name);
    if (!id.isNull()) f->set(object, id);
    else ctx_.nameFixups.push_back({object->objectId(), f, name, rec_.where, true});
  }
}

// Reads the fields through the shared filer, then the implied names, the groups left over and the
// extended data. The object must be in the database already, because fixups made here store its
// id.
void DatabaseReader::readBody(OdDbObject* object, const RecordParts& parts, const OdRxClass* asClass) {
  filer_.setGroups(parts.body, parts.body + parts.bodyCount);
  const std::size_t fixupsBefore = ctx_.nameFixups.size();
  OdResult res = asClass ? filer_.readDescribedFields(object, asClass) : object->dxfInFields(&filer_);
  setImpliedNames(object, fixupsBefore);
  if (res != eOk)
    ctx_.problem(rec_.where, std::string(rec_.type) + " fields not read: " + odResultText(res), "");
  // What the class did not take stays with the object for writers.
  for (std::size_t i = filer_.position(); i < filer_.count(); ++i) {
    const Group& g = filer_.groups()[i];
    OdDbFieldValue v;
    switch (g.kind) {
      case ValueKind::Double: v = g.real; break;
      case ValueKind::String: v = ctx_.text(g.text); break;
      case ValueKind::Binary: {
        std::vector<std::uint8_t> bytes;
        g.appendBytes(bytes);
        OdBinaryData data;
        for (auto b : bytes) data.append(b);
        v = data;
        break;
      }
      case ValueKind::Bool: v = g.integer != 0; break;
      default: v = static_cast<OdInt64>(g.integer); break;
    }
    object->addUnhandledDxfGroup(g.code, v);
  }
  readExtendedData(object, parts);
}

// Builds one chain of result buffers from the first 1001 group to the end of the record and gives
// it to the object. All applications share the chain, each started by its 1001 group.
void DatabaseReader::readExtendedData(OdDbObject* object, const RecordParts& parts) {
  const auto& gs = rec_.groups;
  if (parts.xdataBegin >= gs.size()) return;
  OdResBufPtr head, tail;
  auto link = [&](OdResBufPtr rb) {
    if (!head) head = tail = rb;
    else tail = tail->setNext(rb.get());
  };
  for (std::size_t i = parts.xdataBegin; i < gs.size(); ++i) {
    const Group& g = gs[i];
    int code = g.code;
    // Extended data runs to the end of the record, so a code below 1000 is out of place here. A
    // plain read stops at it, a recovering one leaves out this one group and goes on.
    if (code < 1000) {
      ctx_.problem(g.where, "group " + std::to_string(code) + " inside extended data", "dropped");
      continue;
    }
    OdResBufPtr rb = OdResBuf::newRb(code);
    if (code == 1001) {
      std::string_view app = trimmed(g.text);
      rb->setString(ctx_.text(app));
      // Each application name is noted once, as the file writes it, so that finish() can register
      // those the APPID table does not list.
      if (regAppsSeen_.emplace(app).second) regApps_.emplace_back(app);
    } else if (code == 1005) {
      OdDbHandle h;
      std::string_view t = trimmed(g.text);
      OdDbHandle::parse(t.data(), t.size(), h);
      rb->setHandle(h);
    } else if (code == 1004) {
      std::vector<std::uint8_t> bytes;
      g.appendBytes(bytes);
      OdBinaryData data;
      for (auto b : bytes) data.append(b);
      rb->setBinaryChunk(data);
    } else if (code >= 1010 && code <= 1013) {
      OdGePoint3d p(g.real, 0, 0);
      // The three coordinates of a point are separate groups: 1010 takes 1020 and 1030, and 1011
      // takes 1021 and 1031. The index moves only past a group that is used, so a missing
      // coordinate stays 0 and the next group is not lost.
      if (i + 1 < gs.size() && gs[i + 1].code == code + 10) p.y = gs[++i].real;
      if (i + 1 < gs.size() && gs[i + 1].code == code + 20) p.z = gs[++i].real;
      rb->setPoint3d(p);
    } else if (g.kind == ValueKind::Double) {
      rb->setDouble(g.real);
    } else if (g.kind == ValueKind::Int16 || g.kind == ValueKind::Int32) {
      rb->setInt64(g.integer);
    } else {
      rb->setString(ctx_.text(g.text));
    }
    link(rb);
  }
  if (head) {
    if (head->restype() != 1001) {
      ctx_.problem(gs[parts.xdataBegin].where, "extended data without application name", "dropped");
      return;
    }
    object->setXData(head.get());
    if (auto* viewport = OdDbViewport::cast(object).get()) oddbApplyMViewExtendedData(viewport);
  }
}

// Null for a null class and also when the class makes nothing that is a database object. Callers
// test the result and fall back to a proxy or skip the record.
OdDbObjectPtr DatabaseReader::createObject(OdRxClass* cls) {
  if (!cls) return OdDbObjectPtr();
  OdRxObjectPtr made = cls->create();
  OdDbObjectPtr obj = OdDbObject::cast(made.get());
  return obj;
}

// Gives the database's table of a kind. With create set, a missing table is made and entered in
// the database, so the result can be used directly; without it, the caller has to expect null.
OdDbSymbolTable* DatabaseReader::tableOf(const TableInfo& info, bool create) {
  OdDbObjectId id = db_->getTableId(info.kind);
  if (!id.isNull()) {
    OdDbObjectPtr obj = id.openObject();
    if (obj) return static_cast<OdDbSymbolTable*>(obj.get());
  }
  if (!create) return nullptr;
  OdDbObjectPtr table = createObject(info.tableClass());
  id = db_->addOdDbObject(table.get());
  db_->setTableId(info.kind, id);
  return static_cast<OdDbSymbolTable*>(table.get());
}

// Opens a table for the records that follow. Only the common part of the TABLE record is used,
// above all its handle, which the records name as their owner.
void DatabaseReader::beginTable() {
  std::string_view name = trimmed(rec_.text(2));
  currentTable_ = tableInfo(name);
  if (!currentTable_) {
    ctx_.repair(rec_.where, "unknown table \"" + std::string(name.substr(0, 40)) + "\"", "skipped");
    currentTableObject_ = nullptr;
    return;
  }
  // The table may stem from an earlier TABLE record or have been made by tableOf(). Making another
  // would replace it and lose the records it holds.
  if (!db_->getTableId(currentTable_->kind).isNull()) {
    currentTableObject_ = tableOf(*currentTable_, true);  // a second TABLE of a kind adds to the first
    return;
  }
  RecordParts parts;
  splitParts(parts, false);
  OdDbObjectPtr table = createObject(currentTable_->tableClass());
  OdDbObjectId id = addToDatabase(table.get(), parts);
  db_->setTableId(currentTable_->kind, id);
  currentTableObject_ = static_cast<OdDbSymbolTable*>(table.get());
  (void)id;
}

// A TrueType font of a text style is named in the style's extended data: application "ACAD",
// the typeface in 1000 and the packed flags in 1071.
void DatabaseReader::readStyleFont(OdDbTextStyleTableRecord* style, const RecordParts& parts) {
  const auto& gs = rec_.groups;
  bool acad = false;
  for (std::size_t i = parts.xdataBegin; i < gs.size(); ++i) {
    const Group& g = gs[i];
    // Each 1001 decides anew, so a 1000 or 1071 of another application that follows ACAD's data is
    // not taken for a font.
    if (g.code == 1001) acad = trimmed(g.text) == "ACAD";
    else if (acad && g.code == 1000) style->setFont(ctx_.text(g.text), false, false, 0, 0);
    else if (acad && g.code == 1071) style->setFontFlags(static_cast<OdInt32>(g.integer));
  }
}

// Reads one record of the open table. A record whose name is not the table's own is reported and
// skipped, so a stray entity cannot end up in a symbol table.
void DatabaseReader::readTableRecord() {
  if (!currentTable_ || !currentTableObject_) {
    ctx_.problem(rec_.where, "\"" + std::string(rec_.type.substr(0, 40)) + "\" outside a table", "skipped");
    return;
  }
  if (!equalsNoCase(rec_.type, currentTable_->dxfName)) {
    ctx_.problem(rec_.where, "\"" + std::string(rec_.type.substr(0, 40)) + "\" in table " +
                                 currentTable_->dxfName, "skipped");
    return;
  }
  OdRxClass* cls = currentTableObject_->recordClass();
  OdDbObjectPtr record = createObject(cls);
  if (!record) return;
  RecordParts parts;
  // Only dimension styles carry their handle in 105; the flag tells splitParts() which code to
  // look for.
  splitParts(parts, currentTable_->symbolKind == OdDbSymbolTableKind::kDimStyle);
  // The table it stands in owns the record, whatever its 330 group says.
  parts.owner = currentTableObject_->objectId();
  OdDbObjectId id = addToDatabase(record.get(), parts);
  readBody(record.get(), parts);
  currentTableObject_->appendLoadedRecord(id);
  if (auto* style = dynamic_cast<OdDbTextStyleTableRecord*>(record.get())) readStyleFont(style, parts);
  std::string_view rawName = trimmed(rec_.text(2));
  // Remembered under the bytes of the file, undecoded, since entities name the record by the same
  // bytes. The first record of a name is the one found later.
  ctx_.rememberRecord(currentTable_->symbolKind, rawName, id);
  if (currentTable_->symbolKind == OdDbSymbolTableKind::kBlock) {
    auto* btr = static_cast<OdDbBlockTableRecord*>(record.get());
    // From here on, BLOCK records and entities can find this block by its id, which is how records
    // naming it as owner reach it.
    blockByStub_[id.stub()] = btr;
    blocksRead_.push_back(OdDbBlockTableRecordPtr(btr));
  }
}

OdDbBlockTableRecord* DatabaseReader::blockRecordForName(std::string_view rawName,
                                                         OdDbObjectId ownerHint) {
  // The owner comes first because it is exact, while names may be written differently in the BLOCK
  // record. An owner that is no known block falls through to the name, and an unknown name makes a
  // new block, so the result is not null.
  if (!ownerHint.isNull()) {
    auto it = blockByStub_.find(ownerHint.stub());
    if (it != blockByStub_.end()) return it->second;
  }
  OdDbObjectId id = ctx_.findRecord(OdDbSymbolTableKind::kBlock, rawName);
  if (!id.isNull()) {
    auto it = blockByStub_.find(id.stub());
    if (it != blockByStub_.end()) return it->second;
  }
  // Files before R13 have no block records: each BLOCK makes its own.
  OdDbSymbolTable* table = tableOf(kTables[0], true);
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
  btr->setName(ctx_.text(rawName));
  OdDbObjectId newId = db_->addOdDbObject(btr.get(), table->objectId());
  table->appendLoadedRecord(newId);
  ctx_.rememberRecord(OdDbSymbolTableKind::kBlock, rawName, newId);
  // Entered like a record from the file, so that the next request for this name or id finds it
  // instead of making a second block.
  blockByStub_[newId.stub()] = btr.get();
  blocksRead_.push_back(btr);
  return btr.get();
}

// Release 12 has no block records, and its block names cannot start with '*': newer programs
// writing an R12 file give the two layout blocks as "$MODEL_SPACE" and "$PAPER_SPACE".
OdDbBlockTableRecord* DatabaseReader::r12SpaceBlock(std::string_view rawName, OdDbObjectId owner) {
  const bool model = equalsNoCase(rawName, "$MODEL_SPACE");
  if (!model && !equalsNoCase(rawName, "$PAPER_SPACE")) return nullptr;
  // With an owner, or a block record that really has this name, the block is an ordinary one and
  // the caller looks it up in the usual way.
  if (!owner.isNull() || !ctx_.findRecord(OdDbSymbolTableKind::kBlock, rawName).isNull())
    return nullptr;
  return spaceRecord(!model);
}

// Opens the block that the following entities go into. The BLOCK record describes two things at
// once: an OdDbBlockBegin object, which gets its handle and fields, and the block record, which
// gets flags, origin, path and comments.
void DatabaseReader::beginBlock() {
  closeComplex();
  if (currentBlock_) {
    ctx_.problem(rec_.where, "BLOCK inside a block", "previous block ended");
  }
  RecordParts parts;
  splitParts(parts, false);
  std::string_view rawName = trimmed(rec_.text(2));
  // The block name is given in 2 and again in 3, so the second serves when the first is empty.
  if (rawName.empty()) rawName = trimmed(rec_.text(3));
  if (rawName.empty()) {
    ctx_.problem(rec_.where, "BLOCK without a name", "skipped");
    currentBlock_ = nullptr;
    return;
  }
  OdDbBlockTableRecord* btr = r12SpaceBlock(rawName, parts.owner);
  if (!btr) btr = blockRecordForName(rawName, parts.owner);
  currentBlock_ = OdDbBlockTableRecordPtr(btr);
  OdDbBlockBeginPtr begin = OdDbBlockBegin::createObject();
  // parts.owner has done its work as a hint for finding the block. The begin object is owned by
  // the block found, which may differ from the handle given.
  parts.owner = btr->objectId();
  addToDatabase(begin.get(), parts);
  readBody(begin.get(), parts);
  btr->setBlockBeginId(begin->objectId());
  // What the BLOCK record says of the block belongs to the block record.
  const Group* b = parts.body;
  // Goes through the same groups that readBody() has just read, this time for the block record;
  // parts.body still holds as no other record has been split since.
  for (std::size_t i = 0; i < parts.bodyCount; ++i) {
    const Group& g = b[i];
    if (g.code == 70) {
      btr->setFlags(static_cast<OdInt16>(g.integer));
    } else if (g.code == 10) {
      OdGePoint3d origin(g.real, 0.0, 0.0);
      // Y and Z are taken only when they follow directly, and the index skips them. A 2D origin
      // with just 10 and 20 keeps a z of 0.
      if (i + 1 < parts.bodyCount && b[i + 1].code == 20) origin.y = b[++i].real;
      if (i + 1 < parts.bodyCount && b[i + 1].code == 30) origin.z = b[++i].real;
      btr->setOrigin(origin);
    } else if (g.code == 1) {
      btr->setPathName(ctx_.text(g.text));
    } else if (g.code == 4) {
      btr->setComments(ctx_.text(g.text));
    }
  }
}

void DatabaseReader::endBlock() {
  closeComplex();
  RecordParts parts;
  splitParts(parts, false);
  // Without an open block there is nothing for the end object to belong to, so none is made.
  if (!currentBlock_) {
    ctx_.problem(rec_.where, "ENDBLK without BLOCK", "skipped");
    return;
  }
  OdDbBlockEndPtr end = OdDbBlockEnd::createObject();
  parts.owner = currentBlock_->objectId();
  addToDatabase(end.get(), parts);
  readBody(end.get(), parts);
  currentBlock_->setBlockEndId(end->objectId());
  currentBlock_ = nullptr;
}

// Gives model or paper space and remembers it after the first call. blockRecordForName() makes the
// block when the file has none of that name, so the result is not null.
OdDbBlockTableRecord* DatabaseReader::spaceRecord(bool paper) {
  OdDbBlockTableRecordPtr& slot = paper ? paperSpace_ : modelSpace_;
  if (slot) return slot.get();
  const char* name = paper ? "*Paper_Space" : "*Model_Space";
  OdDbBlockTableRecord* btr = blockRecordForName(name, OdDbObjectId());
  slot = OdDbBlockTableRecordPtr(btr);
  return btr;
}

// "*Paper_Space" is 12 characters long, and only those are compared, so the numbered blocks of
// further layouts, such as "*Paper_Space0", count as spaces too. Model space has to match in full.
bool isSpaceName(const OdString& name) {
  std::string n = name.toUtf8();
  return equalsNoCase(n, "*Model_Space") ||
         (n.size() >= 12 && equalsNoCase(std::string_view(n).substr(0, 12), "*Paper_Space"));
}

// The block of an entity of the ENTITIES section: model space, or paper space for group 67 = 1.
// Some writers give the space record another name (an anonymous "*U" whose true name is in
// extended data); the record such entities name as their owner is then the space itself.
OdDbBlockTableRecord* DatabaseReader::entitySpace(OdDbEntity* entity, OdDbBlockTableRecord* declared) {
  // Entities usually come in runs with the same owner, so comparing pointers settles most of them
  // without building and comparing a name.
  if (declared && (declared == modelSpace_.get() || declared == paperSpace_.get() || declared == lastSpace_))
    return declared;
  if (declared && isSpaceName(declared->getName())) {
    lastSpace_ = declared;  // the run of entities that follows names it again
    return declared;
  }
  // The flag comes from group 67, so the entity's fields have to be read before this method is
  // called.
  const bool paper = entity->isInPaperSpace();
  OdDbBlockTableRecordPtr& slot = paper ? paperSpace_ : modelSpace_;
  const OdString standardName = paper ? OdDbBlockTableRecord::paperSpaceStr() : OdDbBlockTableRecord::modelSpaceStr();
  // The declared block is not a space by name here. If the space is already known, or the file has
  // a block of the standard name, the entity goes there and not into the declared block. Only
  // otherwise is the declared block taken for the space and renamed.
  if (slot || !declared || !ctx_.findRecord(OdDbSymbolTableKind::kBlock, standardName.toUtf8()).isNull())
    return spaceRecord(paper);
  declared->setName(standardName);
  ctx_.rememberRecordName(OdDbSymbolTableKind::kBlock, standardName, declared->objectId());
  slot = OdDbBlockTableRecordPtr(declared);
  return declared;
}

// Sets both directions of the link, the entity's owner and the block's list. An entity set in only
// one of them would be found from one side and not from the other.
void DatabaseReader::appendToBlock(OdDbBlockTableRecord* block, OdDbEntity* entity) {
  entity->setOwnerId(block->objectId());
  block->appendEntityId(entity->objectId());
}

// Record names whose class depends on their flags or on the polyline they follow.
bool dependsOnFlags(std::string_view type) {
  // The length rules out nearly all names before any text is compared; it must fit the names
  // listed beside it.
  switch (type.size()) {
    case 6: return equalsNoCase(type, "VERTEX") || equalsNoCase(type, "INSERT");
    case 8: return equalsNoCase(type, "POLYLINE");
    case 9: return equalsNoCase(type, "DIMENSION");
    default: return false;
  }
}

OdRxClass* DatabaseReader::classFor(bool entity) {
  // These are chosen anew for each record: a VERTEX belongs to a different class after a different
  // kind of polyline, so an answer kept by name would be wrong for the next one.
  if (entity && dependsOnFlags(rec_.type)) return chooseEntityClass(rec_, complexKind_, classes_);
  auto& cache = entity ? entityClasses_ : objectClasses_;
  std::string key(rec_.type);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  OdRxClass* cls = entity ? chooseEntityClass(rec_, complexKind_, classes_) : chooseObjectClass(rec_, classes_);
  cache.emplace(std::move(key), cls);
  return cls;
}

// Both members change together; readEntity() relies on the kind being kNone whenever no entity is
// open.
void DatabaseReader::closeComplex() {
  complex_ = nullptr;
  complexKind_ = PolylineKind::kNone;
}

// Reads one entity or sub-entity. Sub-entities are attached to the open polyline or block
// reference and return early; the others go into a block and may themselves open a new sequence.
void DatabaseReader::readEntity(bool inBlocks) {
  std::string_view type = rec_.type;
  // Only records of six letters can be sub-entities.
  const bool six = type.size() == 6;
  bool isVertex = six && equalsNoCase(type, "VERTEX");
  bool isAttrib = six && equalsNoCase(type, "ATTRIB");
  bool isSeqend = six && equalsNoCase(type, "SEQEND");
  // Sub-entities follow their polyline or block reference up to SEQEND.
  if (complex_ && !isVertex && !isAttrib && !isSeqend) {
    ctx_.repair(rec_.where, "SEQEND missing before " + std::string(type.substr(0, 40)), "added");
    closeComplex();
  }
  // A vertex needs an open polyline, an attribute an open block reference, and SEQEND either of
  // them. A record dropped here leaves the open sequence as it is, so the right sub-entities after
  // it are still collected.
  if ((isVertex && complexKind_ == PolylineKind::kNone) ||
      (isAttrib && (!complex_ || complexKind_ != PolylineKind::kInsert)) ||
      (isVertex && complexKind_ == PolylineKind::kInsert) || (isSeqend && !complex_)) {
    ctx_.problem(rec_.where, std::string(type) + " without its polyline or block reference", "dropped");
    return;
  }
  OdRxClass* cls = classFor(true);
  OdDbObjectPtr obj = createObject(cls);
  if (obj && !obj->isKindOf(OdDbEntity::desc())) {
    ctx_.problem(rec_.where, "\"" + std::string(type.substr(0, 40)) + "\" is no entity", "kept as entity");
    obj = nullptr;
  }
  // Classes that neither the SDK nor the application knows keep their record as it is.
  const bool madeProxy = !obj;
  // A proxy is made from the whole record. That is why readBody() below reads only the fields
  // common to entities for it and does not call the object's own reading.
  if (madeProxy) obj = makeProxy(rec_, classes_, true, ctx_);
  auto* entity = static_cast<OdDbEntity*>(obj.get());
  RecordParts parts;
  splitParts(parts, false);
  OdDbObjectId declaredOwner = parts.owner;
  // The declared owner is set aside and the entity added without one. Its true owner is known only
  // after the fields are read: the polyline, the open block, or the space that entitySpace()
  // picks.
  parts.owner = OdDbObjectId();
  addToDatabase(entity, parts);
  readBody(entity, parts, madeProxy ? OdDbEntity::desc() : nullptr);
  nameProxyClass(entity);
  // Attributes leave this method before the general call further down, so they are placed here.
  if (isAttrib) oddbPlaceInWorld(entity);
  if (auto* surface = asKind<OdDbSurface>(entity))
    surface->setDxfName(ctx_.text(trimmed(type)));
  // A tolerance's text has no blanks of its own: "^ " there is a caret.
  if (auto* fcf = asKind<OdDbFcf>(entity))
    fcf->setText(OdString(decodeCaretControls(fcf->text().u16())));

  if (isVertex || isAttrib || isSeqend) {
    // Sub-entities belong to the open polyline or block reference, even if their own 330 names
    // something else, such as the block.
    entity->setOwnerId(complex_->objectId());
    if (isSeqend) {
      if (auto* poly = dynamic_cast<OdDbPolylineBase*>(complex_.get())) poly->setSeqendId(entity->objectId());
      else if (auto* ref = dynamic_cast<OdDbBlockReference*>(complex_.get())) ref->setSeqendId(entity->objectId());
      closeComplex();
    } else if (isVertex) {
      if (auto* poly = dynamic_cast<OdDbPolylineBase*>(complex_.get())) poly->appendVertexId(entity->objectId());
    } else if (auto* ref = dynamic_cast<OdDbBlockReference*>(complex_.get())) {
      ref->appendAttributeId(entity->objectId());
    }
    return;
  }

  OdDbBlockTableRecord* owner = nullptr;
  if (inBlocks) {
    owner = currentBlock_.get();
    // Reached in a recovering read only, as a plain one throws in the line below. The entity is
    // put in model space rather than lost.
    if (!owner) {
      ctx_.problem(rec_.where, std::string(type) + " outside a block", "model space");
      owner = spaceRecord(false);
    }
  } else if (!declaredOwner.isNull()) {
    // An owner that is no block read so far puts the entity on the list of orphans, and finish()
    // finds it a block.
    auto it = blockByStub_.find(declaredOwner.stub());
    if (it != blockByStub_.end()) owner = entitySpace(entity, it->second);
    else orphans_.emplace_back(entity->objectId(), rec_.where);
  } else {
    owner = spaceRecord(entity->isInPaperSpace());
  }
  if (owner) appendToBlock(owner, entity);

  oddbPlaceInWorld(entity);
  const OdDbClassSpec* spec = oddbClassSpec(entity->isA());
  // The class description first rules out the classes that cannot open a sequence; only for the
  // rest is the record examined. A result of kNone means that no sub-entities are expected.
  PolylineKind kind = spec && spec->facts().opensComplex ? complexKindOf(entity, rec_) : PolylineKind::kNone;
  if (kind != PolylineKind::kNone) {
    complex_ = OdDbEntityPtr(entity);
    complexKind_ = kind;
  }
}

// A proxy record names the class it stands for by its number in CLASSES.
void DatabaseReader::nameProxyClass(OdDbObject* obj) {
  OdDbProxyData* proxy = asKind<OdDbProxyEntity>(obj);
  if (!proxy) proxy = asKind<OdDbProxyObject>(obj);
  // Proxies made by makeProxy() or read with their names already filled in are left alone; only a
  // nameless one is looked up by its number.
  if (!proxy || !proxy->originalDxfName().isEmpty()) return;
  const ClassEntry* e = classes_.findNumber(proxy->proxyClassId());
  if (!e) return;
  proxy->setOriginalDxfName(ctx_.text(e->dxfName));
  proxy->setOriginalClassName(e->className);
  proxy->setApplicationDescription(e->appName);
  proxy->setProxyFlags(e->proxyFlags);
}

void DatabaseReader::readObject() {
  OdRxClass* cls = classFor(false);
  OdDbObjectPtr obj = createObject(cls);
  if (!obj) {
    obj = makeProxy(rec_, classes_, false, ctx_);
    if (!obj) return;
  }
  RecordParts parts;
  splitParts(parts, false);
  OdDbObjectId id = addToDatabase(obj.get(), parts);
  readBody(obj.get(), parts);
  nameProxyClass(obj.get());
  // The first dictionary without an owner, or whose owner is not in the database, becomes the root
  // of all named objects. Later dictionaries of that sort do not replace it.
  if (db_->getNamedObjectsDictionaryId().isNull() && obj->isKindOf(OdDbDictionary::desc()) &&
      (parts.owner.isNull() || !parts.owner.isValid()))
    db_->setNamedObjectsDictionaryId(id);
}

// Sets names whose records came later in the file than the object. Names are looked up first as
// the bytes of the file, then decoded in the table itself, which also knows records the reader did
// not remember.
void DatabaseReader::resolveNames() {
  for (const ReadContext::NameFixup& f : ctx_.nameFixups) {
    OdDbObjectPtr obj = f.object.openObject();
    if (!obj) continue;
    OdDbSymbolTableKind kind = f.field->table;
    OdDbObjectId id = ctx_.findRecord(kind, f.rawName);
    const TableInfo* info = tableInfo(kind);
    // Only the layer table is made when it is missing, because only layers are created below.
    OdDbSymbolTable* table = info ? tableOf(*info, kind == OdDbSymbolTableKind::kLayer) : nullptr;
    if (id.isNull() && table) id = table->getAt(ctx_.text(f.rawName));
    if (id.isNull() && kind == OdDbSymbolTableKind::kLayer && table) {
      // Files from many programs name layers they never list: such a layer exists with the
      // defaults, as CAD programs make it.
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(ctx_.text(f.rawName));
      id = db_->addOdDbObject(layer.get(), table->objectId());
      table->appendLoadedRecord(id);
      // Remembered at once, so the other objects that name this layer share it instead of each
      // making another.
      ctx_.rememberRecord(OdDbSymbolTableKind::kLayer, f.rawName, id);
    }
    if (id.isNull()) {
      bool standardLinetype = kind == OdDbSymbolTableKind::kLinetype &&
                              (equalsNoCase(f.rawName, "BYLAYER") || equalsNoCase(f.rawName, "BYBLOCK") ||
                               equalsNoCase(f.rawName, "CONTINUOUS"));
      if (!standardLinetype && !f.implied)
        ctx_.repair(f.where, std::string(f.field->name) + " names a missing record \"" + f.rawName.substr(0, 60) + "\"",
                    "standard record");
      // Set once the standard records exist (added at the end when the file lacks them).
      lateNames_.push_back(f);
      continue;
    }
    f.field->set(obj.get(), id);
  }
  ctx_.nameFixups.clear();
}

// Names still missing after the standard records were added: the standard record stands in
// (BYLAYER/BYBLOCK/CONTINUOUS for linetypes, Standard for styles); others stay unset.
void DatabaseReader::resolveLateNames() {
  for (const ReadContext::NameFixup& f : lateNames_) {
    OdDbObjectPtr obj = f.object.openObject();
    if (!obj) continue;
    OdDbObjectId id;
    switch (f.field->table) {
      case OdDbSymbolTableKind::kLinetype:
        // Another linetype name gets the continuous one: an entity that names a "DASHED" the file
        // does not have is drawn continuous.
        if (equalsNoCase(f.rawName, "BYLAYER")) id = db_->getLinetypeByLayerId();
        else if (equalsNoCase(f.rawName, "BYBLOCK")) id = db_->getLinetypeByBlockId();
        else id = db_->getLinetypeContinuousId();
        break;
      case OdDbSymbolTableKind::kTextStyle: id = db_->getTextStyleStandardId(); break;
      case OdDbSymbolTableKind::kDimStyle: id = db_->getDimStyleStandardId(); break;
      default: break;
    }
    if (!id.isNull()) f.field->set(obj.get(), id);
  }
  lateNames_.clear();
}

// Connects each layout with its block, in the direction the file may leave out: the layout names
// its block, and here the block is given the layout.
void DatabaseReader::linkLayouts() {
  OdDbObjectId dictId = db_->getNamedObjectsDictionaryId().isNull() ? OdDbObjectId() : db_->getLayoutDictionaryId(false);
  if (dictId.isNull()) return;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject().get());
  if (!dict) return;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject().get());
    if (!layout) continue;
    OdDbObjectId btrId = layout->getBlockTableRecordId();
    auto found = blockByStub_.find(btrId.stub());
    // A layout whose block is null or was not read stays unlinked; position 0 is given because no
    // single place in the file is at fault.
    if (btrId.isNull() || found == blockByStub_.end()) {
      ctx_.repair(0, "layout \"" + layout->getLayoutName().toUtf8() + "\" without its block", "");
      continue;
    }
    found->second->setLayoutId(layout->objectId());
    // What a paper-space layout's block holds lies in paper space, whether or not the file
    // says so (files leave 67 out of the entities of layouts other than the active one).
    if (btrId != db_->getModelSpaceId())
      for (const OdDbObjectId& id : found->second->entityIds()) markInPaperSpace(id);
  }
}

void DatabaseReader::markInPaperSpace(const OdDbObjectId& id) {
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
  if (entity.isNull()) return;
  entity->setInPaperSpaceFlag(true);
  // A vertex lies where its polyline lies.
  if (auto* polyline = dynamic_cast<const OdDbPolylineBase*>(entity.get()))
    for (const OdDbObjectId& vertex : polyline->vertexIds())
      if (OdDbEntityPtr v = OdDbEntity::cast(vertex.openObject().get()); !v.isNull()) v->setInPaperSpaceFlag(true);
}

// Runs after the last record, in an order the steps depend on: owners first, then names, the
// spaces, the standard objects, and the names that wait for those.
void DatabaseReader::finish() {
  // Each step repairs what it can; in a recovering read a step that fails is reported and the
  // next one still runs.
  auto step = [&](const char* what, auto&& fn) {
    // A plain read calls the step directly, so an error ends the whole read with its own code and
    // text.
    if (!ctx_.recovering()) {
      fn();
      return;
    }
    try {
      fn();
    } catch (const OdError& e) {
      ctx_.problem(0, std::string(what) + ": " + e.description().toUtf8(), "");
    }
  };
  step("owners", [&] {
    // Entities whose owner was named by handle but is no block of this file.
    for (const auto& [id, where] : orphans_) {
      OdDbObjectPtr obj = id.openObject();
      if (!obj) continue;
      auto it = blockByStub_.find(obj->ownerId().stub());
      OdDbBlockTableRecord* owner = it != blockByStub_.end() ? it->second : nullptr;
      if (!owner) {
        ctx_.repair(where, "entity owned by a missing block", "its space");
        owner = spaceRecord(static_cast<OdDbEntity*>(obj.get())->isInPaperSpace());
      } else {
        owner = entitySpace(static_cast<OdDbEntity*>(obj.get()), owner);
      }
      appendToBlock(owner, static_cast<OdDbEntity*>(obj.get()));
    }
  });
  step("dictionary entries", [&] {
    // Some R13 files name an object's owner only among its reactors, with no 330: the
    // dictionary whose entry it is owns it, or a writer would leave it out as no one's.
    for (const OdDbObjectId& id : dictionaries_) {
      OdDbDictionaryPtr dict = OdDbDictionary::cast(id.openObject().get());
      if (dict.isNull()) continue;
      for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
        OdDbObjectPtr entry = it->objectId().openObject();
        // Only an entry with no owner is changed, so when several dictionaries list an object, the
        // first one read owns it. Entities and the root dictionary are left out, as is a
        // dictionary that lists itself.
        if (!entry.isNull() && entry->ownerId().isNull() && entry->objectId() != id &&
            OdDbEntity::cast(entry.get()).isNull() &&
            entry->objectId() != db_->getNamedObjectsDictionaryId())
          entry->setOwnerId(id);
      }
    }
  });
  step("names", [&] {
    oddbArrowBlocksFromNames(db_);
    header_.resolveNames(*db_, ctx_);
    resolveNames();
  });
  step("spaces", [&] {
    // Model and paper space: the file's, found by name.
    if (OdDbSymbolTable* blocks = tableOf(kTables[0], false)) {
      // A space that took entities during the read is used as it is, also when the block was
      // renamed; otherwise the standard name is looked up in the table.
      OdDbObjectId ms = modelSpace_ ? modelSpace_->objectId() : blocks->getAt(OdDbBlockTableRecord::modelSpaceStr());
      OdDbObjectId ps = paperSpace_ ? paperSpace_->objectId() : blocks->getAt(OdDbBlockTableRecord::paperSpaceStr());
      // Both ids must be set before linkLayouts(), which compares with the model space id. Without
      // it, the entities of model space would be marked as lying in paper space.
      if (!ms.isNull()) db_->setModelSpaceId(ms);
      if (!ps.isNull()) db_->setPaperSpaceId(ps);
    }
    linkLayouts();
  });
  step("standard objects", [&] {
    // The count goes into the audit as one entry per object added, so that its number of errors
    // fits what was mended.
    int added = db_->addMissingStandardObjects();
    // A file of release 2000 or later holds all of these itself; older ones never have layouts.
    if (added > 0 && ctx_.recovering() && db_->originalFileVersion() >= OdDb::vAC15)
      for (int i = 0; i < added; ++i) ctx_.problem(0, "standard object missing", "added");
    // Has to follow the line that adds the standard objects, since it asks the database for their
    // ids.
    resolveLateNames();
  });
  step("applications", [&] {
    for (const std::string& app : regApps_) {
      // An application the file lists itself needs nothing. The others are registered, and a
      // message is given only from release 13 on and only if a record was really added.
      if (!ctx_.findRecord(OdDbSymbolTableKind::kRegApp, app).isNull()) continue;
      if (db_->newRegApp(ctx_.text(app)) && db_->originalFileVersion() >= OdDb::vAC13)
        ctx_.repair(0, "extended data of unregistered application \"" + app.substr(0, 60) + "\"", "registered");
    }
  });
  step("bodies", [&] { dataStore_.attach(ctx_); });
  // Gives handles to what the reader made itself. It comes before the references are checked,
  // because that step prints handles.
  db_->endDeferredHandles();
  if (ctx_.recovering()) step("references", [&] { checkReferences(); });
  if (header_.handseed > 0) db_->setHandseed(OdDbHandle(header_.handseed));
}

// Looks for references whose target never came. It uses the audit without testing it, so it may be
// called only in a recovering read, and only after all objects are in place.
void DatabaseReader::checkReferences() {
  bool fix = req_.audit->fixErrors();
  for (const OdDbObjectId& id : db_->allObjectIds()) {
    OdDbObjectPtr obj = id.openObject(OdDb::kForRead, true);
    if (!obj) continue;
    const OdDbClassSpec* spec = oddbClassSpec(obj->isA());
    if (!spec) continue;
    for (const OdDbSubclassSpec* seg : spec->allSegments()) {
      for (const OdDbFieldSpec& f : seg->fields) {
        if (!f.get || !f.set) continue;
        // Pointers, owners and names of table records all hold an object id; fields of other kinds
        // are passed over.
        bool isRef = f.kind == OdDbFieldKind::kSoftPointer || f.kind == OdDbFieldKind::kHardPointer ||
                     f.kind == OdDbFieldKind::kSoftOwner || f.kind == OdDbFieldKind::kHardOwner ||
                     f.kind == OdDbFieldKind::kSymbolName;
        if (!isRef) continue;
        OdDbObjectId ref = odFieldAsObjectId(f.get(obj.get()));
        // An id can be non-null and still have no object: idForHandle() hands one out for a handle
        // whose record is yet to come. One that is still not valid now refers to nothing in the
        // file.
        if (ref.isNull() || ref.isValid()) continue;
        std::string what = obj->dxfName().toUtf8() + " " + obj->objectId().getHandle().ascii().toUtf8() +
                           ": " + f.name + " refers to missing object " + ref.getHandle().ascii().toUtf8();
        req_.audit->printError(OdString(what.c_str()), OdString("dangling reference"),
                               OdString("existing object"), OdString(fix ? "null" : ""));
        // Without the order to fix, the reference is reported and left as it is.
        if (fix) f.set(obj.get(), OdDbObjectId());
      }
    }
  }
}

}  // namespace

// A quick look at the start of the data only; a file that passes can still fail to read.
bool looksLikeDxf(const char* data, std::size_t size) {
  if (size >= kBinarySentinel.size() && std::memcmp(data, kBinarySentinel.data(), kBinarySentinel.size()) == 0)
    return true;
  // ASCII: the first group is a 0 or 999 code line (after blanks or a byte order mark).
  std::size_t i = 0;
  if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) i = 3;
  while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  std::size_t start = i;
  while (i < size && data[i] >= '0' && data[i] <= '9') ++i;
  std::string_view code(data + start, i - start);
  // The whole run of digits has to match: "  0" followed by a line break gives "0" and passes,
  // while "10" does not. Empty data gives an empty code and is refused.
  return code == "0" || code == "999";
}

// Makes the database, hands it the services and fills it. If the read throws, the caller gets no
// database at all.
OdDbDatabasePtr readDxf(const ReadRequest& request) {
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  db->setAppServices(request.services);
  readDxfInto(request, *db);
  return db;
}

// Fills a database the caller owns. Nothing is rolled back here, so after an exception it holds
// whatever had been read up to then.
void readDxfInto(const ReadRequest& request, OdDbDatabase& db) {
  DatabaseReader reader(request, &db);
  reader.read();
  // Reports the full size at the end, since the reader itself reports only about once per megabyte
  // and would stop short of it.
  if (request.progress) request.progress(request.size, request.size);
}

}  // namespace dxf
