#pragma once
// A record's own fields written through its type's recipe into the three
// streams (data, strings from 2007, handles) and read back from them, without
// the rest of an object around them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwgotest {

struct EncodedFields {
  std::vector<std::uint8_t> data, strings, handles;
  std::uint64_t dataBits = 0, stringBits = 0, handleBits = 0;
};

inline EncodedFields encodeFields(const dwg::DwgRecord& rec, dwg::DwgVersion v) {
  dwg::DwgBitWriter data(v), strings(v), handles(v);
  if (v >= dwg::DwgVersion::R2007) data.setStringStream(&strings);
  dwg::DwgHandleFormWriter handleForms(handles, rec);
  dwg::DwgFieldWriter w(data, handleForms, rec);
  dwg::DwgWriteRecipe recipe = dwg::dwgWriteRecipeFor(rec.dxfName);
  EXPECT_NE(recipe, nullptr) << rec.dxfName;
  if (recipe) recipe(w);
  EXPECT_EQ(w.cannotWriteReason(), nullptr) << rec.dxfName;
  EXPECT_TRUE(w.ok()) << rec.dxfName;
  return {data.data(),     strings.data(),     handles.data(),
          data.position(), strings.position(), handles.position()};
}

// Reads the fields back. Without `ok` the streams must hold exactly what the
// recipe reads; with it, `ok` tells whether they held enough.
inline dwg::DwgRecord decodeFields(const EncodedFields& e, const std::string& dxfName,
                                   std::uint64_t self, dwg::DwgVersion v, bool* ok = nullptr) {
  dwg::DwgRecord rec;
  rec.handle = self;
  rec.dxfName = dxfName;
  dwg::DwgBitReader data(e.data, v), strings(e.strings, v), handles(e.handles, v);
  data.setEndBit(e.dataBits);
  strings.setEndBit(e.stringBits);
  handles.setEndBit(e.handleBits);
  if (v >= dwg::DwgVersion::R2007) data.setStringStream(&strings);
  dwg::DwgFieldReader r(data, handles, rec);
  dwg::dwgRecipeFor(dxfName)(r);
  if (ok) {
    *ok = r.ok();
    return rec;
  }
  EXPECT_TRUE(r.ok()) << dxfName;
  EXPECT_EQ(data.position(), e.dataBits) << dxfName << ": data not read to its end";
  EXPECT_EQ(handles.position(), e.handleBits) << dxfName << ": handles not read to their end";
  return rec;
}

}  // namespace dwgotest
