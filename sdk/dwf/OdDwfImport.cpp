/*
 * Takes the target database, path and options from the property dictionary and works in two
 * passes. The first reads, names and places the sheets in memory; the second gives each chosen
 * sheet a layout and fills its block. An unreadable file or a LayoutNumber out of range therefore
 * throws before any layout is renamed or added. A global object at the end registers the module
 * under its file name, and the module hands out importers.
 */
#include "sdk/dwf/OdDwfImport.h"

#include <algorithm>
#include <numeric>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwf/DwfDocument.h"
#include "sdk/dwf/DwfSheetBuilder.h"
#include "sdk/dwf/W2dGraphics.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdRxVariant.h"
#include "sdk/services/OdRdFileBuf.h"

const char* const kDwfImportModuleName = "DD_Dwf7Import_2.05_8.drx";

namespace {

OdRxVariantPtr variant(const OdRxDictionaryPtr& d, const char* key) {
  return OdRxVariant::cast(d->getAt(OdString(key)).get());
}

// The file name without folder and extension: the name of a sheet that has no title.
OdString baseName(const OdString& path) {
  OdString s(path);
  // Either kind of slash separates folders; the last one of both counts.
  const int slash = std::max(s.reverseFind('/'), s.reverseFind('\\'));
  if (slash >= 0) s = s.mid(slash + 1);
  const int dot = s.reverseFind('.');
  // A dot in first place is kept as part of the name: ".dwf" stays whole, while "plan.v2.dwf"
  // gives "plan.v2".
  if (dot > 0) s = s.left(dot);
  return s;
}

// A sheet between the two passes of import: read and named, but not yet in the database. That is
// why uniqueName must look at these as well as at the layout dictionary.
struct ReadSheet {
  OdString name;
  dwf::W2dGraphics graphics;
  dwf::SheetPlacement placement;
};

// Names no layout of the database has yet, nor an earlier sheet (layout names ignore case).
OdString uniqueName(const OdString& wanted, OdDbDictionary* layouts, const std::vector<ReadSheet>& earlier) {
  OdString base = wanted;
  base.trimLeft();
  base.trimRight();
  if (base.isEmpty()) base = OdString("Sheet");
  auto taken = [&](const OdString& n) {
    if (layouts->has(n)) return true;
    return std::any_of(earlier.begin(), earlier.end(), [&](const ReadSheet& s) { return s.name.iCompare(n) == 0; });
  };
  OdString name = base;
  // Each try starts again from base, so with "Plan" and "Plan (2)" taken the result is "Plan (3)".
  for (int k = 2; taken(name); ++k) name = base + OdString((" (" + std::to_string(k) + ")").c_str());
  return name;
}

// The block record for a new layout: the database's own empty first paper space when it
// is still the default "Layout1", else a new *Paper_Space<n>.
OdDbBlockTableRecordPtr layoutBlock(OdDbDatabase* db, OdDbDictionary* layouts, const OdString& name, int tabOrder) {
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite).get());
  // The existing paper space is taken over at most once per import: after the first sheet has
  // renamed its layout, the "Layout1" test fails and later sheets get new blocks, even if the
  // first one drew nothing.
  if (!paper.isNull() && paper->entityIds().isEmpty() && !paper->getLayoutId().isNull()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject(OdDb::kForWrite).get());
    // The dictionary key is changed before the layout's own name, so that the two agree; if the
    // key cannot be changed, the layout keeps its name and a new block is made below.
    if (!layout.isNull() && layout->getLayoutName().iCompare(OdString("Layout1")) == 0 &&
        layouts->setName(layout->getLayoutName(), name)) {
      layout->setLayoutName(name);
      return paper;
    }
  }
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdString blockName;
  // Takes the lowest number, from 0 up, whose block name is still free.
  for (int n = 0;; ++n) {
    blockName = OdDbBlockTableRecord::paperSpaceStr() + OdString(std::to_string(n).c_str());
    if (blocks->getAt(blockName).isNull()) break;
  }
  // Block and layout refer to each other. The block goes into its table first, because the layout
  // needs its object id; setAt then yields the layout's id for the link back.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(blockName);
  blocks->add(block.get());
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  layout->setTabOrder(tabOrder);
  layout->setBlockTableRecordId(block->objectId());
  block->setLayoutId(layouts->setAt(name, layout.get()));
  return block;
}

}  // namespace

OdRxClass* OdDwfImport::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDwfImport", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDwfImport::isA() const { return desc(); }

OdDwfImport::OdDwfImport() : m_properties(OdRxDictionary::createObject()) {}

// The result is only ever bad_database or success; other failures leave as an OdError.
OdDwfImport::ImportResult OdDwfImport::import() {
  m_warnings.clear();
  OdDbDatabasePtr db = OdDbDatabase::cast(m_properties->getAt(OdString("Database")).get());
  if (db.isNull()) return bad_database;
  // A property that is not set gets its default: an empty path, false for the colour indices, and
  // -1, meaning every sheet.
  OdRxVariantPtr pathValue = variant(m_properties, "DwfPath");
  const OdString path = pathValue.isNull() ? OdString() : pathValue->getString();
  OdRxVariantPtr preserveValue = variant(m_properties, "PreserveColorIndices");
  const bool preserve = !preserveValue.isNull() && preserveValue->getBool();
  OdRxVariantPtr layoutValue = variant(m_properties, "LayoutNumber");
  const int layoutNumber = layoutValue.isNull() ? -1 : layoutValue->getInt32();

  OdRdFileBuf file(path);
  dwf::DwfDocument doc = dwf::readDwfDocument(file.data(), file.size());
  m_warnings = doc.warnings;
  // A file that holds only models passes this test and adds no layout; with a LayoutNumber of 0 or
  // more it is refused further down, as there is no sheet to pick.
  if (doc.sheets.empty() && doc.models.empty()) throw OdError(eBadFileData, OdString("DWF: the file holds no sheet"));

  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite);
  std::vector<ReadSheet> sheets;
  for (dwf::DwfSheet& sheet : doc.sheets) {
    ReadSheet read;
    // A sheet whose stream is refused is skipped with a warning, and the remaining sheets are
    // still read.
    try {
      read.graphics = dwf::readW2d(sheet.graphics.data(), sheet.graphics.size());
    } catch (const OdError& e) {
      m_warnings.push_back(e.description().toUtf8());
      continue;
    }
    // The name comes from the package, else from the stream's title, else from the file. Two
    // untitled sheets of "plan.dwf" become "plan" and "plan (2)".
    OdString name = sheet.name;
    if (name.isEmpty()) name = read.graphics.title;
    if (name.isEmpty()) name = baseName(path);
    read.name = uniqueName(name, layouts.get(), sheets);
    for (const std::string& w : read.graphics.warnings) m_warnings.push_back(read.name.toUtf8() + ": " + w);
    read.placement = dwf::placeSheet(read.graphics, sheet);
    if (read.placement.units == dwf::SheetUnits::kLogical)
      m_warnings.push_back(read.name.toUtf8() + ": no units or paper are given; imported in the stream's own units");
    // The raw stream is dropped only after placeSheet, which is handed the whole sheet.
    sheet.graphics.clear();
    sheets.push_back(std::move(read));
  }

  std::vector<std::size_t> chosen;
  if (layoutNumber < 0) {
    chosen.resize(sheets.size());
    std::iota(chosen.begin(), chosen.end(), std::size_t(0));
  } else {
    // Indices are sorted, not the sheets themselves. For "Roof", "Attic" (without primitives) and
    // "Cellar" the list is 0, 2 and after sorting by name 2, 0, so LayoutNumber 0 picks "Cellar".
    std::vector<std::size_t> nonEmpty;
    for (std::size_t i = 0; i < sheets.size(); ++i)
      if (!sheets[i].graphics.primitives.empty()) nonEmpty.push_back(i);
    std::stable_sort(nonEmpty.begin(), nonEmpty.end(),
                     [&](std::size_t a, std::size_t b) { return sheets[a].name.iCompare(sheets[b].name) < 0; });
    // The number is not negative in this branch, so the cast keeps its value.
    if (static_cast<std::size_t>(layoutNumber) >= nonEmpty.size())
      throw OdError(eInvalidIndex, OdString(("DWF: there is no layout " + std::to_string(layoutNumber) + " among the " +
                                             std::to_string(nonEmpty.size()) + " non-empty layouts")
                                                .c_str()));
    chosen.push_back(nonEmpty[static_cast<std::size_t>(layoutNumber)]);
  }
  // New layouts are numbered from the count of existing ones. A sheet that takes over "Layout1"
  // keeps that layout's tab order but still uses up a number: with two entries at the start, the
  // second sheet gets 3.
  int tabOrder = static_cast<int>(layouts->numEntries());
  for (std::size_t i : chosen) {
    OdDbBlockTableRecordPtr block = layoutBlock(db.get(), layouts.get(), sheets[i].name, tabOrder++);
    dwf::buildSheetEntities(db.get(), block.get(), sheets[i].graphics, sheets[i].placement, preserve);
  }
  return success;
}

OdRxClass* OdDwfImportModule::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDwfImportModule", &OdRxModule::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDwfImportModule::isA() const { return desc(); }
OdString OdDwfImportModule::moduleName() const { return OdString(kDwfImportModuleName); }
OdDwfImportPtr OdDwfImportModule::createImporter() { return OdDwfImportPtr(new OdDwfImport); }

namespace {

OdRxModulePtr makeDwfImportModule(const OdString&) { return OdRxModulePtr(new OdDwfImportModule); }

// Its constructor runs during static initialization. The module name is a pointer to a literal and
// is set before that, so it can be used here.
struct RegisterDwfImportModule {
  RegisterDwfImportModule() { odrxRegisterBuiltInModule(OdString(kDwfImportModuleName), &makeDwfImportModule); }
} g_registerDwfImportModule;

}  // namespace
