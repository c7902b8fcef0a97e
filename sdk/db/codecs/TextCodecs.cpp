// Codecs of the multi-line text's spots: its contents and its rotation.
#include <vector>

#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

const OdDbMText& mtextOf(const OdDbObject* o) { return *static_cast<const OdDbMText*>(o); }

// The contents come in pieces of group 3, then the last one in group 1; the pieces are one
// text, cut where the file's lines ended (not always between characters).
class MTextContents final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    std::vector<std::size_t> order;
    for (std::size_t i = 0, n = gs.size(); i < n; ++i)
      if (gs.code(i) == 3) order.push_back(i);
    for (std::size_t i = 0, n = gs.size(); i < n; ++i)
      if (gs.code(i) == 1) order.push_back(i);
    static_cast<OdDbMText*>(o)->setContents(gs.joinedText(order));
  }
  // A DWG record holds the contents whole in one group 1.
  void readDwg(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    for (std::size_t i = 0, n = gs.size(); i < n; ++i)
      if (gs.code(i) == 1) static_cast<OdDbMText*>(o)->setContents(gs.text(i));
  }
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    out.wrTextInPieces(3, 1, mtextOf(o).contents());
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    out.wrString(1, mtextOf(o).contents());
  }
};

// Group 50 (radians) is another form of the direction (11): it counts only in a record that
// gives no direction. Writers give the direction, which readers prefer.
class MTextRotation final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject* o, const OdDbSpotGroups& gs) const override {
    if (gs.size() == 0) return;
    const OdDbSpotGroups& record = gs.record();
    for (std::size_t i = 0, n = record.size(); i < n; ++i)
      if (record.code(i) == 11) return;
    static_cast<OdDbMText*>(o)->setRotation(gs.real(gs.size() - 1));
  }
  // DWG records give the direction only.
  void readDwg(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject*, OdDbDxfFiler&) const override {}
};

}  // namespace

const OdDbFieldCodec* mtextContents() { return theCodec<MTextContents>(); }
const OdDbFieldCodec* mtextRotation() { return theCodec<MTextRotation>(); }

}  // namespace qvcodec
