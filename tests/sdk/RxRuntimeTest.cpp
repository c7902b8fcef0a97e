// Start and stop of the SDK, services and modules.
#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxDynamicLinker.h"
#include "tests/sdk/SdkRun.h"

namespace {

// Both rounds register the same names and then stop the SDK, so the checks at the top of the
// second round pass only if the first stop dropped the class and the service entry.
TEST(RxRuntimeTest, NothingSurvivesAStopAndASecondStartWorks) {
  // Declared outside the loop so that both objects outlive the two runs; the second start is
  // handed the same services object again.
  OdStaticRxObject<OdRxSystemServices> services;
  OdStaticRxObject<OdRxObject> ext;
  for (int run = 0; run < 2; ++run) {
    odInitialize(&services);
    EXPECT_TRUE(odIsInitialized());
    EXPECT_EQ(odrxFindClass("QvRunClass"), nullptr) << "run " << run;
    EXPECT_TRUE(odrxServiceDictionary()->getAt("QvService").isNull()) << "run " << run;
    OdRxClass* cls = newOdRxClass("QvRunClass", OdRxObject::desc());
    OdRxClass* protocol = newOdRxClass("QvRunProtocol", OdRxObject::desc());
    EXPECT_TRUE(OdDbLine::desc()->getX(protocol).isNull());
    OdDbLine::desc()->addX(protocol, &ext);
    odrxServiceDictionary()->putAt("QvService", cls);
    // The stop comes with the class, the extension and the dictionary entry still in place.
    // Nothing is taken out by hand, so the clearing has to come from odUninitialize.
    odUninitialize();
    EXPECT_FALSE(odIsInitialized());
  }
}

TEST(RxRuntimeTest, ServiceDictionaryPutRemoveGet) {
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  OdRxDictionaryPtr dict = odrxServiceDictionary();
  OdRxObjectPtr a = OdDbLine::createObject(), b = OdDbArc::createObject();
  EXPECT_TRUE(dict->putAt("OdCrypt", a.get()).isNull());
  EXPECT_EQ(dict->putAt("OdCrypt", b.get()).get(), a.get());  // answers what it replaced
  EXPECT_EQ(dict->getAt("OdCrypt").get(), b.get());
  // remove hands back the object it took out; a second remove finds nothing and gives null.
  EXPECT_EQ(dict->remove("OdCrypt").get(), b.get());
  EXPECT_FALSE(dict->has("OdCrypt"));
  EXPECT_TRUE(dict->remove("OdCrypt").isNull());
  odUninitialize();
}

TEST(RxRuntimeTest, KnownModulesLoadAndUnknownGiveNull) {
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  EXPECT_FALSE(odrxDynamicLinker()->loadModule("RecomputeDimBlock", true).isNull());
  EXPECT_FALSE(odrxDynamicLinker()->loadModule("ExFieldEvaluator", true).isNull());
  // Lower case and a file extension must still lead to a known module.
  EXPECT_FALSE(odrxDynamicLinker()->loadModule("recomputedimblock.drx", true).isNull());
  EXPECT_NO_THROW(EXPECT_TRUE(odrxDynamicLinker()->loadModule("NoSuchModule", true).isNull()));
  EXPECT_NO_THROW(EXPECT_TRUE(odrxDynamicLinker()->loadModule("NoSuchModule", false).isNull()));
  odUninitialize();
}

}  // namespace
