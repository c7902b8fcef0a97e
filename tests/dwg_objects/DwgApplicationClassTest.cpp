// A class of the application registered under a DXF name that a file's class
// section uses: its objects are made through the registered pseudo-constructor
// and read through the class's own dwgInFields, which gets the fields of the
// known type it extends and then reads its own members (here one object id)
// from where that type's fields end.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/OdDbFiler.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgObjectParser.h"

namespace {

using namespace dwg;

class ViewportInsert : public OdDbBlockReference {
public:
  static OdRxClass* s_desc;
  static OdRxObjectPtr pseudoConstructor() { return OdRxObjectPtr(new ViewportInsert); }
  OdRxClass* isA() const override { return s_desc; }
  OdResult dwgInFields(OdDbDwgFiler* filer) override {
    OdResult r = OdDbBlockReference::dwgInFields(filer);
    viewportId = filer->rdSoftPointerId();
    ++reads;
    return r;
  }
  OdDbObjectId viewportId;
  int reads = 0;
};
OdRxClass* ViewportInsert::s_desc = nullptr;

class BitWriter {
public:
  void bits(std::uint64_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      if (m_bit % 8 == 0)
        m_bytes.push_back(0);
      if ((value >> (count - 1 - i)) & 1)
        m_bytes.back() |= static_cast<std::uint8_t>(0x80 >> (m_bit % 8));
      ++m_bit;
    }
  }
  void rawLittle(std::uint64_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i)
      bits((value >> (8 * i)) & 0xFF, 8);
  }
  void copy(const std::vector<std::uint8_t>& from, std::uint64_t bit, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i, ++bit)
      bits((from[bit / 8] >> (7 - bit % 8)) & 1, 1);
  }
  std::uint64_t bitCount() const { return m_bit; }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
  std::vector<std::uint8_t> m_bytes;
  std::uint64_t m_bit = 0;
};

class DwgApplicationClass : public dwgotest::SdkTest {};

// INSERT 190 of example_2000.dwg (block 17D at 3642.14, 6066.05) is stored
// again as an object of the application's class with one more handle, that of
// viewport 88, after its own.
TEST_F(DwgApplicationClass, ReadsThroughItsOwnFieldsAfterTheBaseType) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus("example_2000.dwg"));
  DwgFile file;
  ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, file).ok);
  const std::uint64_t insertHandle = 0x190, viewportHandle = 0x88;
  DwgObjectLocation* loc = nullptr;
  for (DwgObjectLocation& l : file.objectMap)
    if (l.handle == insertHandle)
      loc = &l;
  ASSERT_NE(loc, nullptr);
  DwgRecord original;
  DwgObjectStreams streams;
  ASSERT_EQ(parseDwgObject(file, *loc, original, streams).status, DwgParseStatus::Ok);
  ASSERT_EQ(original.dxfName, "INSERT");
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, loc->offset, file.version);
  const std::uint64_t start = env.dataStartBit();
  const std::uint64_t oldHandleStart = streams.data.endBit(); // the data stream ends where the handles begin
  const std::uint64_t handlesUsed = streams.handles.position() - oldHandleStart;

  DwgClassDef cls;
  cls.number = 500 + static_cast<int>(file.classes.size());
  cls.dxfName = u"VIEWPORTINSERT";
  cls.cppName = u"ViewportInsert";
  cls.appName = u"test";
  cls.itemClassId = 0x1F2;
  file.classes.push_back(cls);

  // Type (BS, 16 bits after the prefix), bitsize, the rest of the data, the
  // handles read, then the extra one (soft pointer, one byte).
  BitWriter w;
  w.bits(0, 2);
  w.rawLittle(static_cast<std::uint64_t>(cls.number), 2);
  std::uint64_t dataBits = (streams.data.endBit() - start) + 8; // the type grew by 8 bits
  w.rawLittle(dataBits, 4);
  w.copy(file.objectData, start + 10 + 32, (streams.data.endBit() - start) - 42);
  w.copy(file.objectData, oldHandleStart, handlesUsed);
  w.bits(0x41, 8);
  w.bits(viewportHandle, 8);
  std::vector<std::uint8_t> data = w.bytes();
  std::vector<std::uint8_t> record = {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
  ASSERT_LT(data.size(), 0x8000u);
  record.insert(record.end(), data.begin(), data.end());
  std::uint16_t crc = dwgCrc16(kDwgCrc16Seed, record.data(), record.size());
  record.push_back(static_cast<std::uint8_t>(crc));
  record.push_back(static_cast<std::uint8_t>(crc >> 8));
  loc->offset = file.objectData.size();
  file.objectData.insert(file.objectData.end(), record.begin(), record.end());

  ViewportInsert::s_desc = newOdRxClass("ViewportInsert", OdDbBlockReference::desc(),
                                        &ViewportInsert::pseudoConstructor, 0, 0, 1, "VIEWPORTINSERT", "test");
  OdDbDatabasePtr db = oddbCreateDatabase(false);
  decodeDwgObjects(file, *db, nullptr);
  OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(insertHandle)).openObject();
  auto* ref = dynamic_cast<ViewportInsert*>(obj.get());
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->isA(), ViewportInsert::s_desc);
  EXPECT_EQ(ref->reads, 1);
  EXPECT_EQ(ref->blockTableRecord().getHandle(), OdDbHandle(0x17D));
  EXPECT_NEAR(ref->position().x, 3642.14, 0.01);
  EXPECT_NEAR(ref->position().y, 6066.05, 0.01);
  EXPECT_EQ(ref->viewportId.getHandle(), OdDbHandle(viewportHandle));
  deleteOdRxClass(ViewportInsert::s_desc);
}

} // namespace
