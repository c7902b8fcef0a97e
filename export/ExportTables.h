// The drawing tables of an export: the standard linetypes, text styles for the host's fonts,
// layers for the host's levels and the block that receives entities.
#pragma once

#include "sdk/db/OdDbObjectId.h"
#include "sdk/rx/OdString.h"

class OdDbDatabase;

void AddStandardLinetypes();
// Adds a linetype and answers whether it was made (its name is then in exportLinetypeNames).
bool AddLinetype(const char* name, const char* comments, int dashCount, double patternLength,
                 const double* dashes, bool scaledToFit);
void AddFontTextStyles();
void FindOrAddTextStyle(OdDbObjectId& id, const OdString& name, double textSize, double xScale,
                        double priorSize, double obliquingAngle, const OdString& fileName,
                        bool shapeFile, bool vertical, const OdString& typeface, bool bold,
                        bool italic, int charset, int pitchAndFamily);
void ClearTextStyleLists();
void AddLayer(bool on, const char* name);
bool LayerExists(const OdString& name);
// Model space for "" and "MODEL_SPACE", the first paper space for "PAPER_SPACE" (any letter
// case); any other name is a block of exactly that name, made when missing.
void SetTargetBlock(const char* name);
void FindBlockRecord(OdDbObjectId& id, const char* name);
void CreateBlockRecord(OdDbObjectId& id, OdDbDatabase* db, const char* name);
// The linetype of a line-style index: the name of its slot, the drawing's CONTINUOUS when the
// slot is out of range.
OdString ExportLinetypeName(int lineStyleIndex);
