/*
 * Runs a DWF import into a fresh database and reads the result back in forms that tests can
 * compare. importDwf passes its arguments as importer properties and returns the database, the
 * warnings and any OdError text together. The reading helpers go from the layout dictionary to
 * each layout's block and on to its entities; kinds and nonEmptyListing build on entities. The
 * file helpers supply corpus paths, scratch paths and raw bytes for damaged copies.
 */
#include "tests/dwf/DwfImportTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "sdk/dwf/OdDwfImport.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxVariant.h"

namespace dwftest {

// A file that cannot be opened yields an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path corpus(const char* name) { return std::filesystem::path(QV_CORPUS_DIR) / "dwf" / name; }

// The process id in the directory name keeps test processes running side by side from overwriting
// each other's files. Within one process the same name gives the same path, so a later write
// replaces the earlier one.
std::filesystem::path scratchFile(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qv-dwf-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

Imported importDwf(const std::filesystem::path& file, int layoutNumber, bool preserveColorIndices) {
  Imported out;
  out.db = oddbCreateDatabase(true, OdDb::kEnglish);
  OdDwfImportModulePtr module =
      OdDwfImportModule::cast(odrxDynamicLinker()->loadModule(OdString(kDwfImportModuleName)).get());
  if (module.isNull()) ADD_FAILURE() << "no DWF import module";
  OdDwfImportPtr importer = module->createImporter();
  OdRxDictionaryPtr props = importer->properties();
  props->putAt(OdString("Database"), out.db.get());
  // Makes a new variant for each property; the setter passed in chooses its type.
  auto put = [&](const char* key, auto set) {
    OdRxVariantPtr v = OdRxVariant::createObject();
    set(*v);
    props->putAt(OdString(key), v.get());
  };
  put("DwfPath", [&](OdRxVariant& v) { v.setString(OdString(file.string().c_str())); });
  put("PreserveColorIndices", [&](OdRxVariant& v) { v.setBool(preserveColorIndices); });
  put("LayoutNumber", [&](OdRxVariant& v) { v.setInt32(layoutNumber); });
  // Only OdError becomes data, so a test can check a refusal by its text; another exception type
  // would leave this function. The database is returned after a refusal too, which lets tests
  // check that its layouts were kept.
  try {
    EXPECT_EQ(importer->import(), OdDwfImport::success);
  } catch (const OdError& e) {
    out.threw = true;
    out.error = e.description().toUtf8();
  }
  // Read after the try block, so warnings gathered before a throw are returned as well.
  out.warnings = importer->warnings();
  return out;
}

std::vector<OdDbLayoutPtr> layouts(OdDbDatabase* db) {
  std::vector<OdDbLayoutPtr> out;
  OdDbDictionaryPtr dict = db->getLayoutDictionaryId(true).safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    out.push_back(OdDbLayout::cast(it->objectId().safeOpenObject().get()));
  // The dictionary is not walked in tab order, so the layouts are sorted here; equal tab orders
  // keep the order in which they were met. Tests index the result, expecting model space at 0 and
  // the first sheet at 1.
  std::stable_sort(out.begin(), out.end(), [](const OdDbLayoutPtr& a, const OdDbLayoutPtr& b) {
    return a->getTabOrder() < b->getTabOrder();
  });
  return out;
}

std::vector<OdDbEntityPtr> entities(const OdDbLayoutPtr& layout) {
  std::vector<OdDbEntityPtr> out;
  OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    out.push_back(OdDbEntity::cast(it->objectId().safeOpenObject().get()));
  return out;
}

std::map<std::string, int> kinds(const OdDbLayoutPtr& layout) {
  std::map<std::string, int> out;
  // Dropping the first four characters counts an OdDbLine under "Line".
  for (const OdDbEntityPtr& e : entities(layout)) ++out[e->isA()->name().toUtf8().substr(4)];  // no "OdDb"
  return out;
}

std::string nonEmptyListing(OdDbDatabase* db) {
  std::string out;
  OdDbDictionaryPtr dict = db->getLayoutDictionaryId(true).safeOpenObject();
  // The sorted iterator puts the names in order, whatever the tab order. With layouts C, A and an
  // empty B the result is "A~C"; when all are empty it is an empty string.
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
    OdDbLayoutPtr layout = it->objectId().safeOpenObject();
    if (entities(layout).empty()) continue;
    if (!out.empty()) out += "~";
    out += layout->getLayoutName().toUtf8();
  }
  return out;
}

}  // namespace dwftest
