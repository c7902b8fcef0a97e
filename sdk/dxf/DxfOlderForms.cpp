/*
 * Decides whether an entity can go into an older release as it is, and if not, builds simpler
 * entities that draw much the same. olderForm picks the case by type and release: lightweight
 * polylines are converted for all releases before vAC14, the other kinds for R12 alone. Each
 * helper appends to the caller's list, and like() gives every new entity the source's properties
 * and space. Polylines go out as header, vertices and sequence end, an order the file needs.
 */
#include "sdk/dxf/DxfOlderForms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sdk/db/OdDbAll.h"

namespace dxf {

namespace {

// Record names an R12 file may hold.
bool inR12(const OdString& dxfName) {
  static const char* const names[] = {"LINE",     "POINT",    "CIRCLE", "ARC",    "TRACE",
                                      "SOLID",    "TEXT",     "SHAPE",  "INSERT", "ATTDEF",
                                      "ATTRIB",   "POLYLINE", "VERTEX", "SEQEND", "3DFACE",
                                      "VIEWPORT", "DIMENSION"};
  for (const char* n : names)
    if (dxfName.iCompare(n) == 0) return true;
  return false;
}

template <class T>
OdSmartPtr<T> like(const OdDbEntity* source) {
  OdSmartPtr<T> e = T::createObject();
  e->setPropertiesFrom(source);
  e->setInPaperSpaceFlag(source->isInPaperSpace());
  return e;
}

// A 3-D polyline through points of the curve, as many as its shape asks for.
void sampledPolyline(const OdDbCurve* curve, int samples, bool closed,
                     std::vector<OdDbEntityPtr>& out) {
  // Without a parameter range nothing is appended, and olderForm reports the curve as left out
  // because the list is empty.
  double t0 = 0.0, t1 = 1.0;
  if (curve->getStartParam(t0) != eOk || curve->getEndParam(t1) != eOk) return;
  OdSmartPtr<OdDb3dPolyline> pl = like<OdDb3dPolyline>(curve);
  // In a POLYLINE's flags 8 marks a 3-D polyline and 1 a closed one, so a closed curve gets 9. The
  // 32 on each vertex below marks it as a vertex of a 3-D polyline.
  pl->setPolyFlags(static_cast<OdInt16>(8 | (closed ? 1 : 0)));
  out.push_back(pl);
  // A closed curve ends where it began, and the closed flag draws the last stretch, so the end
  // point is not repeated. With 72 samples a closed curve asks for 72 points, an open one for 73.
  int last = closed ? samples - 1 : samples;
  for (int i = 0; i <= last; ++i) {
    OdGePoint3d p;
    if (curve->getPointAtParam(t0 + (t1 - t0) * i / samples, p) != eOk) continue;
    OdSmartPtr<OdDb3dPolylineVertex> v = like<OdDb3dPolylineVertex>(curve);
    v->setPosition(p);
    v->setVertexFlags(32);
    out.push_back(v);
  }
  out.push_back(like<OdDbSequenceEnd>(curve));
}

// The lines of an MText without its inline codes.
std::vector<OdString> plainLines(const OdString& contents) {
  std::vector<OdString> lines(1);
  std::u16string s = contents.c_str();
  std::u16string cur;
  auto flush = [&] {
    lines.back() = OdString(cur.c_str());
    cur.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c == u'{' || c == u'}') continue;
    // A backslash at the very end has no code after it and is kept as a plain character.
    if (c != u'\\' || i + 1 >= s.size()) {
      cur.push_back(c);
      continue;
    }
    char16_t k = s[++i];
    if (k == u'p') {  // paragraph settings "\p...;"
      while (i < s.size() && s[i] != u';') ++i;
    } else if (k == u'P') {
      flush();
      lines.emplace_back();
    } else if (k == u'~') {
      cur.push_back(u' ');
    } else if (k == u'\\' || k == u'{' || k == u'}') {
      cur.push_back(k);
    } else if (k == u'L' || k == u'l' || k == u'O' || k == u'o' || k == u'K' || k == u'k') {
      // under- and overline toggles: nothing in plain text
    } else if (k == u'S') {
      // stacked text "\Sa^b;": both parts, side by side
      ++i;
      while (i < s.size() && s[i] != u';') {
        if (s[i] != u'^' && s[i] != u'#')
          cur.push_back(s[i] == u'/' ? u'/' : s[i]);
        else
          cur.push_back(u'/');
        ++i;
      }
    } else {
      // codes with a value up to ';' (\f \H \W \Q \T \C \A ...)
      while (i < s.size() && s[i] != u';') ++i;
    }
  }
  flush();
  return lines;
}

void mtextAsTexts(const OdDbMText* m, std::vector<OdDbEntityPtr>& out) {
  std::vector<OdString> lines = plainLines(m->contents());
  // Attachment runs row by row from top left, 1 to 9: 6 gives column 2 and row 1, the middle
  // right. The clamp keeps other values from giving a row or column that does not exist.
  int attachment = std::clamp(m->attachment(), 1, 9);
  int column = (attachment - 1) % 3;  // 0 left, 1 centre, 2 right
  int row = (attachment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  OdGeVector3d dir = m->direction();
  OdGeVector3d normal = m->normal();
  if (dir.length() == 0.0) dir = OdGeVector3d::kXAxis;
  dir.normalize();
  OdGeVector3d up = normal.crossProduct(dir);
  if (up.length() == 0.0) up = OdGeVector3d::kYAxis;
  up.normalize();
  // The distance between baselines is 5/3 of the text height times the spacing factor: height 3
  // and factor 1 give 5. A factor of zero or less counts as 1.
  double pitch =
      5.0 / 3.0 * m->textHeight() * (m->lineSpacingFactor() > 0 ? m->lineSpacingFactor() : 1.0);
  double n = static_cast<double>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A blank line makes no text but still counts in i and n, so the lines below it keep their
    // place.
    if (lines[i].isEmpty()) continue;
    // The shift counts pitches along up from the insertion point. Three lines get 0, -1, -2 when
    // attached at the top, 1, 0, -1 at the middle and 2, 1, 0 at the bottom.
    double shift = row == 0   ? -static_cast<double>(i)
                   : row == 1 ? (n - 1) / 2.0 - static_cast<double>(i)
                              : n - 1 - static_cast<double>(i);
    OdGePoint3d anchor = m->location() + up * (shift * pitch);
    OdSmartPtr<OdDbText> t = like<OdDbText>(m);
    t->setTextString(lines[i]);
    t->setHeight(m->textHeight());
    t->setTextStyle(m->textStyle());
    t->setRotation(std::atan2(dir.y, dir.x));
    t->setPosition(anchor);
    if (column != 0 || row != 3) {
      t->setHorizontalMode(column);
      // TEXT counts its vertical modes upwards, 1 bottom, 2 middle, 3 top, against the rows here;
      // the horizontal modes 0 to 2 match column as it is.
      t->setVerticalMode(row == 0 ? 3 : row == 1 ? 2 : 1);
      t->setAlignmentPoint(anchor);
    }
    out.push_back(t);
  }
}

void leaderAsLines(const OdDbLeader* leader, std::vector<OdDbEntityPtr>& out) {
  for (int i = 0; i + 1 < leader->numVertices(); ++i) {
    OdSmartPtr<OdDbLine> line = like<OdDbLine>(leader);
    line->setStartPoint(leader->vertexAt(i));
    line->setEndPoint(leader->vertexAt(i + 1));
    out.push_back(line);
  }
  if (!leader->hasArrowHead() || leader->numVertices() < 2) return;
  // Used only when the leader has neither a dimension style that opens nor a database to ask.
  double size = 0.18;
  OdDbDatabase* db = leader->database();
  OdDbDimStyleTableRecordPtr style =
      OdDbDimStyleTableRecord::cast(leader->dimensionStyle().openObject().get());
  if (!style.isNull())
    size = style->dimasz() * (style->dimscale() > 0 ? style->dimscale() : 1.0);
  else if (db)
    size = db->dimasz() * (db->dimscale() > 0 ? db->dimscale() : 1.0);
  OdGePoint3d tip = leader->vertexAt(0);
  OdGeVector3d along = leader->vertexAt(1) - tip;
  // The lines are already in the list, so a leader whose first two vertices coincide, or whose
  // arrow size is not positive, only loses its arrowhead.
  if (along.length() == 0.0 || size <= 0.0) return;
  along.normalize();
  OdGeVector3d side = leader->normal().crossProduct(along);
  if (side.length() == 0.0) return;
  side.normalize();
  OdGePoint3d back = tip + along * size;
  OdSmartPtr<OdDbSolid> arrow = like<OdDbSolid>(leader);
  arrow->setCorner0(tip);
  // The base is a third as wide as the arrow is long: size 0.18 puts its corners 0.03 to each
  // side. Corner 3 repeats corner 2, which makes the four-cornered SOLID a triangle.
  arrow->setCorner1(back + side * (size / 6.0));
  arrow->setCorner2(back - side * (size / 6.0));
  arrow->setCorner3(back - side * (size / 6.0));
  out.push_back(arrow);
}

void lightweightAs2d(const OdDbPolyline* lw, std::vector<OdDbEntityPtr>& out) {
  OdSmartPtr<OdDb2dPolyline> pl = like<OdDb2dPolyline>(lw);
  pl->setPolyFlags(static_cast<OdInt16>(lw->isClosed() ? 1 : 0));
  pl->setElevation(lw->elevation());
  pl->setNormal(lw->normal());
  pl->setThickness(lw->thickness());
  out.push_back(pl);
  for (unsigned i = 0; i < lw->numVerts(); ++i) {
    OdGePoint2d p;
    lw->getPointAt(i, p);
    OdSmartPtr<OdDb2dVertex> v = like<OdDb2dVertex>(lw);
    // A lightweight vertex is 2-D; the polyline's elevation becomes the z of each VERTEX.
    v->setPosition(OdGePoint3d(p.x, p.y, lw->elevation()));
    v->setBulge(lw->getBulgeAt(i));
    double sw = 0, ew = 0;
    lw->getWidthsAt(i, sw, ew);
    v->setStartWidth(sw);
    v->setEndWidth(ew);
    out.push_back(v);
  }
  out.push_back(like<OdDbSequenceEnd>(lw));
}

}  // namespace

OlderForm olderForm(const OdDbEntity* e, const WriteRelease& r, std::vector<OdDbEntityPtr>& out) {
  out.clear();
  // This must come before the R12 test, because releases after R12 but before vAC14 need it too.
  if (r.version < OdDb::vAC14) {
    if (auto* lw = dynamic_cast<const OdDbPolyline*>(e)) {
      lightweightAs2d(lw, out);
      return OlderForm::kReplaced;
    }
  }
  if (!r.r12()) return OlderForm::kAsIs;
  if (auto* spline = dynamic_cast<const OdDbSpline*>(e)) {
    int samples =
        std::clamp(16 * std::max(spline->numControlPoints(), spline->numFitPoints()), 16, 4096);
    sampledPolyline(spline, samples, spline->isClosed(), out);
    return out.empty() ? OlderForm::kLeftOut : OlderForm::kReplaced;
  }
  if (auto* ellipse = dynamic_cast<const OdDbEllipse*>(e)) {
    sampledPolyline(ellipse, 72, ellipse->isClosed(), out);
    return out.empty() ? OlderForm::kLeftOut : OlderForm::kReplaced;
  }
  if (auto* mtext = dynamic_cast<const OdDbMText*>(e)) {
    mtextAsTexts(mtext, out);
    return OlderForm::kReplaced;
  }
  if (auto* leader = dynamic_cast<const OdDbLeader*>(e)) {
    leaderAsLines(leader, out);
    // The list may be empty here, for a leader of fewer than two vertices, as it may for an MText
    // without visible lines; the entity still counts as replaced.
    return OlderForm::kReplaced;
  }
  return inR12(e->dxfName()) ? OlderForm::kAsIs : OlderForm::kLeftOut;
}

}  // namespace dxf
