#pragma once
// Records of an object class, built as the DXF reader gives them, written in
// a release and parsed back from a file whose one class is theirs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgTestGroups.h"

namespace dwgotest {

// A record of the file's one object class (type 500).
inline dwg::DwgRecord classRecord(const char* dxfName, std::vector<dwg::DwgGroup> fields, std::uint64_t handle,
                                  std::uint64_t owner) {
  dwg::DwgRecord r;
  r.type = 500;
  r.handle = handle;
  r.owner = owner;
  r.dxfName = r.recipeName = dxfName;
  r.fields = std::move(fields);
  return r;
}

// The record written in `v` and parsed back: its recipe must read it to the
// end of its data.
inline dwg::DwgRecord writtenAndReadBack(const dwg::DwgRecord& written, dwg::DwgVersion v) {
  const std::u16string name(written.dxfName.begin(), written.dxfName.end());
  dwg::DwgFile file = fileWithObjectClass(v, name, u"AcDbObject", dwg::dwgEncodeObject(written, v, 30));
  dwg::DwgRecord read;
  dwg::DwgObjectStreams streams;
  EXPECT_EQ(dwg::parseDwgObject(file, {written.handle, 0}, read, streams).status, dwg::DwgParseStatus::Ok);
  EXPECT_TRUE(read.known) << written.dxfName;
  EXPECT_EQ(read.unreadDataBits, 0) << written.dxfName;
  return read;
}

// Writing the record in `v` is refused: its recipe does not know the layout.
inline void expectWriteRefused(const dwg::DwgRecord& r, dwg::DwgVersion v) {
  try {
    dwg::dwgEncodeObject(r, v, 30);
    ADD_FAILURE() << r.dxfName << " written";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
  }
}

// The bits of `written` as an object of the class named: that class's recipe
// declines them, and the record keeps them unread, as a proxy does.
inline void expectLeftAProxy(const dwg::DwgRecord& written, dwg::DwgVersion v, std::u16string dxfName,
                             std::u16string cppName) {
  dwg::DwgFile file =
      fileWithObjectClass(v, std::move(dxfName), std::move(cppName), dwg::dwgEncodeObject(written, v, 30));
  dwg::DwgRecord read;
  dwg::DwgObjectStreams streams;
  ASSERT_EQ(dwg::parseDwgObject(file, {written.handle, 0}, read, streams).status, dwg::DwgParseStatus::Ok);
  EXPECT_FALSE(read.known);
  EXPECT_TRUE(read.fields.empty());
}

// The part every dependency of the associative framework opens with, as the
// DXF reader gives it: on an object, before another dependency, owning a body.
inline std::vector<dwg::DwgGroup> assocDependencyPart() {
  return {text(100, u"AcDbAssocDependency"),
          integer(90, 2),
          integer(90, 0),
          integer(290, 1),
          integer(290, 0),
          integer(290, 1),
          integer(290, 1),
          integer(90, 2147483647),
          handle(330, 0x37D),
          integer(290, 0),
          handle(330, 0),
          handle(330, 0x398),
          handle(360, 0),
          integer(90, 1)};
}

}  // namespace dwgotest
