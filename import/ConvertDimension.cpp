#include "import/ConvertDimension.h"

#include <cstring>

#include "host/EntityDb.h"
#include "import/ConvertEntity.h"
#include "import/ExplodeFallbacks.h"
#include "import/HostGeometry.h"
#include "import/UnitScale.h"
#include "import/host/DimBuilders.h"
#include "import/host/DimCollectors.h"
#include "import/host/DimRecord.h"
#include "import/host/DimStyleArrays.h"
#include "import/host/InsertXformStack.h"
#include "plugin/ErrorTrace.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbObjectIterator.h"
#include "sdk/rx/OdError.h"

namespace {

// A dimension met while another one is collected (a dimension inside a dimension's
// block) gets collectors of its own; the outer dimension's are put back afterwards.
class CollectorsScope {
 public:
  CollectorsScope() : m_outerMode(dimCollectMode), m_outerView(dimView) {
    if (m_outerMode < 1) return;
    std::memcpy(&m_outer, &dimCollectors, sizeof m_outer);
    m_outerText = useCollectedText;
    m_outerNote = noteCollected;
    std::memcpy(m_outerPoint, collectedTextPoint, sizeof m_outerPoint);
    // The outer notes' texts stay the outer dimension's: nothing of them is released.
    dimCollectors.noteCount = 0;
  }
  ~CollectorsScope() {
    if (m_outerMode < 1) return;
    clear_dim_collectors();
    std::memcpy(&dimCollectors, &m_outer, sizeof m_outer);
    dimCollectMode = m_outerMode;
    dimView = m_outerView;
    useCollectedText = m_outerText;
    noteCollected = m_outerNote;
    std::memcpy(collectedTextPoint, m_outerPoint, sizeof m_outerPoint);
  }
  CollectorsScope(const CollectorsScope&) = delete;
  CollectorsScope& operator=(const CollectorsScope&) = delete;

 private:
  int m_outerMode;
  short m_outerView;
  dimCollectorsStruct m_outer{};
  std::uint8_t m_outerText = 1;
  std::uint8_t m_outerNote = 0;
  double m_outerPoint[3] = {0, 0, 0};
};

// The state the block's conversion changes, put back on every way out.
struct BlockConversionState {
  bool pushed = false;
  bool forced = false;
  ~BlockConversionState() { undo(); }
  void undo() {
    if (forced) restore_ent_types();
    if (pushed) pop_insert_xform();
    forced = pushed = false;
  }
};

// Direction of a rotated dimension's line when the host cannot take it from its points
// or sub-type.
double linear_angle(const OdDbDimension* dimension, short type, short sub) {
  if (type != 1 || sub != 2) return 0.0;
  const OdDbRotatedDimension* rotated = OdDbRotatedDimension::cast(dimension).get();
  return rotated ? rotated->rotation() : 0.0;
}

}  // namespace

void ConvertDimension(OdDbDimension* dimension, short type, short sub, double p1[3], double p2[3],
                      double p3[3], double p4[3], double p5[3]) {
  CollectorsScope collectors;
  set_dim_collect_mode(1);
  int built = 0;
  db_list_ent_type* const mark = db_end;
  {
    BlockConversionState state;
    try {
      const HostXyz textPos = hostPoint(dimension->textPosition());
      const HostXyz normal = hostVector(dimension->normal());
      set_dim_view(normal);
      const OdDbObjectId blockId = dimension->dimBlockId();
      if (blockId.isNull() || !blockId.isValid()) {
        set_dim_collect_mode(0);
        return;
      }
      OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForRead);
      OdDbDimStyleTableRecordPtr style = dimension->effectiveDimStyle();

      std::uint8_t bytes[kDimStyleByteCount] = {};
      double doubles[kDimStyleDoubleCount] = {};
      short shorts[kDimStyleShortCount] = {};
      DimStyleToArrays(dimension->database(), style.get(), bytes, doubles, shorts);
      doubles[DSD_MEASUREMENT] = dimension->getMeasurement();
      const double ownLfac = dimension->dimlfac();
      if (ownLfac > 0.0) doubles[DSD_DIMLFAC] = ownLfac;

      const double z = dimension->elevation() * unitScale;
      for (double* p : {p5, p4, p3, p2, p1}) p[2] = z;

      HostXyz blockPos = hostPoint(dimension->dimBlockPosition());
      to_dim_view(blockPos);
      blockPos.v[2] = 0.0;
      const HostXyz origin = hostPoint(block->origin());
      state.pushed = true;
      if (push_insert_xform(origin, normal, blockPos, 1.0, 1.0, 1.0, 0.0, 1)) {
        force_all_ent_types();
        state.forced = true;
        for (OdDbObjectIteratorPtr it = block->newIterator(true, true, false); !it->done();
             it->step()) {
          OdDbEntityPtr entity = it->entity(OdDb::kForRead);
          if (!entity.isNull()) ConvertEntity(entity.get(), 1);
        }
      }
      state.undo();

      HostXyz text = textPos;
      set_linear_dim_angle(linear_angle(dimension, type, sub));
      built = build_host_dimension(type, p1, text, p2, p3, p4, p5, bytes, doubles, shorts, sub);
    } catch (const OdError& e) {
      LogOdError(e);
    } catch (...) {
      LogUnknownException();
    }
  }
  set_linear_dim_angle(0.0);
  set_dim_collect_mode(0);
  clear_dim_collectors();
  useCollectedText = 1;
  if (built) return;
  // What the collection stored on its own (pieces the builders do not collect) is part
  // of the picture the explode gives again.
  ResetDbEnd(mark);
  ExplodeToBlockAndConvert(dimension->objectId(), 1);
}
