// DWF import is not available yet: every DWF behaves as one that the importer cannot
// open. The listing finds no layout, so no picker is shown, and nothing is imported.
#include "plugin/DwfLayouts.h"

int ChooseDwfLayout(const char* /*file*/) { return -1; }

bool ImportDwf(OdDbDatabasePtr /*db*/, const OdString& /*path*/, int /*layoutNumber*/) {
  return false;
}
