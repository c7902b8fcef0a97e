// 2018 attributes carry after their text data a kind byte and, for the
// multi-line ones, an embedded MTEXT and annotative data. Records are built
// bit by bit and read by the ATTRIB/ATTDEF recipes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgFieldReader.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/objects/DwgRecord.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"

namespace {

using dwg::DwgBitReader;
using dwg::DwgBitWriter;
using dwg::DwgVersion;

struct Layout {
  const char* name;
  const char* dxfName;
  int kind;            // 1 single line, 2 multi-line attribute, 4 multi-line definition
  int annotativeSize;  // bytes of annotative data after the embedded MTEXT
};

// The fields of one attribute, in the order of the format; the handles go to
// `handles`.
void writeAttribute(const Layout& l, DwgBitWriter& w, DwgBitWriter& handles) {
  handles.writeHandle(5, 0x11);  // style
  w.writeRC(0xFF);               // text flags: only the insertion point, height and text
  w.write2RD({1.0, 2.0});
  w.writeBE({0, 0, 1});
  w.writeBT(0.0);
  w.writeRD(2.5);
  w.writeT(u"single");
  w.writeRC(0);  // class version
  w.writeRC(static_cast<std::uint8_t>(l.kind));
  if (l.kind > 1) {
    w.write3BD({1.0, 2.0, 0.0});
    w.write3BD({0, 0, 1});
    w.write3BD({1, 0, 0});
    w.writeBD(40.0);  // rectangle width
    w.writeBD(0.0);   // rectangle height
    w.writeBD(2.5);   // text height
    w.writeBS(1);     // attachment
    w.writeBS(1);     // drawing direction
    w.writeBD(5.0);   // extents height
    w.writeBD(30.0);  // extents width
    w.writeT(u"first\\Psecond");
    w.writeBS(1);
    w.writeBD(1.0);
    w.writeB(false);
    w.writeBL(0);  // no background
    w.writeBS(static_cast<std::int16_t>(l.annotativeSize));
    if (l.annotativeSize > 0) {
      for (int i = 0; i < l.annotativeSize; ++i) w.writeRC(0x5A);
      handles.writeHandle(5, 0x12);  // registered application
      w.writeBS(0);
    }
  }
  w.writeT(u"TAG");
  w.writeBS(0);
  w.writeRC(0);  // flags
  w.writeB(false);
  if (std::string(l.dxfName) == "ATTDEF") {
    w.writeRC(0);
    w.writeT(u"Prompt?");
  }
}

std::optional<std::u16string> textOf(const dwg::DwgRecord& rec, int code) {
  std::optional<std::u16string> out;
  for (const dwg::DwgGroup& g : rec.fields)
    if (g.code == code) out = g.utf16();
  return out;
}

TEST(DwgAttributeLayout, EveryKindOf2018AttributeReadsToItsEnd) {
  const Layout layouts[] = {
      {"single-line attribute", "ATTRIB", 1, 0},
      {"single-line definition", "ATTDEF", 1, 0},
      {"multi-line attribute", "ATTRIB", 2, 0},
      {"multi-line definition", "ATTDEF", 4, 0},
      {"multi-line definition, annotative", "ATTDEF", 4, 3},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    DwgBitWriter w(DwgVersion::R2018), strings(DwgVersion::R2018), handles(DwgVersion::R2018);
    w.setStringStream(&strings);
    writeAttribute(l, w, handles);
    const std::uint64_t fieldsEnd = w.position();
    dwg::dwgAppendStringStream(w, strings);
    ASSERT_TRUE(w.ok());
    const std::uint64_t dataEnd = w.position();
    std::vector<std::uint8_t> bytes = w.takeData();
    std::vector<std::uint8_t> handleBytes = handles.takeData();

    DwgBitReader data(bytes, DwgVersion::R2018, 30);
    data.setEndBit(dataEnd);
    DwgBitReader stringReader = dwg::dwgStringStreamOf(data, 0, dataEnd);
    data.setStringStream(&stringReader);
    DwgBitReader handleReader(handleBytes, DwgVersion::R2018, 30);
    dwg::DwgRecord rec;
    rec.dxfName = l.dxfName;
    dwg::DwgFieldReader fields(data, handleReader, rec);
    dwg::DwgRecipe recipe = dwg::dwgRecipeFor(l.dxfName);
    ASSERT_TRUE(recipe);
    recipe(fields);
    EXPECT_TRUE(data.ok());
    EXPECT_TRUE(stringReader.ok());
    EXPECT_FALSE(handleReader.malformed());
    EXPECT_EQ(data.position(), fieldsEnd);
    EXPECT_EQ(textOf(rec, 2), std::u16string(u"TAG"));
    // A multi-line attribute's text is its embedded MTEXT's.
    EXPECT_EQ(textOf(rec, 1), std::u16string(l.kind > 1 ? u"first\\Psecond" : u"single"));
    if (std::string(l.dxfName) == "ATTDEF") {
      EXPECT_EQ(textOf(rec, 3), std::u16string(u"Prompt?"));
    }
  }
}

// The record of `where` with its data cut short just before the end of its
// fields (and no string stream), its handles kept; appended to the object
// data with a fresh frame and CRC, the map sent to it.
void cutFieldsShort(dwg::DwgFile& file, dwg::DwgObjectLocation& where, std::uint64_t fieldsEndBit) {
  const dwg::DwgObjectEnvelope env =
      dwg::readDwgObjectEnvelope(file.objectData, where.offset, file.version);
  ASSERT_TRUE(env.valid);
  DwgBitReader in(file.objectData, file.version, file.codePage);
  DwgBitWriter body(file.version);
  const std::uint64_t cut = fieldsEndBit - 8;
  in.setPosition(env.dataStartBit());
  for (std::uint64_t b = env.dataStartBit(); b < cut; ++b) body.writeB(in.readB());
  while ((body.position() + 1 + env.handleStreamBits) % 8 != 0) body.writeB(false);
  body.writeB(false);  // no string stream
  in.setPosition(env.handleStreamStartBit());
  for (std::uint64_t b = 0; b < env.handleStreamBits; ++b) body.writeB(in.readB());
  ASSERT_EQ(body.position() % 8, 0u);
  std::vector<std::uint8_t> data = body.takeData();
  DwgBitWriter frame(file.version);
  frame.writeMS(static_cast<std::uint32_t>(data.size()));
  frame.writeUMC(env.handleStreamBits);
  frame.writeBytes(data);
  std::vector<std::uint8_t> record = frame.takeData();
  const std::uint16_t crc = dwg::dwgCrc16(dwg::kDwgCrc16Seed, record.data(), record.size());
  record.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  record.push_back(static_cast<std::uint8_t>(crc >> 8));
  where.offset = file.objectData.size();
  file.objectData.insert(file.objectData.end(), record.begin(), record.end());
}

class DwgAttributeSkip : public dwgotest::SdkTest {};

// An attribute whose fields do not fit is left out: a plain read keeps the
// drawing, a recovery reports it.
TEST_F(DwgAttributeSkip, AnAttributeRunningPastItsObjectCostsOnlyItself) {
  REQUIRE_CORPUS();
  std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus("example_2018.dwg"));
  dwg::DwgFile file;
  ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
  dwg::DwgObjectLocation* attdef = nullptr;
  std::uint64_t fieldsEnd = 0;
  for (dwg::DwgObjectLocation& loc : file.objectMap) {
    dwg::DwgRecord rec;
    dwg::DwgObjectStreams streams;
    if (dwg::parseDwgObject(file, loc, rec, streams).status == dwg::DwgParseStatus::Ok &&
        rec.dxfName == "ATTDEF") {
      attdef = &loc;
      fieldsEnd = streams.data.position();
      break;
    }
  }
  ASSERT_NE(attdef, nullptr);
  const std::uint64_t handle = attdef->handle;
  cutFieldsShort(file, *attdef, fieldsEnd);
  dwg::DwgRecord rec;
  ASSERT_EQ(dwg::parseDwgObject(file, *attdef, rec).status, dwg::DwgParseStatus::Damaged);
  ASSERT_TRUE(rec.overrun);

  OdDbDatabasePtr plain = oddbCreateDatabase(false);
  ASSERT_NO_THROW(dwg::decodeDwgObjects(file, *plain, nullptr));
  EXPECT_TRUE(plain->getOdDbObjectId(OdDbHandle(handle)).openObject().isNull());
  EXPECT_FALSE(plain->getModelSpaceId().openObject().isNull());
  OdDbAuditInfo audit;
  OdDbDatabasePtr recovered = oddbCreateDatabase(false);
  dwg::decodeDwgObjects(file, *recovered, &audit);
  EXPECT_GT(audit.numErrors(), 0);
}

}  // namespace
