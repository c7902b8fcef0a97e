/*
 * Imports DWF files through the SDK's importer module and finds out which of their layouts hold
 * anything. ListDwfLayouts starts the SDK, imports the file into a scratch database, collects the
 * layout names and shuts the SDK down again; ChooseDwfLayout puts that list before the user.
 * ImportDwf itself starts nothing, so its caller must have the SDK running. The reason for a
 * failed import is kept in one shared string that the next ImportDwf overwrites.
 */
#include "plugin/DwfLayouts.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/DrawingType.h"
#include "plugin/ErrorTrace.h"
#include "plugin/LayoutList.h"
#include "plugin/LocaleScope.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/dwf/OdDwfImport.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxDynamicLinker.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/rx/OdRxVariant.h"
#include "sdk/services/MyServices.h"

namespace {

OdString& lastRefusal() {
  static OdString text;
  return text;
}

OdDwfImportPtr createImporter() {
  OdDwfImportModulePtr module =
      OdDwfImportModule::cast(odrxDynamicLinker()->loadModule(OdString(kDwfImportModuleName)).get());
  if (module.isNull()) return OdDwfImportPtr();
  return module->createImporter();
}

// The importer's properties hold variant objects, so each value is wrapped in one before it is
// stored under its key.
void putString(const OdRxDictionaryPtr& properties, const char* key, const OdString& value) {
  OdRxVariantPtr v = OdRxVariant::createObject();
  v->setString(value);
  properties->putAt(OdString(key), v.get());
}

void putBool(const OdRxDictionaryPtr& properties, const char* key, bool value) {
  OdRxVariantPtr v = OdRxVariant::createObject();
  v->setBool(value);
  properties->putAt(OdString(key), v.get());
}

void putInt32(const OdRxDictionaryPtr& properties, const char* key, int value) {
  OdRxVariantPtr v = OdRxVariant::createObject();
  v->setInt32(value);
  properties->putAt(OdString(key), v.get());
}

// Appends the names of the database's non-empty layouts, sorted, to the "~"-joined list
// and counts them; what was found before an error stays.
void collectNonEmptyLayouts(OdDbDatabase* db, std::string& list, int& count) {
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForRead);
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
    OdDbLayoutPtr layout = it->objectId().safeOpenObject(OdDb::kForRead);
    if (IsLayoutEmpty(layout)) continue;
    // The separator goes before each name but the first, so layouts A and B give "A~B" with a
    // count of 2.
    if (count > 0) list += '~';
    list += layout->getLayoutName().toAnsi();
    ++count;
  }
}

}  // namespace

bool IsLayoutEmpty(const OdDbLayoutPtr& layout) {
  OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject(OdDb::kForRead);
  return block->newIterator(true, true, false)->done();
}

const OdString& DwfImportRefusal() { return lastRefusal(); }

bool ImportDwf(OdDbDatabasePtr db, const OdString& path, int layoutNumber) {
  // Cleared first, so that a reason left by an earlier import is not taken for this one's.
  lastRefusal() = OdString();
  OdDwfImportPtr importer = createImporter();
  if (importer.isNull()) return false;
  OdRxDictionaryPtr properties = importer->properties();
  properties->putAt(OdString("Database"), db.get());
  putString(properties, "DwfPath", path);
  putString(properties, "Password", OdString());
  putBool(properties, "PreserveColorIndices", true);
  putInt32(properties, "LayoutNumber", layoutNumber);
  putBool(properties, "ImportW3d", true);
  try {
    importer->import();
  } catch (const OdError& e) {
    LogOdError(e);
    lastRefusal() = e.description();
  } catch (...) {
    LogUnknownException();
    lastRefusal() = OdString("unknown error");
  }
  // Also reached after the importer threw; callers tell the cases apart through DwfImportRefusal.
  return true;
}

int ListDwfLayouts(const char* path, char** names) {
  if (GetDrawingType(path) != kDrawingDwf) return 0;
  int count = 0;
  std::string list;  // grows as names are found; what was found before an error stays
  try {
    const OdString dwfPath(path, CP_ANSI);
    // The host's locale comes back when the listing ends, however it ends.
    LocaleScope locale;
    locale.set(LC_ALL, "");
    // Must follow the LC_ALL call, which covers LC_NUMERIC too and would otherwise replace the "C"
    // number format.
    locale.set(LC_NUMERIC, "C");
    MyServices svcs;
    odInitialize(&svcs);
    // The inner try lets odUninitialize run after a failure as well, and ends the life of db
    // before the SDK goes down.
    try {
      OdDbDatabasePtr db = svcs.createDatabase(true, OdDb::kEnglish);
      if (!db.isNull() && ImportDwf(db, dwfPath, -1)) collectNonEmptyLayouts(db.get(), list, count);
    } catch (const OdError& e) {
      LogOdError(e);
    } catch (...) {
      LogUnknownException();
    }
    odUninitialize();
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  if (!list.empty()) {
    char* copy = static_cast<char*>(std::malloc(list.size() + 1));
    if (copy) {
      std::memcpy(copy, list.c_str(), list.size() + 1);
      *names = copy;
    }
  }
  return count;
}

int ChooseDwfLayout(const char* file) {
  char* names = nullptr;
  int layoutNumber = -1;
  // With no layout or just one there is nothing to pick, and -1 is returned without a dialog.
  if (ListDwfLayouts(file, &names) > 1) {
    layoutList picker;
    picker.selected = 0;
    picker.names = names;
    if (picker.DoModal() == IDOK) layoutNumber = picker.selected;
  }
  // Outside the branch above because a single layout also allocates a list.
  if (names) std::free(names);
  return layoutNumber;
}
