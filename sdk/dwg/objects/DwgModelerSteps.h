#pragma once
// The part every surface record opens with (DwgEntityRecipes.cpp): the modeler
// data that solids and regions have too, then the isoline counts. Answers
// false where the release's layout of what follows is not known (2013 on).

#include "sdk/dwg/objects/DwgFieldReader.h"
#include "sdk/dwg/objects/DwgFieldWriter.h"

namespace dwg {

bool dwgSurfaceStart(DwgFieldReader& f);
bool dwgSurfaceStart(DwgFieldWriter& f);

}  // namespace dwg
