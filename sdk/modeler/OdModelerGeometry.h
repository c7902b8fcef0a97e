// The modeler geometry creator service: bodies made from the ACIS data that
// solids, regions, bodies, surfaces and part proxies carry, and written out as
// SAT files for other programs.
#pragma once

#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/modeler/SatFile.h"
#include "sdk/rx/OdArray.h"
#include "sdk/rx/OdRxClass.h"
#include "sdk/rx/OdStreamBuf.h"

class OdDbEntity;

// One modeler file's bodies.
class OdModelerGeometry : public OdRxObject {
  QV_RX_DECLARE_MEMBERS(OdModelerGeometry);
  OdModelerGeometry() = default;

  // Reads SAT text or SAB; eInvalidInput (and no body) when it does not parse.
  OdResult in(OdStreamBuf* stream);
  // Writes the bodies. ASCII only: the stored version (OdAf::kVersionAny), or
  // version 700 (written as 700 from newer data; data of 700 and before is
  // written unchanged, as readers of a later release take it). The millimetres
  // per unit set by setMmPerUnit go into the file when set. Binary answers
  // eNotApplicable; a stream that fails to take the bytes throws.
  OdResult out(OdStreamBuf* stream, AfTypeVer typeVer, bool standardSaveFlag = true) const;

  // The size of one drawing unit in millimetres, as the reader of the file
  // should take it (1.0 for millimetres, 25.4 for inches).
  void setMmPerUnit(double mm) { m_mmPerUnit = mm; }
  double mmPerUnit() const { return m_mmPerUnit > 0 ? m_mmPerUnit : m_file.header.mmPerUnit; }

  const sat::File& satFile() const { return m_file; }
  void setSatFile(const sat::File& f) { m_file = f; }

 private:
  sat::File m_file;
  double m_mmPerUnit = 0;  // 0: as the data says
};
using OdModelerGeometryPtr = OdSmartPtr<OdModelerGeometry>;

class OdModelerGeometryCreator : public OdRxObject {
  QV_RX_DECLARE_MEMBERS(OdModelerGeometryCreator);
  OdModelerGeometryCreator() = default;

  // Appends the bodies of the modeler file in the stream (read from where it
  // stands to its end) as one geometry; eInvalidInput when the data does not
  // parse, nothing appended then.
  virtual OdResult createModeler(OdArray<OdModelerGeometryPtr>& out, OdStreamBuf* in,
                                 bool standardSaveFlag = true);
};
using OdModelerGeometryCreatorPtr = OdSmartPtr<OdModelerGeometryCreator>;

// The creator service's class (create() makes a creator), or null when the
// SDK runs without a modeler.
OdRxClassPtr odrxGetModelerGeometryCreatorService();
// Whether the SDK offers the modeler (on by default): a run without it skips
// every body, as an SDK built without its modeler module does.
void odSetModelerGeometryAvailable(bool available);

// The body that a part proxy carries in its data; false when its data holds
// no modeler file that reads.
bool odGetSatFromProxy(const OdDbEntity* proxy, OdModelerGeometryPtr& out);
