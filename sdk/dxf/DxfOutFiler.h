// The DXF filer that objects write themselves through: ASCII tags of one release, with the
// drawing's code page and precision, and the described fields of a class written from the
// class's field description (the inverse of DxfInFiler::readDescribedFields).
#pragma once

#include <functional>
#include <string>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbFiler.h"

class OdDbPolyline;
class OdDbHatch;
struct OdDbHatchEdge;
class OdDbModelerData;
class OdDbEntity;
class OdResBuf;

namespace dxf {

// What one file of a release writes. Names of table records go through recordName so that a
// record and every reference to it are written alike.
struct WriteRelease {
  OdDb::DwgVersion version = OdDb::vAC15;
  OdCodePageId codePage = CP_ANSI_1252;  // the bytes of texts before 2007
  int precision = 16;                    // significant digits of reals; 16 or more: exact
  bool r12() const { return version <= OdDb::vAC12; }
  bool utf8() const { return version >= OdDb::vAC21; }
};

// Whether a described field belongs in a file of the release.
bool fieldWrittenIn(const OdDbFieldSpec& field, const WriteRelease& release);

class DxfOutFiler : public OdDbDxfFiler {
 public:
  DxfOutFiler(OdDbDatabase* db, const WriteRelease& release, std::string& out)
      : db_(db), release_(release), out_(out) {}

  OdDbDatabase* database() const override { return db_; }
  OdDb::DwgVersion dwgVersion() const override { return release_.version; }
  const WriteRelease& release() const { return release_; }

  OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) override;
  void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) override;

  void wrSubclassMarker(const OdString& subClassName) override;
  void wrString(int code, const OdString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, OdInt8 value) override;
  void wrInt16(int code, OdInt16 value) override;
  void wrInt32(int code, OdInt32 value) override;
  void wrInt64(int code, OdInt64 value) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrAngle(int code, double radians, int precision = -1) override;
  void wrPoint2d(int code, const OdGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const OdGePoint3d& value, int precision = -1) override;
  void wrVector3d(int code, const OdGeVector3d& value, int precision = -1) override;
  void wrObjectId(int code, const OdDbObjectId& value) override;
  void wrBinaryChunk(int code, const OdBinaryData& value) override;
  void wrTextInPieces(int pieceCode, int lastCode, const OdString& text) override;

  // A value line written as it stands (ASCII names, handles).
  void wrRaw(int code, const std::string& value);
  void wrHandle(int code, const OdDbHandle& handle) override;
  // A text in the file's encoding: the code page with \U+XXXX for what it lacks (UTF-8 from
  // 2007), control characters in caret form.
  std::string encode(const OdString& text) const;

  // The name a symbol table record is written with in this release (R12: upper case; never
  // the characters names may not hold).
  OdString recordName(const OdString& name) const override;
  // A reference to an object that is in the file (not null, erased or left out).
  bool refersToWritten(const OdDbObjectId& id) const override;
  // Objects that are not written in this release are left out of the dictionaries and
  // pointers that name them (set by the file writer).
  std::function<bool(const OdDbObjectId&)> isWritten;
  // The number a proxy's class has in the CLASSES written (its group 91); 0 to
  // keep the one it holds.
  std::function<int(const OdDbObject*)> proxyClassNumber;

 private:
  void writeField(const OdDbObject* object, const OdDbFieldSpec& field);
  void writeKeptGroup(const OdDbTypedValue& group);
  void writeCustomField(const OdDbObject* object, const OdDbFieldSpec& field);
  void writeSymbolName(int code, const OdDbObjectId& id, bool optional);
  void writeModelerData(const OdDbObject* object, const OdDbModelerData& modeler);

  OdDbDatabase* db_;
  WriteRelease release_;
  std::string& out_;
};

}  // namespace dxf
