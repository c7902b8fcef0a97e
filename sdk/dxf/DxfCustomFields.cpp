/*
 * Fills the fields whose groups need code rather than a plain field description. A field with a
 * codec is handed to it through SpotGroups, which presents the raw groups as numbers, text, object
 * ids and bytes, using the ReadContext for text and handles. Without a codec, the fields handled
 * are the format version and body of modeler objects, the body being either binary data or encoded
 * SAT lines. A false answer means that nothing was stored and the groups are still the caller's to
 * keep.
 */
#include <algorithm>
#include "sdk/dxf/DxfCustomFields.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbFieldCodec.h"

namespace dxf {

namespace {

double real(const Group* g) { return g->kind == ValueKind::Double ? g->real() : static_cast<double>(g->i); }
std::int64_t integer(const Group* g) {
  return g->kind == ValueKind::Double ? static_cast<std::int64_t>(g->real()) : g->i;
}

bool named(const OdDbFieldSpec* f, const char* name) { return std::strcmp(f->name, name) == 0; }

// Joins the groups of one code in file order with nothing between them, since a body may be cut
// into many chunks.
OdBinaryData chunks(const std::vector<const Group*>& groups, int code) {
  std::vector<std::uint8_t> bytes;
  for (const Group* g : groups)
    if (g->code == code) g->appendBytes(bytes);
  OdBinaryData data;
  data.reserve(static_cast<unsigned>(bytes.size()));
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

// SAT text of DXF files before 2013: every character but the space is stored as 159 minus it,
// and then, as in every DXF text, a caret as "^ " (an encoded 'A' is a caret).
std::string decodeSat(const std::vector<const Group*>& gs) {
  std::string sat;
  for (const Group* g : gs) {
    if (g->code != 1 && g->code != 3) continue;
    // Code 1 starts a new line and code 3 continues the current one: 1 "o", 3 "n", 1 "m" decodes
    // to "01", a line break, then "2".
    if (g->code == 1 && !sat.empty()) sat.push_back('\n');
    std::string_view t = g->text;
    for (std::size_t i = 0; i < t.size(); ++i) {
      unsigned char u = static_cast<unsigned char>(t[i]);
      // For "^ " the space is skipped and u stays the caret, so the push below gives 159 - 94 =
      // 65, 'A'. "^I" gives 0x49 - 0x40 = 9, a tab. A caret at the end of a group or before
      // another character is decoded as a plain 'A'.
      if (u == '^' && i + 1 < t.size()) {
        unsigned char n = static_cast<unsigned char>(t[i + 1]);
        if (n == ' ') {
          ++i;
        } else if (n >= '@' && n <= '_') {
          // A control character never occurs in SAT text; keep it as it is.
          sat.push_back(static_cast<char>(n - 0x40));
          ++i;
          continue;
        }
      }
      sat.push_back(u == ' ' ? ' ' : static_cast<char>(159 - u));
    }
  }
  // The last line gets its line end too, while a record without text stays empty.
  if (!sat.empty()) sat.push_back('\n');
  return sat;
}

// A spot's groups as its codec reads them; its record is the object's whole body.
class SpotGroups final : public OdDbSpotGroups {
 public:
  // Keeps references to ctx and groups and a bare pointer to body, so all three must outlive this
  // object.
  SpotGroups(ReadContext& ctx, const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount)
      : ctx_(ctx), groups_(groups), body_(body), bodyCount_(bodyCount) {}
  std::size_t size() const override { return groups_.size(); }
  int code(std::size_t i) const override { return groups_[i]->code; }
  // The dxf:: prefix reaches the free function, which the member of the same name hides here; the
  // same goes for integer.
  double real(std::size_t i) const override { return dxf::real(groups_[i]); }
  OdInt64 integer(std::size_t i) const override { return dxf::integer(groups_[i]); }
  OdString text(std::size_t i) const override { return ctx_.text(groups_[i]->text); }
  OdString joinedText(const std::vector<std::size_t>& indices) const override {
    // Raw pieces are joined before conversion, so a character split between two groups is
    // converted whole.
    std::string raw;
    for (std::size_t i : indices) raw.append(groups_[i]->text);
    return ctx_.text(raw);
  }
  OdDbObjectId objectId(std::size_t i) const override { return ctx_.idForHandle(groups_[i]->text); }
  void appendBytes(std::size_t i, OdBinaryData& out) const override {
    std::vector<std::uint8_t> bytes;
    groups_[i]->appendBytes(bytes);
    for (std::uint8_t b : bytes) out.append(b);
  }
  OdDb::DwgVersion version() const override { return ctx_.version; }
  const OdDbSpotGroups& record() const override {
    // Built on first use and kept for later calls. The inner object refers to bodyList_, so the
    // list must stay unchanged once record_ exists.
    if (!record_) {
      bodyList_.reserve(bodyCount_);
      for (std::size_t i = 0; i < bodyCount_; ++i) bodyList_.push_back(&body_[i]);
      record_ = std::make_unique<SpotGroups>(ctx_, bodyList_, body_, bodyCount_);
    }
    return *record_;
  }

 private:
  ReadContext& ctx_;
  const std::vector<const Group*>& groups_;
  const Group* body_;
  std::size_t bodyCount_;
  mutable std::vector<const Group*> bodyList_;
  mutable std::unique_ptr<SpotGroups> record_;
};

}  // namespace

bool readCustomField(ReadContext& ctx, OdDbObject* object, const OdDbFieldSpec* field,
                     const std::vector<const Group*>& groups, const Group* body, std::size_t bodyCount) {
  if (field->codec) {
    // Such a codec wants the groups left as they are, hence false before anything is read.
    if (field->codec->keepsGroups()) return false;
    field->codec->readDxf(object, SpotGroups(ctx, groups, body, bodyCount));
    return true;
  }
  if (auto* modeler = dynamic_cast<OdDbModelerData*>(object)) {
    if (named(field, "modelerFormatVersion")) {
      // An empty spot leaves the version as it was but still counts as handled.
      if (!groups.empty()) modeler->setModelerFormatVersion(static_cast<OdInt16>(integer(groups.front())));
      return true;
    }
    if (named(field, "satData")) {
      // Surfaces keep 310 chunks of their own in a later subclass: binary data is the body
      // only when the record has no SAT lines.
      bool hasLines = std::any_of(groups.begin(), groups.end(), [](const Group* g) { return g->code == 1; });
      OdBinaryData sab = hasLines ? OdBinaryData() : chunks(groups, 310);
      static constexpr char kSab[] = "ACIS BinaryFile", kSab4[] = "ASM BinaryFile";
      auto startsWith = [&](const char* sig, std::size_t n) {
        return sab.size() >= n && std::memcmp(sab.data(), sig, n) == 0;
      };
      // sizeof counts the terminating null, so 1 is taken off. Data with neither signature is
      // dropped, and decodeSat then runs, which passes over 310 groups.
      if (!startsWith(kSab, sizeof kSab - 1) && !startsWith(kSab4, sizeof kSab4 - 1)) sab = OdBinaryData();
      if (!sab.isEmpty()) {
        modeler->setSatData(std::string(reinterpret_cast<const char*>(sab.data()), sab.size()), true);
      } else {
        modeler->setSatData(decodeSat(groups));
      }
      return true;
    }
  }
  return false;
}

}  // namespace dxf
