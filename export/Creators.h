// The creators of drawing objects: each makes one entity with its geometry and appends it,
// with the drawing attributes of its host entity, to the export's target block.
#pragma once

#include "sdk/db/OdDbEntity.h"

// Lineweight (hundredths of a millimetre, -3 the default) of a host line width.
int LineweightFromWidth(double width);

// Gives a new entity, whose geometry is set, the layer (blanks trimmed), colour, linetype of
// the line-style index, lineweight and visibility, and appends it to exportBlockId. Answers
// whether it was appended.
bool AppendEntity(OdDbEntity* entity, const char* layer, short color, int lineStyleIndex,
                  double width, bool visible);

void AddPoint(const double position[3], const char* layer, short color, int lineStyleIndex,
              bool visible);
void AddLine(const double start[3], const double end[3], const char* layer, short color,
             int lineStyleIndex, double width, bool visible);
void AddArc(const double centre[3], double radius, double startAngle, double endAngle,
            const double normal[3], const char* layer, short color, int lineStyleIndex,
            double width, bool visible);
void AddCircle(const double centre[3], double radius, const double normal[3], const char* layer,
               short color, int lineStyleIndex, double width, bool visible);
void AddSolidFromSat(const char* satPath, const char* layer, short color, int lineStyleIndex,
                     bool visible);
void AddSurfaceFromSat(const char* satPath, const char* layer, short color, int lineStyleIndex,
                       bool visible);
