// Field order of three small objects that hold settings: a layout's print
// configuration and the document options of an application (each a block of
// bytes the application alone reads), and the definition a PDF underlay
// refers to (the file and the page in it).

#include "sdk/dwg/objects/DwgRecipes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace dwg {
namespace {

// DXF carries binary data in chunks of at most this many bytes.
constexpr std::size_t kChunk = 127;

// A block of bytes behind its size: filed as DXF chunks (310) when read, and
// written from every chunk left in the record.
template <class F>
void byteBlock(F& f) {
  std::vector<std::uint8_t> all;
  if constexpr (F::kWriting)
    while (f.has(310)) {
      std::vector<std::uint8_t> chunk = f.takeBinary(310);
      all.insert(all.end(), chunk.begin(), chunk.end());
    }
  std::int32_t size = static_cast<std::int32_t>(all.size());
  f.bl(&size);
  if constexpr (F::kWriting) {
    f.data().writeBytes(all);
  } else {
    const std::size_t n = f.count(size, 8);
    for (std::size_t at = 0; at < n && f.ok(); at += kChunk)
      f.bytes(std::min(kChunk, n - at), 310);
  }
}

// A class version no DXF group carries: kept by name when read; a record
// that lacks it (one built from DXF) is written with the version `current`.
template <class F>
void keptVersion(F& f, const char* name, int current) {
  if constexpr (F::kWriting)
    if (f.keptCount(name) == 0) {
      f.bs(&current);
      return;
    }
  f.bs(name);
}

// Writing: only the groups from a subclass marker on, where codes before it
// mean other things (a DXF writer that lists entity groups for the object).
template <class F>
void fromSubclass(F& f, std::u16string_view subclass) {
  if constexpr (F::kWriting) {
    const std::vector<DwgGroup>& groups = f.record().fields;
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (groups[i].code == 100 && groups[i].utf16() == subclass) {
        f.setWindow(i + 1, groups.size());
        return;
      }
  }
}

template <class F>
void layoutPrintConfig(F& f) {
  f.putText(100, u"CAcLayoutPrintConfig");
  fromSubclass(f, u"CAcLayoutPrintConfig");
  keptVersion(f, "version", 2);
  f.bl(93); // flags
  byteBlock(f);
}

template <class F>
void documentOptions(F& f) {
  byteBlock(f);
}

template <class F>
void pdfDefinition(F& f) {
  f.putText(100, u"AcDbUnderlayDefinition");
  f.t(1); // the file
  f.t(2); // the page (sheet) in it
}

constexpr DwgNamedRecipe kSettingsRecipes[] = {
    DWG_TWO_WAY_RECIPE("LAYOUTPRINTCONFIG", layoutPrintConfig),
    DWG_TWO_WAY_RECIPE("CSACDOCUMENTOPTIONS", documentOptions),
    DWG_TWO_WAY_RECIPE("PDFDEFINITION", pdfDefinition),
};

} // namespace

const DwgNamedRecipe* dwgSettingsRecipeList(std::size_t& count) {
  count = std::size(kSettingsRecipes);
  return kSettingsRecipes;
}

} // namespace dwg
