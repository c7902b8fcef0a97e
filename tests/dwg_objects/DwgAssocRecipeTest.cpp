// Networks, actions, constraint groups and dependencies of the associative
// framework, as records the DXF reader gives: lists whose references are
// owned or not, parts of class version 2 (a constraint group of a DXF file
// among them) and sub-entity ids of 2013 write in every release the writer
// knows and read back as the same groups; variants
// whose layout is not known are refused rather than written wrong; a count
// that claims more than a record holds neither runs away nor misleads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "tests/dwg_objects/DwgClassRecords.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

constexpr std::uint64_t kSelf = 0x391;
constexpr V kReleases[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007};
// Releases whose records designate a sub-entity id's class by a number.
constexpr V kDesignatingReleases[] = {V::R2013, V::R2018};

DwgRecord record(const char* dxfName, std::vector<DwgGroup> fields) {
  return classRecord(dxfName, std::move(fields), kSelf, 0x38E);
}

void append(std::vector<DwgGroup>& to, std::initializer_list<DwgGroup> groups) {
  to.insert(to.end(), groups.begin(), groups.end());
}

// The action part: `version`, then the dependencies (a code per reference:
// 360 owned, 330 not), and for version 2 the owned parameters.
std::vector<DwgGroup> actionPart(int version, std::initializer_list<int> dependencyCodes,
                                 std::initializer_list<std::uint64_t> ownedParams = {}) {
  std::vector<DwgGroup> f = {text(100, u"AcDbAssocAction"), integer(90, version), integer(90, 0),
                             handle(330, 0x38E),           handle(360, 0x392),   integer(90, 1),
                             integer(90, 3),               integer(90, static_cast<std::int64_t>(dependencyCodes.size()))};
  std::uint64_t h = 0x396;
  for (int code : dependencyCodes) f.push_back(handle(code, h++));
  if (version > 1) {
    append(f, {integer(90, 0), integer(90, static_cast<std::int64_t>(ownedParams.size()))});
    for (std::uint64_t p : ownedParams) f.push_back(handle(360, p));
    append(f, {integer(90, 0), integer(90, 0)});
  }
  return f;
}

DwgRecord action(int version, std::initializer_list<int> dependencyCodes) {
  return record("ACDBASSOCACTION", actionPart(version, dependencyCodes, {0x393}));
}

// A network of version 2 whose actions are owned, not owned and owned, and
// that has two actions to evaluate.
DwgRecord network() {
  std::vector<DwgGroup> f = actionPart(2, {});
  append(f, {text(100, u"AcDbAssocNetwork"), integer(90, 0), integer(90, 4), integer(90, 3), handle(360, 0x3A0),
             handle(330, 0x3A1), handle(360, 0x3A2), integer(90, 2), handle(330, 0x3A0), handle(330, 0x3A2)});
  return record("ACDBASSOCNETWORK", f);
}

DwgRecord geomDependency(const char16_t* idClass, std::initializer_list<DwgGroup> idFields) {
  std::vector<DwgGroup> f = assocDependencyPart();
  append(f, {text(100, u"AcDbAssocGeomDependency"), integer(90, 0), integer(290, 1), text(1, idClass)});
  f.insert(f.end(), idFields.begin(), idFields.end());
  f.push_back(integer(290, 0));
  return record("ACDBASSOCGEOMDEPENDENCY", f);
}

// A constraint group of version 1 with one implicit point and one
// coincidence constraint between it and node 1.
DwgRecord constraintGroup(const char16_t* constraintClass) {
  std::vector<DwgGroup> f = actionPart(1, {360});
  append(f, {integer(90, 2), integer(70, 0), point(10, 0, 0, 0), point(10, 1, 0, 0), point(10, 0, 1, 0),
             handle(360, 0), integer(90, 1), handle(360, 0x396), integer(90, 3), integer(90, 2),
             text(1, u"AcConstrainedImplicitPoint"), handle(330, kSelf), integer(90, 2), integer(70, 1),
             integer(90, 1), integer(90, 3), handle(330, 0), integer(90, 0), integer(280, 0), integer(90, -1),
             integer(90, 1), text(1, constraintClass), handle(330, kSelf), integer(90, 3), integer(70, 0),
             integer(90, 2), integer(90, 1), integer(90, 2), integer(90, 0), integer(290, 0), integer(290, 1)});
  return record("ACDBASSOC2DCONSTRAINTGROUP", f);
}


TEST(DwgAssocRecipes, RecordsInDxfOrderWriteAndReadBackInEveryRelease) {
  const DwgRecord records[] = {
      action(1, {360, 330, 360}),
      action(2, {330}),
      network(),
      geomDependency(u"AcDbAssocAsmBasedEntityPersSubentId", {integer(90, 0), integer(90, 3), integer(90, 3)}),
      geomDependency(u"AcDbAssocSingleEdgePersSubentId", {}),
      geomDependency(u"AcDbAssocEdgePersSubentId", {integer(90, 0), integer(90, 13), integer(90, 14)}),
      constraintGroup(u"AcPointCoincidenceConstraint"),
  };
  for (const DwgRecord& r : records) {
    for (V v : kReleases) {
      SCOPED_TRACE(r.dxfName + " release " + std::to_string(static_cast<int>(v)));
      EXPECT_EQ(groupListDifference(r.fields, writtenAndReadBack(r, v).fields), "");
    }
  }
  for (const DwgRecord& r : {records[3], records[4], records[5]}) {
    for (V v : kDesignatingReleases) {
      SCOPED_TRACE(r.dxfName + " release " + std::to_string(static_cast<int>(v)));
      EXPECT_EQ(groupListDifference(r.fields, writtenAndReadBack(r, v).fields), "");
    }
  }
}

TEST(DwgAssocRecipes, VariantsOfAnUnknownLayoutAreNotWritten) {
  DwgRecord laterNetwork = network();
  laterNetwork.fields[1].i = 3;  // a class version not worked out
  DwgRecord valueParams = action(2, {});
  valueParams.fields.back().i = 1;  // named value parameters
  // A version 2 group whose one node is of a class not worked out.
  DwgRecord laterGroup = record("ACDBASSOC2DCONSTRAINTGROUP", actionPart(2, {}));
  append(laterGroup.fields, {integer(90, 2), integer(70, 0), point(10, 0, 0, 0), point(10, 1, 0, 0), point(10, 0, 1, 0),
                             handle(360, 0), integer(90, 0), integer(90, 1), integer(90, 0), integer(90, 0),
                             integer(290, 0), integer(90, 1), text(1, u"AcAngleConstraint"), integer(90, 1)});
  DwgRecord unknownNode = constraintGroup(u"AcParallelConstraint");
  DwgRecord withoutId = geomDependency(u"AcDbAssocSimplePersSubentId", {});
  withoutId.fields.resize(assocDependencyPart().size() + 3);
  withoutId.fields.back().i = 0;
  DwgRecord otherId = geomDependency(u"AcDbAssocIndexPersSubentId", {integer(90, 1)});
  for (const DwgRecord* r : {&laterNetwork, &valueParams, &laterGroup, &unknownNode, &withoutId, &otherId}) {
    for (V v : {V::R2000, V::R2007})
      expectWriteRefused(*r, v);
  }
  // No number is known to designate a simple id: written by name before
  // 2013 only.
  const DwgRecord simple =
      geomDependency(u"AcDbAssocSimplePersSubentId", {integer(90, 1), integer(90, 2), integer(90, 3)});
  EXPECT_EQ(groupListDifference(simple.fields, writtenAndReadBack(simple, V::R2007).fields), "");
  for (V v : kDesignatingReleases)
    expectWriteRefused(simple, v);
}

// 2018/Constraints.dxf holds a constraint group of version 2 as a proxy whose
// data is the group's DXF groups: those groups, written as the group's own record in
// every release, read back as they are, so the recipe files a version 2
// group's groups in the order DXF gives them.
class DwgAssocCorpus : public SdkTest {};

TEST_F(DwgAssocCorpus, AVersion2GroupOfADxfFileWritesAndReadsBackAsItsGroups) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = readDxfFile(corpus("2018/Constraints.dxf"));
  ASSERT_FALSE(db.isNull());
  OdDbObjectPtr group = db->getOdDbObjectId(OdDbHandle(0x3E3)).openObject();
  ASSERT_FALSE(group.isNull());
  // The proxy's own groups come first; the class's begin with its action.
  std::vector<DwgGroup> groups = dwgGroupsFromDxf(group->unhandledDxfGroups(), {});
  const auto action = std::find_if(groups.begin(), groups.end(),
                                   [](const DwgGroup& g) { return g.code == 100 && g.s == u"AcDbAssocAction"; });
  ASSERT_NE(action, groups.end());
  DwgRecord r = record("ACDBASSOC2DCONSTRAINTGROUP", std::vector<DwgGroup>(action, groups.end()));
  r.handle = 0x3E3;
  ASSERT_GT(r.fields.size(), 100u);
  for (V v : {V::R13, V::R2000, V::R2007, V::R2018}) {
    SCOPED_TRACE(static_cast<int>(v));
    EXPECT_EQ(groupListDifference(r.fields, writtenAndReadBack(r, v).fields), "");
  }
}

TEST(DwgAssocRecipes, ACountBeyondTheListIsBoundedByWhatTheRecordHolds) {
  // A network that claims a billion actions and holds one, and a constraint
  // group that claims more nodes than it has: written with the lists they
  // hold, and read back as such.
  DwgRecord bigNetwork = network();
  const std::size_t actions = actionPart(2, {}).size() + 3;
  bigNetwork.fields[actions].i = 1000000000;
  bigNetwork.fields.erase(bigNetwork.fields.begin() + static_cast<std::ptrdiff_t>(actions) + 2,
                          bigNetwork.fields.begin() + static_cast<std::ptrdiff_t>(actions) + 4);
  DwgRecord bigGroup = constraintGroup(u"AcPointCoincidenceConstraint");
  bigGroup.fields[actionPart(1, {360}).size() + 9].i = 40000;
  for (V v : {V::R2000, V::R2007}) {
    const DwgRecord network = writtenAndReadBack(bigNetwork, v);
    ASSERT_GT(network.fields.size(), actions);
    EXPECT_EQ(network.fields[actions].i, 1);
    EXPECT_EQ(network.fields.size(), bigNetwork.fields.size());
    const DwgRecord group = writtenAndReadBack(bigGroup, v);
    EXPECT_EQ(group.fields.size(), bigGroup.fields.size());
    EXPECT_EQ(group.fields[actionPart(1, {360}).size() + 9].i, 2);
  }
}

}  // namespace
