/*
 * Defines the globals behind an export run; a second run at the same time would overwrite them.
 */
#include "export/ExportState.h"

OdDbDatabasePtr exportDatabase;
OdDbObjectId exportBlockId;
std::vector<OdString> exportLinetypeNames;
std::vector<OdDbObjectId> fontTextStyleIds;
std::vector<textStyleStruct> textStyleCache;
