// Classes the SDK has no stand-in for are kept as proxies that name their
// class, or, where a recipe reads them, as their DXF groups under their DXF
// name, so a census of the drawing misses nothing; surfaces keep their own
// DXF name and their modeler data.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbProxy.h"

#include <map>

namespace {

struct Census {
  std::map<std::string, int> proxyEntities, proxyObjects, surfaces, asGroups; // by DXF name
  int surfacesWithoutBody = 0;
  std::map<std::string, std::string> classOf;                     // DXF name -> class name
};

std::string narrow(const OdString& s) { return s.toUtf8(); }

Census censusOf(OdDbDatabase& db) {
  Census c;
  for (const OdDbObjectId& id : db.allObjectIds()) {
    OdDbObjectPtr obj = id.openObject();
    if (auto* pe = dynamic_cast<OdDbProxyEntity*>(obj.get())) {
      ++c.proxyEntities[narrow(pe->originalDxfName())];
      c.classOf[narrow(pe->originalDxfName())] = narrow(pe->originalClassName());
    } else if (auto* po = dynamic_cast<OdDbProxyObject*>(obj.get())) {
      ++c.proxyObjects[narrow(po->originalDxfName())];
      c.classOf[narrow(po->originalDxfName())] = narrow(po->originalClassName());
    } else if (auto* g = dynamic_cast<OdDbGenericObject*>(obj.get())) {
      ++c.asGroups[narrow(g->dxfName())];
      c.classOf[narrow(g->dxfName())] = narrow(g->originalClassName());
    } else if (auto* s = dynamic_cast<OdDbSurface*>(obj.get())) {
      ++c.surfaces[narrow(s->dxfName())];
      if (s->satData().empty())
        ++c.surfacesWithoutBody;
    }
  }
  return c;
}

class DwgProxies : public dwgotest::SdkTest {};

TEST_F(DwgProxies, UnknownClassesKeepTheirNames) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = decode(dwgotest::readBytes(dwgotest::corpus("2004/Surface.dwg")));
  Census c = censusOf(*db);
  EXPECT_EQ(c.proxyEntities["MESH"], 2);
  EXPECT_EQ(c.classOf["MESH"], "AcDbSubDMesh");
  EXPECT_EQ(c.asGroups["ACDBASSOCNETWORK"], 2);
  EXPECT_EQ(c.asGroups["ACDBASSOCDEPENDENCY"], 12);
  EXPECT_EQ(c.classOf["ACDBASSOCNETWORK"], "AcDbAssocNetwork");
  for (const char* kind : {"PLANESURFACE", "LOFTEDSURFACE", "REVOLVEDSURFACE", "SWEPTSURFACE"})
    EXPECT_EQ(c.surfaces[kind], 1) << kind;
  EXPECT_EQ(c.surfacesWithoutBody, 0);
}

// A drawing by another writer declares the print configuration's class an
// entity, though a dictionary owns it: the object stays a proxy entity holding
// every bit of its record, which its class's recipe reads (none of the groups
// the recipe files is taken for the proxy's own fields).
TEST_F(DwgProxies, ObjectDeclaredAnEntityKeepsItsRecordBits) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = decode(dwgotest::readBytes(dwgotest::corpus("2000/PolyLine2D.dwg")));
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::cast(db->getOdDbObjectId(OdDbHandle(0x359)).openObject().get());
  ASSERT_FALSE(proxy.isNull());
  EXPECT_EQ(narrow(proxy->originalDxfName()), "LAYOUTPRINTCONFIG");
  EXPECT_EQ(proxy->dataSizeInBits(), 182);
  EXPECT_EQ(proxy->data().size(), 23u);
  EXPECT_FALSE(proxy->originalDataIsDxf());
  EXPECT_EQ(proxy->proxyGraphics().size(), 8u);
}

} // namespace
