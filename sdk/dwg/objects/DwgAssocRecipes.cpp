// Field order of the associative framework's networks, actions, constraint
// groups and dependencies. These classes have no stand-in: the database keeps them as
// their DXF groups, so each recipe files every group in DXF order.
//
// An action opens with its class version, which decides its layout: version
// 1 (files up to 2010) ends with its dependencies; version 2 (2013 on) adds
// the parameters it owns and its named value parameters. A dependency's part
// is the same in every release. A geometry dependency names the class of the
// persistent sub-entity id it keeps; files up to 2010 store that name as a
// text, later ones a number that designates it. A constraint group is
// an action with the graph of its constrained geometry and constraints.

#include "sdk/dwg/objects/DwgAssocSteps.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace dwg {

namespace {

using V = DwgVersion;

// Writing: where the groups after the 100 marker of `subclass` begin (the
// record's end when it has none).
std::size_t afterMarker(const DwgRecord& r, std::u16string_view subclass) {
  for (std::size_t i = 0; i < r.fields.size(); ++i)
    if (r.fields[i].code == 100 && r.fields[i].s == subclass)
      return i + 1;
  return r.fields.size();
}

// The count before a list (BL, DXF 90). Writing, the record's count is bounded
// by `held`, the items the record holds, so that a record that claims more
// than it has still writes a list that matches its count.
template <class F>
std::int32_t listCount(F& f, std::size_t held) {
  std::int32_t n = 0;
  if constexpr (F::kWriting)
    n = static_cast<std::int32_t>(std::clamp<std::int64_t>(f.takeInt(90), 0, static_cast<std::int64_t>(held)));
  f.bl(&n);
  f.putInt(90, n);
  return n;
}

// A count of a list of references alone: bounded by the handles left (a
// reference takes at least 8 bits); a larger one marks the record damaged.
template <class F>
std::size_t handleCount(F& f, std::int64_t n) {
  if constexpr (!F::kWriting) {
    const std::uint64_t most = f.handleStream().remainingBits() / 8;
    if (n > 0 && static_cast<std::uint64_t>(n) > most) {
      f.handleStream().markMalformed();
      return 0;
    }
  }
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// A count and that many references of one DXF code.
template <class F>
void handleList(F& f, int code, std::uint8_t defaultCode) {
  const std::size_t n = handleCount(f, listCount(f, F::kWriting ? f.countOf(code) : 0));
  for (std::size_t i = 0; i < n && f.ok(); ++i)
    f.h(code, defaultCode);
}

} // namespace

template <class F>
void dwgAssocOwnedOrNotList(F& f, std::u16string_view subclass, std::size_t skip) {
  std::size_t first = 0, held = 0;
  if constexpr (F::kWriting) {
    const auto& fields = f.record().fields;
    first = afterMarker(f.record(), subclass) + skip + 1;
    while (first + held < fields.size() &&
           (fields[first + held].code == 330 || fields[first + held].code == 360))
      ++held;
  }
  const std::size_t n = f.count(listCount(f, held), 1);
  for (std::size_t i = 0; i < n && f.handlesLeft() && f.ok(); ++i) {
    bool owned = false;
    if constexpr (F::kWriting)
      owned = f.record().fields[first + i].code == 360;
    f.b(&owned);
    if (owned)
      f.h(360, 3);
    else
      f.h(330, 4);
  }
}

int dwgAssocCodeAfterMarker(const DwgRecord& r, std::u16string_view subclass, std::size_t offset) {
  const std::size_t at = afterMarker(r, subclass) + offset - 1;
  return at < r.fields.size() ? r.fields[at].code : 0;
}

template <class F>
bool dwgAssocTypedValue(F& f, int code) {
  f.bs(&code);
  switch (code) {
  case 40:
    f.bd(40);
    return true;
  case 70:
    f.bs(70);
    return true;
  case 90:
    f.bl(90);
    return true;
  default:
    dwgUnknownLayout(f, "an associative value of a type not worked out");
    return false;
  }
}

template <class F>
int dwgAssocActionStep(F& f) {
  f.putText(100, u"AcDbAssocAction");
  int version = f.bs(90);
  if (version < 1 || version > 2) {
    dwgUnknownLayout(f, "an associative action of an unknown class version");
    return 0;
  }
  f.bl(90); // status
  f.h(330, 4); // owning network
  f.h(360, 3); // action body
  f.bl(90); // index in the network
  f.bl(90); // highest dependency index given out
  dwgAssocOwnedOrNotList(f, u"AcDbAssocAction", 6); // its dependencies
  if (version < 2)
    return f.ok() ? version : 0;
  f.bl(90);
  handleList(f, 360, 3); // parameters it owns
  f.bl(90);
  if (f.bl(90) != 0) {
    dwgUnknownLayout(f, "an associative action with named value parameters");
    return 0;
  }
  return f.ok() ? version : 0;
}

template <class F>
bool dwgAssocDependencyStep(F& f) {
  f.putText(100, u"AcDbAssocDependency");
  f.bs(90); // class version
  f.bl(90); // status
  f.b(290); // reads the object
  f.b(290); // writes it
  f.b(290); // attached to the object
  f.b(290); // delegating to its owning action
  f.bl(90); // evaluation order
  f.h(330, 4); // the object depended on
  f.b(290); // that object is a proxy reference
  f.h(330, 4); // previous dependency on the same object
  f.h(330, 4); // next one
  f.h(360, 3); // dependency body
  f.bl(90); // index in the owning action
  return f.ok();
}

template bool dwgAssocTypedValue(DwgFieldReader&, int);
template bool dwgAssocTypedValue(DwgFieldWriter&, int);
template void dwgAssocOwnedOrNotList(DwgFieldReader&, std::u16string_view, std::size_t);
template void dwgAssocOwnedOrNotList(DwgFieldWriter&, std::u16string_view, std::size_t);
template int dwgAssocActionStep(DwgFieldReader&);
template int dwgAssocActionStep(DwgFieldWriter&);
template bool dwgAssocDependencyStep(DwgFieldReader&);
template bool dwgAssocDependencyStep(DwgFieldWriter&);

namespace {

template <class F>
void assocAction(F& f) {
  dwgAssocActionStep(f);
}

template <class F>
void assocDependency(F& f) {
  dwgAssocDependencyStep(f);
}

template <class F>
void assocNetwork(F& f) {
  if (dwgAssocActionStep(f) == 0)
    return;
  f.putText(100, u"AcDbAssocNetwork");
  f.bl(90); // class version
  f.bl(90); // highest action index given out
  dwgAssocOwnedOrNotList(f, u"AcDbAssocNetwork", 2); // its actions
  handleList(f, 330, 4); // actions to evaluate
}

// One node of a constraint group's graph: a constrained geometry or a
// constraint, by the name of its class. The node classes known here are
// those the corpus holds; others are declined. Groups of version 1 hold the
// first six only.
enum class NodeKind {
  Unknown,
  Circle,
  ImplicitPoint,
  BoundedLine,
  DatumLine,
  Constraint,
  DatumConstraint, // a constraint to a datum line, which it names
  Distance,
};

NodeKind nodeKindOf(std::u16string_view name, int version) {
  if (name == u"AcConstrainedCircle")
    return NodeKind::Circle;
  if (name == u"AcConstrainedImplicitPoint")
    return NodeKind::ImplicitPoint;
  if (name == u"AcConstrainedBoundedLine")
    return NodeKind::BoundedLine;
  if (name == u"AcCenterPointConstraint" || name == u"AcPointCurveConstraint" ||
      name == u"AcPointCoincidenceConstraint")
    return NodeKind::Constraint;
  if (version < 2)
    return NodeKind::Unknown;
  if (name == u"AcConstrainedDatumLine")
    return NodeKind::DatumLine;
  if (name == u"AcParallelConstraint" || name == u"AcPerpendicularConstraint" ||
      name == u"AcColinearConstraint" || name == u"AcMidPointConstraint" || name == u"AcEqualLengthConstraint")
    return NodeKind::Constraint;
  if (name == u"AcHorizontalConstraint")
    return NodeKind::DatumConstraint;
  if (name == u"AcDistanceConstraint")
    return NodeKind::Distance;
  return NodeKind::Unknown;
}

// The node's id and the ids of the nodes it is connected to; version 1
// stores its flags (70) between the two, version 2 after them.
template <class F>
void nodeLinks(F& f, int version) {
  f.bl(90); // node id
  if (version < 2)
    f.rc(70);
  std::size_t connected = f.count(listCount(f, F::kWriting ? f.countOf(90) : 0), 2);
  for (std::size_t i = 0; i < connected && f.ok(); ++i)
    f.bl(90); // ids of the connected nodes
  if (version >= 2)
    f.rc(70);
}

// What a node of `kind` holds after its links.
template <class F>
void nodeData(F& f, NodeKind kind, int version) {
  if (kind == NodeKind::Constraint || kind == NodeKind::DatumConstraint || kind == NodeKind::Distance) {
    f.bl(90);
    f.b(290);
    f.b(290);
    if (kind == NodeKind::DatumConstraint)
      f.bl(90); // the datum line's node id
    if (kind == NodeKind::Distance) {
      f.h(340, 5); // its value dependency
      f.h(340, 5); // its dimension's dependency
      f.rc(280);
      f.bd3(10); // the direction measured along
    }
    return;
  }
  f.h(330, 4); // the geometry dependency
  f.bl(90);
  switch (kind) {
  case NodeKind::Circle:
    f.bd3(10); // centre
    f.bd3(10); // normal
    f.bd3(10); // reference direction
    f.bd(40);  // radius
    f.bd(40);  // start and end parameters
    f.bd(40);
    if (version >= 2)
      f.bd(40);
    break;
  case NodeKind::ImplicitPoint:
    f.rc(280); // which point of the curve
    f.bl(90);
    f.bl(90);
    break;
  case NodeKind::BoundedLine:
  case NodeKind::DatumLine:
    f.bd3(10); // point on the line
    f.bd3(10); // direction
    if (kind == NodeKind::DatumLine)
      break;
    f.b(290);
    f.bd3(10); // start point
    f.bd3(11); // end point
    break;
  default:
    break;
  }
}

// A node of a version 1 group: its class by name, its owner (which DXF
// gives after the name and DWG does not store), links and data.
template <class F>
bool constraintNodeV1(F& f) {
  NodeKind kind = nodeKindOf(f.t(1), 1);
  if (kind == NodeKind::Unknown) {
    dwgUnknownLayout(f, "a constraint group node of another class");
    return false;
  }
  if constexpr (F::kWriting)
    f.takeInt(330);
  else
    f.putHandle(330, f.record().handle);
  nodeLinks(f, 1);
  nodeData(f, kind, 1);
  return f.ok();
}

// The nodes of a version 2 group. DXF lists every node's class and id, then
// each node's links and data. DWG stores the classes once, in the order they
// first appear, and each node by the number of its class in that list
// (from 1), after a bit that would say its class is named instead, which no
// drawing seen sets.
template <class F>
void constraintNodesV2(F& f) {
  std::vector<std::u16string> classes;
  if constexpr (F::kWriting) {
    for (const DwgGroup& g : f.record().fields)
      if (g.code == 1 && g.kind == DwgGroup::Kind::Text &&
          std::find(classes.begin(), classes.end(), g.s) == classes.end())
        classes.push_back(g.s);
  }
  std::int32_t classCount = static_cast<std::int32_t>(classes.size());
  f.bl(&classCount);
  const std::size_t known = f.count(classCount, 2);
  if constexpr (!F::kWriting)
    classes.resize(known);
  for (std::size_t i = 0; i < known && f.ok(); ++i)
    f.t(&classes[i]);
  // A node in the list holds at least its bit and two numbers.
  const std::size_t nodes = f.count(listCount(f, F::kWriting ? f.countOf(1) : 0), 1 + 2 + 2);
  std::vector<NodeKind> kinds;
  for (std::size_t i = 0; i < nodes && f.ok(); ++i) {
    std::int32_t number = 0;
    if constexpr (F::kWriting) {
      const std::u16string name = f.takeText(1);
      number = static_cast<std::int32_t>(std::find(classes.begin(), classes.end(), name) - classes.begin()) + 1;
    }
    bool named = false;
    f.b(&named);
    f.bl(&number);
    if (named || number < 1 || static_cast<std::size_t>(number) > classes.size()) {
      dwgUnknownLayout(f, "a constraint group node whose class is not in its list");
      return;
    }
    const std::u16string& name = classes[static_cast<std::size_t>(number) - 1];
    f.putText(1, name);
    f.bl(90); // node id
    kinds.push_back(nodeKindOf(name, 2));
    if (kinds.back() == NodeKind::Unknown) {
      dwgUnknownLayout(f, "a constraint group node of another class");
      return;
    }
  }
  for (std::size_t i = 0; i < kinds.size() && f.ok(); ++i) {
    nodeLinks(f, 2);
    nodeData(f, kinds[i], 2);
  }
}

// A constraint group: the action, its work plane, the geometry dependencies
// it owns and the nodes of its graph. Version 2 groups (actions of class
// version 2) add two numbers and a flag before their nodes, and list their
// nodes' classes first.
template <class F>
void assocConstraintGroup(F& f) {
  int version = dwgAssocActionStep(f);
  if (version == 0)
    return;
  f.bl(90); // class version
  f.b(70);
  f.bd3(10); // work plane: origin, x and y directions
  f.bd3(10);
  f.bd3(10);
  f.h(360, 3);
  handleList(f, 360, 3); // its geometry dependencies
  f.bl(90);              // highest node id given out
  if (version >= 2) {
    f.bl(90);
    f.bl(90);
    f.b(290);
    constraintNodesV2(f);
    return;
  }
  // A node's data holds at least its id, flags and count of connections.
  std::size_t nodes = f.count(listCount(f, F::kWriting ? f.countOf(1) : 0), 2 + 8 + 2);
  for (std::size_t i = 0; i < nodes && f.ok(); ++i)
    if (!constraintNodeV1(f))
      return;
}

// The classes of persistent sub-entity id a geometry dependency keeps, by
// the number files of 2013 on designate them with, and whether the id holds
// three numbers (a version and two indices, or a sub-entity type and two
// indices) after its class.
struct SubentIdClass {
  std::int32_t designation;
  std::u16string_view name;
  bool threeNumbers;
};

constexpr SubentIdClass kSubentIdClasses[] = {
    {1, u"AcDbAssocSingleEdgePersSubentId", false},
    {3, u"AcDbAssocEdgePersSubentId", true},
    {5, u"AcDbAssocAsmBasedEntityPersSubentId", true},
    {-1, u"AcDbAssocSimplePersSubentId", true}, // named only in files up to 2010
};

const SubentIdClass* subentIdClassNamed(std::u16string_view name) {
  for (const SubentIdClass& c : kSubentIdClasses)
    if (c.name == name)
      return &c;
  return nullptr;
}

const SubentIdClass* subentIdClassDesignated(std::int32_t designation) {
  for (const SubentIdClass& c : kSubentIdClasses)
    if (c.designation >= 0 && c.designation == designation)
      return &c;
  return nullptr;
}

// The persistent sub-entity id's class: files up to 2010 store its name as a
// text; later ones a bit (set when the name follows as a text, which no
// drawing seen does) and the number that designates the class. An id of a
// class without a number is written by name in every release.
template <class F>
const SubentIdClass* subentIdClass(F& f) {
  if (f.before(DwgVersion::R2013))
    return subentIdClassNamed(f.t(1));
  const SubentIdClass* idClass = nullptr;
  std::int32_t designation = 0;
  if constexpr (F::kWriting) {
    idClass = subentIdClassNamed(f.takeText(1));
    if (!idClass || idClass->designation < 0)
      return nullptr;
    designation = idClass->designation;
  }
  bool named = false;
  f.b(&named);
  if (named)
    return nullptr;
  f.bl(&designation);
  if constexpr (!F::kWriting) {
    idClass = subentIdClassDesignated(designation);
    if (idClass)
      f.putText(1, std::u16string(idClass->name));
  }
  return idClass;
}

// A geometry dependency: the dependency, then whether it keeps a persistent
// sub-entity id, the id (its class and that class's numbers), and whether
// it caches the sub-entity's geometry. Ids based on a solid's modeler
// entity come with 2013; a file of an earlier release holds their numbers
// after the class name as those of a simple id.
template <class F>
void assocGeomDependency(F& f) {
  if (!dwgAssocDependencyStep(f))
    return;
  f.putText(100, u"AcDbAssocGeomDependency");
  f.bs(90); // class version
  if (!f.b(290)) {
    dwgUnknownLayout(f, "a geometry dependency without a persistent sub-entity id");
    return;
  }
  const SubentIdClass* idClass = subentIdClass(f);
  if (!idClass) {
    dwgUnknownLayout(f, "a geometry dependency with a persistent sub-entity id of another class");
    return;
  }
  if (idClass->threeNumbers) {
    f.bl(90);
    f.bl(90);
    f.bl(90);
  }
  f.b(290); // caching the sub-entity's geometry
}

constexpr DwgNamedRecipe kAssocRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACDBASSOCNETWORK", assocNetwork),
    DWG_TWO_WAY_RECIPE("ACDBASSOCACTION", assocAction),
    DWG_TWO_WAY_RECIPE("ACDBASSOC2DCONSTRAINTGROUP", assocConstraintGroup),
    DWG_TWO_WAY_RECIPE("ACDBASSOCDEPENDENCY", assocDependency),
    DWG_TWO_WAY_RECIPE("ACDBASSOCGEOMDEPENDENCY", assocGeomDependency),
};

} // namespace

const DwgNamedRecipe* dwgAssocRecipeList(std::size_t& count) {
  count = std::size(kAssocRecipes);
  return kAssocRecipes;
}

} // namespace dwg
