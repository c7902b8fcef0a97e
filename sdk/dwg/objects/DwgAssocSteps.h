#pragma once
// The parts every object of the associative framework opens with: the action
// (AcDbAssocAction), which networks and constraint groups extend, and the
// dependency (AcDbAssocDependency), which geometry, value and dimension
// dependencies extend. Each step files its subclass marker and its groups in
// DXF order. Where it declines a layout it does not know (the record then
// stays a proxy on reading, and writing refuses it) it gives 0 (the action)
// or false (the dependency), and the recipe stops there.
//
// Both steps are instantiated for DwgFieldReader and DwgFieldWriter.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <cstddef>
#include <string_view>

namespace dwg {

// Gives the action's class version (1 in files up to 2010, 2 from 2013).
template <class F>
int dwgAssocActionStep(F& f);

template <class F>
bool dwgAssocDependencyStep(F& f);

// A list of references of which each may be owned (DXF 360, DWG hard owner)
// or not (DXF 330, soft pointer), stored in DWG as a bit before each
// reference: its count (90), which stands `skip` groups after the record's
// 100 marker of `subclass`, then the references (writing takes each one's
// kind from its group, and writes no more than the record holds).
template <class F>
void dwgAssocOwnedOrNotList(F& f, std::u16string_view subclass, std::size_t skip);

// An evaluated value (a variable's, a value dependency's, a value
// parameter's): the DXF code of its type (BS), then the value in that type,
// filed under that code. Writing takes the type from `code`, the code of the
// group that holds the value. Types other than a real (40), a short (70) and
// a long (90) are declined (false).
template <class F>
bool dwgAssocTypedValue(F& f, int code);

// Writing: the code of the group `offset` places after the record's 100
// marker of `subclass` (0 when there is none).
int dwgAssocCodeAfterMarker(const DwgRecord& r, std::u16string_view subclass, std::size_t offset);

} // namespace dwg
