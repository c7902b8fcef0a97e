#pragma once
// A part that action bodies and actions of the associative framework share:
// their named value parameters. Instantiated for DwgFieldReader and
// DwgFieldWriter.

#include <string_view>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {

// The value parameters as a version 1 parameter-based body (and a version 2
// action) holds them after the parameters it owns: their count, then each
// parameter's class version, name (1), a number, its count of values, each
// value (the DXF code of its type, the value filed under that code, and a
// handle), and the handle of what the parameter depends on. `subclass` is the
// marker of the part that holds them, where writing finds each value's type.
// False where a value of a type not worked out was declined
// (dwgUnknownLayout); the recipe stops there.
template <class F>
bool dwgAssocValueParamsStep(F& f, std::u16string_view subclass);

}  // namespace dwg
