/*
 * Takes one drawing entity from the walker to the conversion written for its class. ConvertEntity
 * applies the tests that hold for every class, prepares the host's attributes or blanking, and
 * passes the entity on with a ConversionCall that tells the rows where it sits and whether this is
 * only a scan. The dispatch then finds the row by exact class and decides between counting,
 * masking out and converting. Errors thrown on the way end in ConvertEntity, so the walk goes on
 * with the next entity.
 */
#include "import/ConvertEntity.h"

#include <cstring>
#include <string>

#include "import/EntityConversions.h"
#include "import/EntityProps.h"
#include "import/ExpansionLimits.h"
#include "import/host/EntityFrame.h"
#include "import/host/InsertXformStack.h"
#include "plugin/ErrorTrace.h"
#include "plugin/ImportState.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbEntities.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxClass.h"

namespace {

using ClassOf = OdRxClass* (*)();
using Conversion = void (*)(OdDbEntity*, const ConversionCall&);

// Marks a row that is neither counted nor masked; dispatch must test for it before it uses kind
// for either.
constexpr short kNoKind = -1;
// The widest row, the one for solids, surfaces and regions, fills all five places.
constexpr size_t kMaxClassesPerRow = 5;

// One row of the dispatch: the exact classes it takes, the row of the entity-type table it
// counts in and is masked by, and the conversion. The first row whose classes match decides.
struct DispatchRow {
  // Places a row does not fill are null, and findRow passes over them.
  ClassOf classes[kMaxClassesPerRow];
  short kind;
  // When false, the type mask cannot switch the entity off, but a scan still counts it.
  bool maskTested;
  bool skippedWhenViewportBlank;  // tested before counting and masking
  Conversion convert;
};

// Classes match exactly, so a derived class needs its own entry: OdDbAttribute stands beside
// OdDbText for that reason. Rows may share a kind, as both 2-D polyline classes do with 4, and are
// then counted and masked together.
const DispatchRow kDispatch[] = {
    {{&OdDbPoint::desc}, 2, true, false, &ConvertPointEntity},
    {{&OdDbLine::desc}, 1, true, false, &ConvertLineEntity},
    {{&OdDbCircle::desc}, 3, true, false, &ConvertCircleEntity},
    {{&OdDbArc::desc}, 7, true, false, &ConvertArcEntity},
    {{&OdDbEllipse::desc}, 10, true, false, &ConvertEllipseEntity},
    {{&OdDb2dPolyline::desc}, 4, true, false, &Convert2dPolylineEntity},
    {{&OdDbPolyline::desc}, 4, true, false, &ConvertLwPolylineEntity},
    {{&OdDb3dPolyline::desc}, 11, true, false, &Convert3dPolylineEntity},
    {{&OdDbPolyFaceMesh::desc}, 25, true, false, &ConvertPolyFaceMeshEntity},
    {{&OdDbPolygonMesh::desc}, 25, true, false, &ConvertPolygonMeshEntity},
    {{&OdDbSpline::desc}, 5, true, false, &ConvertSplineEntity},
    {{&OdDbLeader::desc}, 12, true, false, &ConvertLeaderEntity},
    {{&OdDbText::desc, &OdDbAttribute::desc}, 6, true, false, &ConvertTextEntity},
    {{&OdDbFcf::desc}, 13, true, false, &ConvertFcfEntity},
    {{&OdDbMText::desc}, 13, true, false, &ConvertMTextEntity},
    {{&OdDbTrace::desc}, 30, true, false, &ConvertTraceEntity},
    {{&OdDbSolid::desc}, 9, true, false, &ConvertSolidEntity},
    {{&OdDbFace::desc}, 23, true, false, &ConvertFaceEntity},
    {{&OdDbProxyEntity::desc}, 32, false, false, &ConvertProxyEntity},
    {{&OdDb3dSolid::desc, &OdDbBody::desc, &OdAsSurfBody::desc, &OdDbSurface::desc,
      &OdDbRegion::desc},
     22, true, true, &ConvertBodyEntity},
    {{&OdDbBlockReference::desc, &OdIdBlockReference::desc}, 8, true, false,
     &ConvertBlockReferenceEntity},
    {{&OdDbRotatedDimension::desc}, 21, true, false, &ConvertRotatedDimensionEntity},
    {{&OdDbRadialDimension::desc, &OdDbRadialDimensionLarge::desc}, 20, true, false,
     &ConvertRadialDimensionEntity},
    {{&OdDbOrdinateDimension::desc}, 19, true, false, &ConvertOrdinateDimensionEntity},
    {{&OdDbDiametricDimension::desc}, 18, true, false, &ConvertDiametricDimensionEntity},
    {{&OdDbAlignedDimension::desc}, 15, true, false, &ConvertAlignedDimensionEntity},
    {{&OdDb3PointAngularDimension::desc}, 17, true, false, &Convert3PointAngularDimensionEntity},
    {{&OdDb2LineAngularDimension::desc}, 16, true, false, &Convert2LineAngularDimensionEntity},
    {{&OdDbHelix::desc}, 38, false, false, &ConvertHelixEntity},
    {{&OdDbViewport::desc}, kNoKind, false, false, &ConvertViewportEntity},
    {{&OdDbHatch::desc}, 36, false, false, &ConvertHatchEntity},
    {{&OdDbTable::desc}, 37, false, false, &ConvertTableEntity},
    {{&OdDbArcDimension::desc}, 39, false, false, &ConvertArcDimensionEntity},
    {{&OdDbAttributeDefinition::desc}, 40, false, false, &ConvertAttributeDefinitionEntity},
};

// Compares class descriptors by address and does not look at base classes, so an entity of an
// unlisted subclass finds no row.
const DispatchRow* findRow(const OdRxClass* cls) {
  if (!cls) return nullptr;
  for (const DispatchRow& row : kDispatch)
    for (ClassOf classOf : row.classes)
      if (classOf && classOf() == cls) return &row;
  return nullptr;
}

// A class without a row: only its name goes to the trace.
void traceUnhandledClass(const OdRxClass* cls) {
  if (!cls) return;
  std::string name = cls->name().toAnsi();
  if (name.size() > 499) name.resize(499);
  TraceLine(name.c_str());
}

void dispatch(OdDbEntity* entity, const ConversionCall& call) {
  const DispatchRow* row = findRow(entity->isA());
  if (!row) {
    traceUnhandledClass(entity->isA());
    return;
  }
  if (row->kind == kNoKind) {  // the viewport decides for itself, in a scan too
    row->convert(entity, call);
    return;
  }
  // Leaving here, ahead of the scan test, keeps these bodies out of the counts as well.
  if (row->skippedWhenViewportBlank && call.viewportBlank) return;
  if (call.countOnly) {
    // Pieces inside a block are left out, so a block reference counts once however much it holds.
    if (call.nested == 0) count_ent_type(row->kind);
    return;
  }
  // Entities inside blocks and dimensions are never filtered: only the one holding them.
  if (row->maskTested && call.nested == 0 && !is_ent_type_on(row->kind, nullptr)) return;
  row->convert(entity, call);
}

}  // namespace

void ConvertEntity(OdDbEntity* entity, int nested) {
  if (!entity) return;
  // Declared outside the try block so that the restore at the end can still see them after an
  // exception.
  int oldBlanked = 0;
  bool blankedByCall = false;
  try {
    // After Escape every further entity is passed over quietly.
    if (esc_pressed()) return;
    // Taken before the visibility test, so an invisible entity uses up budget too.
    if (!take_conversion_budget()) return;
    oldBlanked = is_import_blanked();
    if (entity->visibility() == OdDb::kInvisible) return;

    ConversionCall call{};
    call.nested = nested;
    call.viewportBlank = in_viewport_xform() != 0 && get_blank_paper_space() != 0;
    call.countOnly = get_scan_only() != 0;

    // Only top-level entities set host attributes; nested ones are drawn with those of the entity
    // that holds them.
    if (nested == 0 && !call.countOnly) {
      short color = -1;
      int level = -1;
      short lineStyle = -1;
      double width = 0.0;
      GetEntityProps(entity, &color, &level, &lineStyle, &width);
      // Blank for an entity seen through a viewport or lying on paper, in both cases only while
      // paper space is to be blanked.
      const int blank =
          call.viewportBlank || (get_in_paper_space() != 0 && get_blank_paper_space() != 0);
      set_import_attributes(color, level, lineStyle, width, blank);
    } else if (call.viewportBlank) {
      // Also reached by top-level entities during a scan. The flag outlives this call, so it has
      // to be put back below.
      set_import_blanked(1);
      blankedByCall = true;
    }

    dispatch(entity, call);
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  // Runs after a caught error too. The early returns above need no restore, because they leave
  // before the flag is changed.
  if (blankedByCall) set_import_blanked(oldBlanked);
}
