/*
 * Feeds an object its field values from a decoded DWG record, by two routes. The rd calls pull
 * values one at a time from the data stream and references from the handle stream, so the caller
 * must ask for them in stored order. The described-fields route is handed neither stream and fills
 * the object from the values already in the record. Stream errors are not returned by the rd
 * calls; filerStatus reports them afterwards.
 */
#include "sdk/dwg/objects/DwgInFiler.h"

#include "sdk/db/OdDbObject.h"
#include "sdk/rx/OdError.h"

#include <cstring>

namespace dwg {

OdDb::DwgVersion dwgDbVersion(DwgVersion v) {
  switch (v) {
  case DwgVersion::R13:
    return OdDb::vAC13;
  case DwgVersion::R14:
    return OdDb::vAC14;
  case DwgVersion::R2000:
    return OdDb::vAC15;
  case DwgVersion::R2004:
    return OdDb::vAC18;
  case DwgVersion::R2007:
    return OdDb::vAC21;
  case DwgVersion::R2010:
    return OdDb::vAC24;
  case DwgVersion::R2013:
    return OdDb::vAC27;
  case DwgVersion::R2018:
    return OdDb::vAC32;
  default:
    return OdDb::kDHL_Unknown;
  }
}

DwgInFiler::DwgInFiler(OdDbDatabase* db, OdDb::DwgVersion version, const DwgRecord& record, DwgObjectStreams& streams,
                       DwgIdOf idOf)
    : m_db(db), m_version(version), m_record(record), m_streams(streams), m_idOf(std::move(idOf)) {}

OdResult DwgInFiler::filerStatus() const {
  return (m_streams.data.ok() && !m_streams.handles.malformed()) ? eOk : eBadFileData;
}

// Without a class spec it returns before m_spec changes, so the spec of an earlier call stays in
// force.
OdResult DwgInFiler::readDescribedFields(OdDbObject* object, const OdRxClass* asClass) {
  const OdDbClassSpec* spec = oddbClassSpec(asClass);
  if (!spec)
    return eNoClassSpec;
  m_spec = spec;
  dwgApplyDescribedFields(object, spec, m_record.fields, m_idOf, m_custom, &m_outOfRange);
  return eOk;
}

void DwgInFiler::writeDescribedFields(const OdDbObject*, const OdRxClass*) { throw OdError(eNotApplicable); }

bool DwgInFiler::rdBool() { return m_streams.data.readB(); }
OdInt8 DwgInFiler::rdInt8() { return static_cast<OdInt8>(m_streams.data.readRC()); }
OdUInt8 DwgInFiler::rdUInt8() { return m_streams.data.readRC(); }
OdInt16 DwgInFiler::rdInt16() { return m_streams.data.readBS(); }
OdInt32 DwgInFiler::rdInt32() { return m_streams.data.readBL(); }
OdInt64 DwgInFiler::rdInt64() { return static_cast<OdInt64>(m_streams.data.readBLL()); }
double DwgInFiler::rdDouble() { return m_streams.data.readBD(); }
OdString DwgInFiler::rdString() { return OdString(m_streams.data.readT()); }

void DwgInFiler::rdBytes(void* buffer, OdUInt32 count) {
  // Whatever the read leaves unfilled stays zero instead of stale memory.
  std::memset(buffer, 0, count);
  m_streams.data.readBytes(static_cast<std::uint8_t*>(buffer), count);
}

OdGePoint2d DwgInFiler::rdPoint2d() {
  // Raw doubles here, but bit-coded ones in the 3D readers: the widths differ, so swapping them
  // would misplace every later read.
  DwgPoint2d p = m_streams.data.read2RD();
  return OdGePoint2d(p.x, p.y);
}

OdGePoint3d DwgInFiler::rdPoint3d() {
  DwgPoint3d p = m_streams.data.read3BD();
  return OdGePoint3d(p.x, p.y, p.z);
}

OdGeVector3d DwgInFiler::rdVector3d() {
  DwgPoint3d p = m_streams.data.read3BD();
  return OdGeVector3d(p.x, p.y, p.z);
}

OdGeScale3d DwgInFiler::rdScale3d() {
  DwgPoint3d p = m_streams.data.read3BD();
  return OdGeScale3d(p.x, p.y, p.z);
}

// The record's own handle is the base for relative references: in object 0x50, one stored as
// "minus one" gives 0x4F.
OdDbHandle DwgInFiler::rdDbHandle() { return OdDbHandle(m_streams.handles.readHandle(m_record.handle)); }

OdDbObjectId DwgInFiler::nextId() {
  // A handle reference takes at least one byte, so with fewer bits left the result is a null id
  // and the stream is not touched.
  if (m_streams.handles.remainingBits() < 8)
    return OdDbObjectId();
  return m_idOf(m_streams.handles.readHandle(m_record.handle));
}

// The four kinds share one cursor, and the kind stored in the reference is not compared with the
// one asked for.
OdDbObjectId DwgInFiler::rdSoftOwnershipId() { return nextId(); }
OdDbObjectId DwgInFiler::rdHardOwnershipId() { return nextId(); }
OdDbObjectId DwgInFiler::rdSoftPointerId() { return nextId(); }
OdDbObjectId DwgInFiler::rdHardPointerId() { return nextId(); }

} // namespace dwg
