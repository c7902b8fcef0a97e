// Codecs of the spots that list other objects: a dictionary's entries, a group's entities,
// the layers a viewport freezes. A file leaves out references to objects it does not hold.
#include "sdk/db/OdDbDictionary.h"
#include "sdk/db/OdDbObjects.h"
#include "sdk/db/OdDbViewport.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

// 3 the name, then its id: 350 (soft) or 360 (the dictionary owns it hard).
class DictionaryEntries final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* dict = static_cast<OdDbDictionary*>(o);
    OdString name;
    bool haveName = false, anySoft = false, anyHard = false;
    for (std::size_t i = 0; i < gs.size(); ++i) {
      if (gs.code(i) == 3) {
        name = gs.text(i);
        haveName = true;
      } else if (haveName) {
        dict->setAtId(name, gs.objectId(i));
        (gs.code(i) == 360 ? anyHard : anySoft) = true;
        haveName = false;
      }
    }
    // R13 has no hard-owner flag (280): its entries' codes say it.
    if (gs.version() < OdDb::vAC14 && anyHard && !anySoft) dict->setTreatElementsAsHard(true);
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    auto* dict = static_cast<const OdDbDictionary*>(o);
    const int code = dict->isTreatElementsAsHard() ? 360 : 350;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      const OdDbObjectId id = it->objectId();
      if (!out.refersToWritten(id)) continue;
      out.wrString(3, it->name());
      out.wrObjectId(code, id);
    }
  }
  // A DWG record keeps its entries with its links, not among its groups: the reader hands
  // them over as DXF's groups (readDxf) once every record is read, and the record builder
  // takes them from the dictionary itself.
  void readDwg(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

// 340 each entity of the group.
class GroupEntities final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* group = static_cast<OdDbGroup*>(o);
    for (std::size_t i = 0; i < gs.size(); ++i) group->append(gs.objectId(i));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdDbObjectId& id : static_cast<const OdDbGroup*>(o)->allEntityIds())
      if (out.refersToWritten(id)) out.wrObjectId(340, id);
  }
  // As a dictionary's entries, a DWG record's entities come with its links (readDxf).
  void readDwg(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdDbObjectId& id : static_cast<const OdDbGroup*>(o)->allEntityIds())
      if (!id.isErased()) out.wrObjectId(340, id);
  }
};

// DXF 331 (or 341) each frozen layer; a DWG record lists them all under 341.
class ViewportFrozenLayers final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* vp = static_cast<OdDbViewport*>(o);
    for (std::size_t i = 0; i < gs.size(); ++i) vp->freezeLayer(gs.objectId(i));
  }
  // A DWG record may hold a null handle in the list.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    auto* vp = static_cast<OdDbViewport*>(o);
    for (std::size_t i = 0; i < gs.size(); ++i)
      if (gs.code(i) == 341 && gs.integer(i) != 0) vp->freezeLayer(gs.objectId(i));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdDbObjectId& id : static_cast<const OdDbViewport*>(o)->frozenLayers())
      if (out.refersToWritten(id)) out.wrObjectId(331, id);
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    for (const OdDbObjectId& id : static_cast<const OdDbViewport*>(o)->frozenLayers()) out.wrObjectId(341, id);
  }
};

}  // namespace

const OdDbFieldCodec* dictionaryEntries() { return theCodec<DictionaryEntries>(); }
const OdDbFieldCodec* groupEntities() { return theCodec<GroupEntities>(); }
const OdDbFieldCodec* viewportFrozenLayers() { return theCodec<ViewportFrozenLayers>(); }

}  // namespace qvcodec
