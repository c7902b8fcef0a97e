#include "sdk/dxf/DxfDataStore.h"

#include <string_view>

#include "sdk/db/OdDbStoredBody.h"
#include "sdk/dxf/DxfReadContext.h"

namespace dxf {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

// A record is a schema number (90) and fields: a name (2), a type (280) and
// the value. The object's handle is the 320 of the "AcDbDs::ID" field; a body
// is the "ASM_Data" field: its size (94), then the bytes in 310 chunks.
void DataStoreReader::read(const Record& rec, ReadContext& ctx) {
  std::string_view field;
  std::string handle;
  bool inBody = false, haveSize = false;
  std::int64_t size = 0;
  std::vector<std::uint8_t> bytes;
  std::size_t bodyWhere = rec.where;
  for (const Group& g : rec.groups) {
    if (g.code == 2) {
      field = trimmed(g.text);
      if (field == "ASM_Data") {
        if (inBody) break;  // one body a record
        inBody = true;
        bodyWhere = g.where;
      }
      continue;
    }
    if (g.code == 320 && field == "AcDbDs::ID" && handle.empty()) {
      handle = std::string(trimmed(g.text));
    } else if (inBody && field == "ASM_Data") {
      if (g.code == 94) {
        size = g.i;
        haveSize = true;
      } else if (g.code == 310) {
        g.appendBytes(bytes);
      }
    }
  }
  if (!inBody) return;  // previews and the like: not kept
  std::string what;
  if (handle.empty())
    what = "body data without an object handle";
  else if (!haveSize || size < 0 || static_cast<std::uint64_t>(size) != bytes.size())
    what = "body data of object " + handle.substr(0, 16) + ": " + std::to_string(bytes.size()) +
           " bytes where the record says " +
           (haveSize ? std::to_string(size) : std::string("nothing"));
  if (!what.empty()) {
    ctx.problem(bodyWhere, what, "");
    return;
  }
  bodies_.push_back(Body{std::move(handle), std::string(bytes.begin(), bytes.end()), bodyWhere});
}

void DataStoreReader::attach(ReadContext& ctx) {
  for (const Body& b : bodies_) {
    OdDbHandle h;
    if (!OdDbHandle::parse(b.handle.data(), b.handle.size(), h) || h.isNull()) continue;
    // Data of an object the file does not hold is dropped, not turned into a dangling reference.
    OdDbObjectId id = ctx.db()->getOdDbObjectId(h, false);
    if (id.isNull()) continue;
    OdDbObjectPtr obj = id.openObject();
    if (!obj.isNull()) oddbAttachStoredBody(obj.get(), b.data);
  }
  bodies_.clear();
}

}  // namespace dxf
