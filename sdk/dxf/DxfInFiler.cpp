/*
 * Walks a cursor over the groups of one record and hands them to an object in two ways: one at a
 * time through nextItem and the rd calls, or in bulk through readDescribedFields, which matches
 * them to the class's field description. Both move the same cursor, so an object can use one after
 * the other. DxfGroupSource gives the bulk path what depends on the file: decoded texts, ids for
 * handles and record names, and repairs. Names not found yet go to the context's fix-up list, and
 * groups that no field takes are kept on the object.
 */
#include "sdk/dxf/DxfInFiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "sdk/db/OdDbGroupApplier.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/dxf/DxfCustomFields.h"
#include "sdk/rx/OdError.h"

namespace dxf {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace

OdDbDatabase* DxfInFiler::database() const { return ctx_.db(); }
OdDb::DwgVersion DxfInFiler::dwgVersion() const { return ctx_.version; }

// The cursor stands one past the group last served, so that group is at pos_ - 1. Before the first
// nextItem and past the end there is none; the empty group stands in, and the rd calls need no
// check of their own.
const Group& DxfInFiler::current() const {
  static const Group kNone{};
  return pos_ > 0 && pos_ <= count_ ? groups_[pos_ - 1] : kNone;
}

int DxfInFiler::nextItem() {
  if (pos_ >= count_) {
    pos_ = count_ + 1;  // current() is then the empty group
    return 0;
  }
  return groups_[pos_++].code;
}

// After a nextItem that found nothing, this only takes pos_ from count_ + 1 back to count_.
// Otherwise the group last served comes again. At the start it does nothing.
void DxfInFiler::pushBackItem() {
  if (pos_ > count_) pos_ = count_;
  else if (pos_ > 0) --pos_;
}

bool DxfInFiler::atEOF() { return pos_ >= count_; }

// Looks at the group not yet served and consumes it only on a match, so a caller can try several
// markers in turn without losing its place.
bool DxfInFiler::atSubclassData(const OdString& name) {
  if (pos_ >= count_ || groups_[pos_].code != 100) return false;
  if (ctx_.text(groups_[pos_].text).iCompare(name) != 0) return false;
  ++pos_;
  return true;
}

OdString DxfInFiler::rdString() { return ctx_.text(current().text); }
bool DxfInFiler::rdBool() { return current().i != 0; }
OdInt8 DxfInFiler::rdInt8() { return static_cast<OdInt8>(current().i); }
OdInt16 DxfInFiler::rdInt16() { return static_cast<OdInt16>(current().i); }
OdInt32 DxfInFiler::rdInt32() { return static_cast<OdInt32>(current().i); }
OdInt64 DxfInFiler::rdInt64() { return current().i; }
double DxfInFiler::rdDouble() {
  const Group& g = current();
  return g.kind == ValueKind::Double ? g.real() : static_cast<double>(g.i);
}
double DxfInFiler::rdAngle() { return rdDouble() * kDegToRad; }

// Takes x from the current group, then y and z only if they follow directly under codes +10 and
// +20: 21 and 31 after an 11. A missing part stays 0 and the group found there is left unread.
// With keepZ false a z group is still consumed, or it would turn up as an item of its own.
OdGePoint3d DxfInFiler::readTriple(bool keepZ) {
  const Group& g = current();
  int code = g.code;
  OdGePoint3d p(g.kind == ValueKind::Double ? g.real() : 0.0, 0.0, 0.0);
  if (pos_ < count_ && groups_[pos_].code == code + 10) p.y = groups_[pos_++].real();
  if (pos_ < count_ && groups_[pos_].code == code + 20) {
    double z = groups_[pos_++].real();
    if (keepZ) p.z = z;
  }
  return p;
}

OdGePoint2d DxfInFiler::rdPoint2d() {
  OdGePoint3d p = readTriple(false);
  return OdGePoint2d(p.x, p.y);
}
OdGePoint3d DxfInFiler::rdPoint3d() { return readTriple(true); }
OdGeVector3d DxfInFiler::rdVector3d() {
  OdGePoint3d p = readTriple(true);
  return OdGeVector3d(p.x, p.y, p.z);
}

OdDbObjectId DxfInFiler::rdObjectId() { return ctx_.idForHandle(current().text); }

OdBinaryData DxfInFiler::rdBinaryChunk() {
  std::vector<std::uint8_t> bytes;
  current().appendBytes(bytes);
  OdBinaryData data;
  for (std::uint8_t b : bytes) data.append(b);
  return data;
}

void DxfInFiler::writeDescribedFields(const OdDbObject*, const OdRxClass*) {
  throw OdError(eNotApplicable);  // a reading filer
}

namespace {

// What a DXF file's groups need that the applier does not know: texts in the file's code page,
// handles as hex text, names of table records looked up (or left for the end of the file), the
// audit, and the groups no field takes kept on the object.
class DxfGroupSource : public OdDbGroupSource {
 public:
  DxfGroupSource(ReadContext& ctx, const Group* body, std::size_t bodyCount)
      : ctx_(ctx), body_(body), bodyCount_(bodyCount) {
    anglesInDegrees = true;
    dxfLayout = true;
    keepsUnhandled = true;
  }

  OdString text(const OdDbGroupValue& g) override { return ctx_.text(g.text); }
  OdDbObjectId id(const OdDbGroupValue& g) override { return ctx_.idForHandle(g.text); }
  OdDbObjectId symbol(OdDbObject* object, const OdDbFieldSpec& f, const OdDbGroupValue& g,
                      bool& deferred) override {
    OdDbObjectId id = ctx_.findRecord(f.table, g.text);
    if (id.isNull()) {
      std::string_view name = g.text;
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      // The fix-up points at the field spec, so the spec must live until the fix-ups are worked
      // off; the name is copied. A name of blanks alone gets no fix-up.
      if (!name.empty()) ctx_.nameFixups.push_back({object->objectId(), &f, std::string(name), g.where});
      deferred = true;
    }
    return id;
  }
  void outOfRange(const OdDbFieldSpec& f, const OdDbGroupValue& g, const OdDbFieldValue& v) override {
    ctx_.repair(g.where, std::string(f.name) + " out of range: " + std::to_string(odFieldAsInt(v)), "default");
  }
  bool spot(OdDbObject* object, const OdDbFieldSpec& f, const std::vector<const OdDbGroupValue*>& groups) override {
    return readCustomField(ctx_, object, &f, groups, body_, bodyCount_);
  }
  void embeddedText(OdDbObject* object, const std::string& bytes) override {
    // A multi-line attribute keeps its whole text there; its own group 1 has one line.
    if (auto* text = dynamic_cast<OdDbText*>(object)) text->setTextString(ctx_.text(bytes));
  }
  void unhandled(const OdDbGroupValue& g, std::string_view marker) override {
    // A 100 group is added only when the marker changes, and none for groups ahead of any marker,
    // as lastMarker_ starts empty. DxfOutFiler sorts the kept groups by these 100s to write each
    // under its own subclass.
    if (marker != lastMarker_) {
      object_->addUnhandledDxfGroup(100, ctx_.text(marker));
      lastMarker_ = marker;
    }
    object_->addUnhandledDxfGroup(g.code, plainValue(g));
  }
  OdDbObject* object_ = nullptr;

 private:
  OdDbFieldValue plainValue(const Group& g) {
    switch (g.kind) {
      case ValueKind::Double: return g.real();
      case ValueKind::Bool: return g.i != 0;
      case ValueKind::Binary: {
        std::vector<std::uint8_t> bytes;
        g.appendBytes(bytes);
        OdBinaryData data;
        for (std::uint8_t b : bytes) data.append(b);
        return data;
      }
      case ValueKind::String:
        // Kept as an id, not as hex text, so that the writer can put a null handle where the
        // object it names is not written.
        if (isPointerCode(g.code)) return ctx_.idForHandle(g.text);
        return ctx_.text(g.text);
      default: return OdDbFieldValue(static_cast<OdInt64>(g.i));
    }
  }

  ReadContext& ctx_;
  const Group* body_;
  std::size_t bodyCount_;
  std::string_view lastMarker_;
};

}  // namespace

OdResult DxfInFiler::readDescribedFields(OdDbObject* object, const OdRxClass* asClass) {
  ReadContext::ClassInfo& info = ctx_.classInfo(asClass);
  const OdDbClassSpec* spec = info.spec;
  if (!spec) return eOk;
  // The plan is made at the first object of a class and stays in the class info for the later
  // ones.
  if (!info.plan) info.plan = oddbGroupPlan(spec);
  DxfGroupSource source(ctx_, groups_, count_);
  source.object_ = object;
  // An application class below the described one files its own groups after a marker of its
  // own; those are left for it.
  pos_ += oddbApplyGroups(object, static_cast<const OdDbGroupPlan*>(info.plan), groups_ + pos_, count_ - pos_,
                          !ctx_.isDescribedExactly(object->isA(), spec), source, scratch_);
  return eOk;
}

}  // namespace dxf
