// Class registration, identity, casts and protocol extensions.
#include <gtest/gtest.h>

#include "sdk/db/OdDbAll.h"
#include "tests/sdk/SdkRun.h"

namespace {

using RxClassTest = SdkRun;

// A protocol class and its extension objects, as an application makes them.
class Handler : public OdRxObject {
 public:
  // Null until a test registers the class, and set back to null once it is removed. Both desc and
  // isA hand out this one pointer, so it has to be set before handlers are attached or looked up.
  static OdRxClass* s_desc;
  static OdRxClass* desc() { return s_desc; }
  OdRxClass* isA() const override { return s_desc; }
  explicit Handler(const char* n) : name(n) {}
  // Points at the caller's text without copying it, so that text must outlive the handler; the
  // tests pass literals.
  const char* name;
};
OdRxClass* Handler::s_desc = nullptr;

// The cast rests on a rule of these tests: only Handler objects are attached under
// Handler::desc().
const char* handlerFor(const OdRxObject* obj) {
  OdRxObjectPtr x = obj->queryX(Handler::desc());
  return x.isNull() ? "none" : static_cast<Handler*>(x.get())->name;
}

TEST_F(RxClassTest, SecondRegistrationThrows144AndRemovingTheUnregisteredThrows117) {
  OdRxClass* cls = newOdRxClass("QvTestClass", OdRxObject::desc());
  try {
    newOdRxClass("QvTestClass", OdRxObject::desc());
    FAIL() << "no error on a second registration";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 144);
  }
  // The refused registration must neither replace nor remove the class that holds the name.
  EXPECT_EQ(odrxFindClass("QvTestClass"), cls);  // the first stays
  deleteOdRxClass(cls);
  EXPECT_EQ(odrxFindClass("QvTestClass"), nullptr);
  for (OdRxClass* gone : {cls, static_cast<OdRxClass*>(nullptr)}) {
    try {
      deleteOdRxClass(gone);
      FAIL() << "no error removing an unregistered class";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), 117);
    }
  }
}

// queryX starts at the object's own class and climbs through its parents to the first with a
// handler. An attribute thus gets the handler of text, not the one of entity above it.
TEST_F(RxClassTest, ExtensionsAreFoundOnTheNearestRegisteredAncestor) {
  Handler::s_desc = newOdRxClass("QvHandler", OdRxObject::desc());
  // These handlers live on the stack and are not deleted by reference counting, so they must be
  // detached before the function ends.
  OdStaticRxObject<Handler> entity("entity"), text("text"), spline("spline"), blockRef("blockRef"), body("body");
  OdDbEntity::desc()->addX(Handler::s_desc, &entity);
  OdDbText::desc()->addX(Handler::s_desc, &text);
  OdDbSpline::desc()->addX(Handler::s_desc, &spline);
  OdDbBlockReference::desc()->addX(Handler::s_desc, &blockRef);
  OdDbBody::desc()->addX(Handler::s_desc, &body);
  OdRxClass* inventorRef = newOdRxClass("AcIdBlockReference", OdDbBlockReference::desc(), nullptr, 27, 1, 1,
                                        "ACIDBLOCKREFERENCE");

  struct Row {
    OdRxObjectPtr object;
    const char* expected;
  } rows[] = {
      {OdDbAttributeDefinition::createObject(), "text"},
      {OdDbAttribute::createObject(), "text"},
      {OdDbHelix::createObject(), "spline"},
      {OdAsSurfBody::createObject(), "body"},
      {OdDbRadialDimensionLarge::createObject(), "entity"},  // not a radial dimension
      {OdDbSurface::createObject(), "entity"},
      {OdDbMInsertBlock::createObject(), "blockRef"},
      {OdDbTable::createObject(), "blockRef"},
      {OdDbLine::createObject(), "entity"},
  };
  for (const Row& r : rows) EXPECT_STREQ(handlerFor(r.object.get()), r.expected) << r.object->isA()->name().toUtf8();

  // An application class derived from a block reference gets its handler.
  struct InventorRef : OdDbBlockReference {
    OdRxClass* cls;
    explicit InventorRef(OdRxClass* c) : cls(c) {}
    // The class is given at run time, so the look-up has to start from isA and cannot rely on the
    // C++ type.
    OdRxClass* isA() const override { return cls; }
  };
  OdSmartPtr<InventorRef> ref(new InventorRef(inventorRef));
  EXPECT_STREQ(handlerFor(ref.get()), "blockRef");

  // addX answers what it replaced; delX what it removed; a missing one is null.
  OdStaticRxObject<Handler> other("other");
  EXPECT_EQ(OdDbText::desc()->addX(Handler::s_desc, &other).get(), &text);
  EXPECT_EQ(OdDbText::desc()->delX(Handler::s_desc).get(), &other);
  EXPECT_TRUE(OdDbText::desc()->delX(Handler::s_desc).isNull());
  // With the handler of text gone, the climb from an attribute goes on to the one of entity.
  EXPECT_STREQ(handlerFor(OdDbAttribute::createObject().get()), "entity");

  // The built-in classes outlast this function; a handler left attached would be a pointer to a
  // dead stack object.
  for (OdRxClass* c : {OdDbEntity::desc(), OdDbSpline::desc(), OdDbBlockReference::desc(), OdDbBody::desc()})
    c->delX(Handler::s_desc);
  deleteOdRxClass(inventorRef);
  // Removed after the handlers, which are filed under this class.
  deleteOdRxClass(Handler::s_desc);
  Handler::s_desc = nullptr;
}

TEST_F(RxClassTest, ExactClassIdentityDiffersFromKindOf) {
  OdDbHelixPtr helix = OdDbHelix::createObject();
  EXPECT_EQ(helix->isA(), OdDbHelix::desc());
  EXPECT_NE(helix->isA(), OdDbSpline::desc());
  EXPECT_TRUE(helix->isKindOf(OdDbSpline::desc()));
  EXPECT_TRUE(helix->isKindOf(OdDbCurve::desc()));
  // The name suggests a relation that the class tree does not have, so code meant for both
  // dimensions has to test for each.
  EXPECT_FALSE(OdDbRadialDimensionLarge::createObject()->isKindOf(OdDbRadialDimension::desc()));
  EXPECT_FALSE(OdDbSurface::createObject()->isKindOf(OdDbBody::desc()));
  EXPECT_TRUE(OdDbWipeout::createObject()->isKindOf(OdDbRasterImage::desc()));
  EXPECT_TRUE(OdDbAttribute::createObject()->isKindOf(OdDbText::desc()));
}

TEST_F(RxClassTest, TypedPointerFromAnotherClassThrowsNotThatKindOfClass) {
  OdDbEntityPtr entity = OdDbCircle::createObject();
  EXPECT_THROW(OdDbLinePtr line = entity, OdError_NotThatKindOfClass);
  try {
    OdDbLinePtr line(entity.get());
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  EXPECT_TRUE(OdDbLine::cast(entity.get()).isNull());  // the non-throwing test
  OdDbCurvePtr curve = entity;  // an ancestor is fine
  // Converting to an ancestor's pointer shares the same object and makes no copy.
  EXPECT_EQ(curve.get(), entity.get());
  // A null has no class to check, so it converts to a null pointer without throwing.
  OdDbLinePtr none = static_cast<OdDbEntity*>(nullptr);
  EXPECT_TRUE(none.isNull());
}

TEST_F(RxClassTest, PseudoConstructorMakesObjectsHeldByTheOnePointer) {
  OdRxClass* cls = odrxFindClassByDxfName("insert");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, OdDbBlockReference::desc());
  OdRxObjectPtr obj = cls->create();
  // The smart pointer takes over the reference the object was created with. A count of 2 here
  // would mean that the object is never freed.
  EXPECT_EQ(obj->numRefs(), 1);
  EXPECT_EQ(odrxFindClass("AcDbRasterImage"), OdDbRasterImage::desc());  // DWG class names
  EXPECT_EQ(odrxFindClass("AcAsSurfBody"), OdAsSurfBody::desc());
  EXPECT_EQ(odrxFindClassByDxfName("PLANESURFACE"), OdDbSurface::desc());
  // A class can be found under more than one DXF name.
  EXPECT_EQ(odrxFindClassByDxfName("3DLINE"), OdDbLine::desc());
  EXPECT_THROW(OdDbEntity::desc()->create(), OdError);  // abstract
}

}  // namespace
