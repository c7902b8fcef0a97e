/*
 * Builds database entities from plain coordinates and appends them to the block being exported.
 * Each Add function rejects input that is not finite or not readable, creates its entity, sets the
 * geometry and hands it to AppendEntity, which applies the shared properties. The target block and
 * database come from the export state, so both must be set before the first call. The work runs
 * inside RunLogged, and the Add functions do not tell their caller whether anything was appended.
 */
#include "export/Creators.h"

#include <cmath>

#include "export/ExportState.h"
#include "export/ExportTables.h"
#include "import/host/CoordConversion.h"
#include "plugin/ErrorTrace.h"
#include "plugin/StringConversion.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/OdRdFileBuf.h"

namespace {

OdGePoint3d point(const double p[3]) {
  OdGePoint3d out;
  ToGePoint(p, out);
  return out;
}
OdGeVector3d vector(const double v[3]) {
  OdGeVector3d out;
  ToGeVector(v, out);
  return out;
}

// Guards the database against NaN and infinite coordinates; one bad component rejects the whole
// point.
bool finite3(const double p[3]) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

// Maps a host width to a lineweight in hundredths of a millimetre: 2.0 falls in the second step
// and gives 50, that is 0.50 mm. Widths up to 1.5, including the 0.0 passed for points and bodies,
// give -3, the default lineweight.
int LineweightFromWidth(double w) {
  if (w <= 1.5) return -3;
  if (w <= 2.5) return 50;
  if (w <= 3.5) return 100;
  if (w <= 4.5) return 140;
  return 200;  // wider, and a width that is not a number
}

// Returns true only when the entity has reached the block: the flag is set after the last step, so
// leaving early keeps it false. Callers set the geometry beforehand.
bool AppendEntity(OdDbEntity* entity, const char* layer, short color, int lineStyleIndex,
                  double width, bool visible) {
  bool appended = false;
  RunLogged([&] {
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(exportBlockId.safeOpenObject().get());
    if (block.isNull()) return;
    // Comes first, because the defaults would otherwise overwrite the properties set below.
    entity->setDatabaseDefaults(exportDatabase.get(), false);
    entity->setColorIndex(color, true);
    // Has its own handler so that a layer name the database rejects costs only the layer, not the
    // entity.
    try {
      OdString name = AnsiToOdString(layer ? layer : "");
      name.trimLeft(' ');
      name.trimRight(' ');
      entity->setLayer(name, true);
    } catch (const OdError& e) {
      LogOdError(e);  // the entity keeps the layer of the defaults
    }
    OdDbLinetypeTablePtr linetypes =
        OdDbLinetypeTable::cast(exportDatabase->getLinetypeTableId().safeOpenObject().get());
    OdDbObjectId linetype = linetypes->getAt(ExportLinetypeName(lineStyleIndex));
    // A line style without a matching linetype in the table is drawn continuous.
    if (linetype.isNull()) linetype = exportDatabase->getLinetypeContinuousId();
    entity->setLinetype(linetype, true);
    entity->setLineWeight(static_cast<OdDb::LineWeight>(LineweightFromWidth(width)), true);
    entity->setVisibility(visible ? OdDb::kVisible : OdDb::kInvisible, true);
    block->appendOdDbEntity(entity);
    appended = true;
  });
  return appended;
}

void AddPoint(const double position[3], const char* layer, short color, int lineStyleIndex,
              bool visible) {
  RunLogged([&] {
    if (!finite3(position)) return;
    OdDbPointPtr p = OdDbPoint::createObject();
    p->setPosition(point(position));
    AppendEntity(p.get(), layer, color, lineStyleIndex, 0.0, visible);
  });
}

void AddLine(const double start[3], const double end[3], const char* layer, short color,
             int lineStyleIndex, double width, bool visible) {
  RunLogged([&] {
    if (!finite3(start) || !finite3(end)) return;
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(point(start));
    line->setEndPoint(point(end));
    AppendEntity(line.get(), layer, color, lineStyleIndex, width, visible);
  });
}

// The centre is a world point, while the angles, in radians, count from the X axis that follows
// from the normal. Angles taken from another view must be converted first, as export_arc does.
void AddArc(const double centre[3], double radius, double startAngle, double endAngle,
            const double normal[3], const char* layer, short color, int lineStyleIndex,
            double width, bool visible) {
  RunLogged([&] {
    if (!finite3(centre) || !finite3(normal) || !std::isfinite(radius) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
      return;
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(point(centre));
    arc->setStartAngle(startAngle);
    arc->setEndAngle(endAngle);
    arc->setRadius(radius);
    arc->setNormal(vector(normal));
    AppendEntity(arc.get(), layer, color, lineStyleIndex, width, visible);
  });
}

void AddCircle(const double centre[3], double radius, const double normal[3], const char* layer,
               short color, int lineStyleIndex, double width, bool visible) {
  RunLogged([&] {
    // The same check as for arcs: a single non-finite value means that no circle is created.
    if (!finite3(centre) || !finite3(normal) || !std::isfinite(radius)) return;
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(point(centre));
    circle->setRadius(radius);
    circle->setNormal(vector(normal));
    AppendEntity(circle.get(), layer, color, lineStyleIndex, width, visible);
  });
}

namespace {

// A body read from a SAT file; nothing is appended when the file cannot be read or the
// modeler does not take it.
template <class Body>
void addBodyFromSat(const char* satPath, const char* layer, short color, int lineStyleIndex,
                    bool visible) {
  RunLogged([&] {
    if (!satPath || !*satPath) return;
    OdRdFileBuf file(OdString(satPath, CP_ANSI));
    OdSmartPtr<Body> body = Body::createObject();
    // The status is tested before appending, so a body that could not be loaded never enters the
    // block.
    if (body->acisIn(&file) != eOk) return;
    AppendEntity(body.get(), layer, color, lineStyleIndex, 0.0, visible);
  });
}

}  // namespace

void AddSolidFromSat(const char* satPath, const char* layer, short color, int lineStyleIndex,
                     bool visible) {
  // Solids become 3D solids, whereas surfaces below become general bodies; the loading is the same
  // for both.
  addBodyFromSat<OdDb3dSolid>(satPath, layer, color, lineStyleIndex, visible);
}

void AddSurfaceFromSat(const char* satPath, const char* layer, short color, int lineStyleIndex,
                       bool visible) {
  addBodyFromSat<OdDbBody>(satPath, layer, color, lineStyleIndex, visible);
}
