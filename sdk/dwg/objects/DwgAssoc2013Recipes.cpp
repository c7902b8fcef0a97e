// Field order of the associative framework's variables, value dependencies
// and dimension dependency bodies: the parametric side of constraints (a
// dimensional constraint's name, expression and value). These classes have
// no stand-in: the database keeps them as their DXF groups, so each recipe
// files every group in DXF order.
//
// A variable is an action (DwgAssocSteps.h) with its name, expression, the
// evaluator that computes it, a description, its value, two flags and the
// value dependencies it owns. A value dependency is a dependency with a name
// and the value it passes on. A dimension dependency body is three class
// versions and the text the dimension shows.

#include <iterator>

#include "sdk/dwg/objects/DwgAssocSteps.h"

namespace dwg {

namespace {

// The value of a variable or value dependency, which DXF gives `offset`
// groups after its part's marker (writing takes its type from that group).
template <class F>
bool valueAfter(F& f, std::u16string_view subclass, std::size_t offset) {
  int code = 0;
  if constexpr (F::kWriting) code = dwgAssocCodeAfterMarker(f.record(), subclass, offset);
  return dwgAssocTypedValue(f, code);
}

template <class F>
void assocVariable(F& f) {
  if (dwgAssocActionStep(f) == 0) return;
  f.putText(100, u"AcDbAssocVariable");
  f.bs(90);  // class version
  f.t(1);    // name
  f.t(1);    // expression
  f.t(1);    // evaluator
  f.t(1);    // description
  if (!valueAfter(f, u"AcDbAssocVariable", 6)) return;
  // The first flag tells that a cached form of the value follows; no
  // drawing seen holds one, nor a variable owning value dependencies.
  if (f.b(290)) {
    dwgUnknownLayout(f, "an associative variable with a cached value");
    return;
  }
  f.b(290);
  if (dwgHeldCount(f, 90, F::kWriting ? f.countOf(360) : 0) != 0)
    dwgUnknownLayout(f, "an associative variable owning value dependencies");
}

template <class F>
void assocValueDependency(F& f) {
  if (!dwgAssocDependencyStep(f)) return;
  f.putText(100, u"AcDbAssocValueDependency");
  f.bl(90);  // class version
  f.t(1);    // name
  valueAfter(f, u"AcDbAssocValueDependency", 3);
}

template <class F>
void assocDimDependencyBody(F& f) {
  f.putText(100, u"AcDbAssocDependencyBody");
  f.bl(90);  // class version
  f.putText(100, u"AcDbImpAssocDimDependencyBodyBase");
  f.bl(90);  // class version
  f.t(1);    // the dimension's text
  f.putText(100, u"AcDbAssocDimDependencyBody");
  f.bl(90);  // class version
}

constexpr DwgNamedRecipe kAssoc2013Recipes[] = {
    DWG_TWO_WAY_RECIPE("ACDBASSOCVARIABLE", assocVariable),
    DWG_TWO_WAY_RECIPE("ACDBASSOCVALUEDEPENDENCY", assocValueDependency),
    DWG_TWO_WAY_RECIPE("ASSOCDIMDEPENDENCYBODY", assocDimDependencyBody),
};

}  // namespace

const DwgNamedRecipe* dwgAssoc2013RecipeList(std::size_t& count) {
  count = std::size(kAssoc2013Recipes);
  return kAssoc2013Recipes;
}

}  // namespace dwg
