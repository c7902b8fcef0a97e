// The DWF import module ("DD_Dwf7Import"): its importer reads a DWF file into a drawing
// database, one paper-space layout per 2-D sheet, named by the sheet's title, in the
// file's order.
//
// Properties (in the importer's property dictionary, set before import()):
//   "Database"              the target OdDbDatabase itself
//   "DwfPath"               OdRxVariant string: the file
//   "Password"              OdRxVariant string (DWF packages here are never encrypted)
//   "PreserveColorIndices"  OdRxVariant bool: colours chosen by index stay indices where
//                           the index means the same colour in the drawing palette
//   "LayoutNumber"          OdRxVariant int32: -1 every sheet; n only the n-th of the
//                           non-empty sheets sorted by layout name (as a listing of the
//                           database's non-empty layouts, sorted by name, shows them)
//   "ImportW3d"             OdRxVariant bool: accepted; 3-D model sections are not read
#pragma once
#include <string>
#include <vector>

#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxDynamicLinker.h"

class OdDwfImport : public OdRxObject {
 public:
  enum ImportResult { success, fail, bad_password, bad_file, bad_database, encrypted_file };

  static OdRxClass* desc();
  OdRxClass* isA() const override;

  OdDwfImport();
  OdRxDictionaryPtr properties() { return m_properties; }
  // Imports the file. A file that cannot be read (missing, not a DWF, a damaged
  // package) throws OdError with the reason and changes nothing; damage inside a sheet's
  // graphics keeps what was read before it (see warnings()).
  ImportResult import();
  // What the last import left out or could not read, one line each.
  const std::vector<std::string>& warnings() const { return m_warnings; }

 private:
  OdRxDictionaryPtr m_properties;
  std::vector<std::string> m_warnings;
};
using OdDwfImportPtr = OdSmartPtr<OdDwfImport>;

class OdDwfImportModule : public OdRxModule {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  OdString moduleName() const override;
  // A new importer; null when none can be made.
  virtual OdDwfImportPtr createImporter();
};
using OdDwfImportModulePtr = OdSmartPtr<OdDwfImportModule>;

// The module's file name, as loadModule finds it.
extern const char* const kDwfImportModuleName;
