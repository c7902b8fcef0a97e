// Variables, value dependencies and dimension dependency bodies, as records
// the DXF reader gives: each value type writes in every release and reads
// back as the same groups; variants whose layout is not known are refused; and the
// corpus variables read with values that agree with their expressions, which
// shows the value's type and groups are taken the right way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/dwg_objects/DwgClassRecords.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

constexpr std::uint64_t kSelf = 0xBB10;
constexpr V kReleases[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007, V::R2013, V::R2018};

DwgRecord record(const char* dxfName, std::vector<DwgGroup> fields) {
  return classRecord(dxfName, std::move(fields), kSelf, 0xBB0F);
}

void append(std::vector<DwgGroup>& to, std::initializer_list<DwgGroup> groups) {
  to.insert(to.end(), groups.begin(), groups.end());
}

// A version 2 action without dependencies or parameters.
std::vector<DwgGroup> actionPart() {
  return {text(100, u"AcDbAssocAction"),
          integer(90, 2),
          integer(90, 0),
          handle(330, 0xBB0F),
          handle(360, 0),
          integer(90, 8),
          integer(90, 0),
          integer(90, 0),
          integer(90, 0),
          integer(90, 0),
          integer(90, 0),
          integer(90, 0)};
}

DwgRecord variable(DwgGroup value, int cached = 0, int owned = 0) {
  std::vector<DwgGroup> f = actionPart();
  append(f, {text(100, u"AcDbAssocVariable"), integer(90, 2), text(1, u"d5"), text(1, u"3.02"),
             text(1, u"AcDbCalc:1.0"), text(1, u""), value, integer(290, cached), integer(290, 0),
             integer(90, owned)});
  if (owned) append(f, {handle(360, 0xBB1C), integer(90, 1)});
  return record("ACDBASSOCVARIABLE", f);
}

DwgRecord valueDependency(DwgGroup value) {
  std::vector<DwgGroup> f = assocDependencyPart();
  append(f, {text(100, u"AcDbAssocValueDependency"), integer(90, 0), text(1, u""), value});
  return record("ACDBASSOCVALUEDEPENDENCY", f);
}

DwgRecord dimDependencyBody() {
  return record("ASSOCDIMDEPENDENCYBODY",
                {text(100, u"AcDbAssocDependencyBody"), integer(90, 1),
                 text(100, u"AcDbImpAssocDimDependencyBodyBase"), integer(90, 1),
                 text(1, u"9.0230"), text(100, u"AcDbAssocDimDependencyBody"), integer(90, 1)});
}

TEST(DwgAssoc2013Recipes, RecordsInDxfOrderWriteAndReadBackInEveryRelease) {
  const DwgRecord records[] = {
      variable(real(40, 3.0229854694)),
      variable(integer(90, 42)),
      valueDependency(real(40, 9.0229854694)),
      valueDependency(integer(90, 4)),
      dimDependencyBody(),
  };
  for (const DwgRecord& r : records) {
    for (V v : kReleases) {
      SCOPED_TRACE(r.dxfName + " release " + std::to_string(static_cast<int>(v)));
      EXPECT_EQ(groupListDifference(r.fields, writtenAndReadBack(r, v).fields), "");
    }
  }
}

TEST(DwgAssoc2013Recipes, VariantsOfAnUnknownLayoutAreNotWritten) {
  struct Case {
    const char* what;
    DwgRecord record;
    std::vector<V> releases;
  };
  const Case cases[] = {
      {"a variable with a cached value", variable(real(40, 1.0), 1), {V::R2000, V::R2007}},
      {"a variable owning value dependencies", variable(real(40, 1.0), 0, 1), {V::R2000, V::R2007}},
      {"a text value", valueDependency(text(1, u"abc")), {V::R2000, V::R2007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (V v : c.releases) expectWriteRefused(c.record, v);
  }
}

// Dynblocks.dwg holds dimensional constraints whose expressions are plain
// numbers: every variable's value (a long or a real) is that number, and
// each dimension body's text shows it.
class DwgAssoc2013Corpus : public SdkTest {};

TEST_F(DwgAssoc2013Corpus, VariablesHoldTheValuesOfTheirExpressions) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = readBytes(corpus("2018/Dynblocks.dwg"));
  DwgFile file;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, file).ok);
  int variables = 0, bodies = 0;
  for (const DwgObjectLocation& at : file.objectMap) {
    DwgRecord r;
    ASSERT_EQ(parseDwgObject(file, at, r).status, DwgParseStatus::Ok);
    if (r.dxfName == "ACDBASSOCVARIABLE") {
      ASSERT_TRUE(r.known);
      ++variables;
      std::size_t i = 0;
      while (i < r.fields.size() && r.fields[i].s != u"AcDbAssocVariable") ++i;
      ASSERT_LT(i + 7, r.fields.size());
      const std::string expression(r.fields[i + 3].s.begin(), r.fields[i + 3].s.end());
      const DwgGroup& value = r.fields[i + 6];
      EXPECT_EQ(r.fields[i + 4].s, u"AcDbCalc:1.0");
      if (value.code == 40)
        EXPECT_DOUBLE_EQ(value.real(), std::strtod(expression.c_str(), nullptr)) << expression;
      else
        EXPECT_EQ(value.code == 90 ? value.i : -1, std::strtol(expression.c_str(), nullptr, 10))
            << expression;
    } else if (r.dxfName == "ASSOCDIMDEPENDENCYBODY") {
      ASSERT_TRUE(r.known);
      ++bodies;
      ASSERT_EQ(r.fields.size(), 7u);
      EXPECT_NE(
          std::strtod(std::string(r.fields[4].s.begin(), r.fields[4].s.end()).c_str(), nullptr),
          0.0);
    }
  }
  EXPECT_GT(variables, 0);
  EXPECT_GT(bodies, 0);
}

}  // namespace
