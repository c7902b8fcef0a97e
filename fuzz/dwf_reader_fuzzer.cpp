// Feeds arbitrary bytes to the DWF reader: the package (zip, manifest, descriptors), every
// sheet's graphics stream and the entities made from it. Whatever the input, reading
// either refuses it with an OdError or gives what it read; nothing may read outside the
// buffer, crash or hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwf/DwfDocument.h"
#include "sdk/dwf/DwfSheetBuilder.h"
#include "sdk/dwf/W2dGraphics.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OdStaticRxObject<MyServices> svcs;
  static bool started = (odInitialize(&svcs), true);
  (void)started;
  // A copy of exactly the input size, so that reading one byte too far is caught.
  const std::vector<std::uint8_t> buf(data, data + size);
  try {
    dwf::DwfDocument doc = dwf::readDwfDocument(buf.data(), buf.size());
    OdDbDatabasePtr db = oddbCreateDatabase(true, OdDb::kEnglish);
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    for (const dwf::DwfSheet& sheet : doc.sheets) {
      try {
        const dwf::W2dGraphics graphics = dwf::readW2d(sheet.graphics.data(), sheet.graphics.size());
        dwf::buildSheetEntities(db.get(), paper.get(), graphics, dwf::placeSheet(graphics, sheet), true);
      } catch (const OdError&) {
      }
    }
  } catch (const OdError&) {
  }
  return 0;
}
