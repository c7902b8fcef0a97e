#pragma once
// The evaluation expression part that opens every node of an evaluation
// network (a dynamic block's parameters, grips and actions; a solid's
// history nodes): the parent node, which DXF does not carry, the
// expression's version, an optional value, and the node's index, which DWG
// stores last and DXF first.

#include <cstdint>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {

// An expression without a value stores this value code (and DXF then lists
// neither the code nor a value).
inline constexpr int kDwgEvalNoValue = -9999;

// The expression's parent node, which DXF does not carry; -1 (none) for a
// record that does not keep one.
template <class F>
void dwgEvalParentNode(F& f) {
  if constexpr (F::kWriting) {
    if (f.keptCount("parent node") == 0) {
      std::int32_t none = -1;
      f.bl(&none);
      return;
    }
  }
  f.bl("parent node");
}

// The evaluation expression part. DWG stores the node's index last, DXF
// first. `next` is the subclass that follows, which bounds the part's codes.
template <class F>
bool dwgEvalExpr(F& f, const char16_t* next) {
  f.putText(100, u"AcDbEvalExpr");
  std::int32_t node = 0, major = 0, minor = 0;
  int valueCode = kDwgEvalNoValue;
  int shortValue = 0;
  double realValue = 0.0;
  if constexpr (F::kWriting) {
    node = static_cast<std::int32_t>(f.takeInt(90));
    major = static_cast<std::int32_t>(f.takeInt(98));
    minor = static_cast<std::int32_t>(f.takeInt(99));
    if (f.countBefore(70, next) > 0) {
      valueCode = static_cast<int>(f.takeInt(70));
      if (valueCode == 40)
        realValue = f.takeReal(40);
      else if (valueCode == 70)
        shortValue = static_cast<int>(f.takeInt(70));
    }
  }
  dwgEvalParentNode(f);
  f.bl(&major);
  f.bl(&minor);
  f.bs(&valueCode);
  switch (valueCode) {
    case kDwgEvalNoValue:
      break;
    case 40:
      f.bd(&realValue);
      break;
    case 70:
      f.bs(&shortValue);
      break;
    default:
      dwgUnknownLayout(f, "an evaluation expression with a value of this kind");
      return false;
  }
  f.bl(&node);
  f.putInt(90, node);
  f.putInt(98, major);
  f.putInt(99, minor);
  if (valueCode != kDwgEvalNoValue) {
    f.putText(1, u"");
    f.putInt(70, valueCode);
    if (valueCode == 40)
      f.putReal(40, realValue);
    else
      f.putInt(70, shortValue);
  }
  return true;
}

}  // namespace dwg
