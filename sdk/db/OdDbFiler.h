// Filers: the interfaces through which objects are read from and written to
// files. The DWG and DXF readers and writers implement them; objects only call
// them (OdDbObject::dwgInFields and the like).
#pragma once
#include "sdk/db/OdDbObjectId.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/ge/OdGeScale3d.h"
#include "sdk/rx/OdRxObject.h"

class OdCmColor;
class OdDbDatabase;
class OdDbObject;

class OdDbFiler : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  enum FilerType { kFileFiler = 0, kCopyFiler = 1, kUndoFiler = 2, kBagFiler = 3, kIdXlateFiler = 4,
                   kPageFiler = 5, kDeepCloneFiler = 6, kIdFiler = 7, kPurgeFiler = 8, kWblockCloneFiler = 9 };
  virtual FilerType filerType() const { return kFileFiler; }
  virtual OdDbDatabase* database() const = 0;
  virtual OdDb::DwgVersion dwgVersion() const = 0;
  virtual OdResult filerStatus() const { return eOk; }
};

// Binary (DWG) filing. Every value operation has a default that throws
// OdError(eNotImplementedYet): a filer implements what its format has.
class OdDbDwgFiler : public OdDbFiler {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  // Reads or writes the described fields of object as asClass (a class that has
  // a field description; see OdDbClassDescription.h).
  virtual OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) = 0;
  virtual void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) = 0;

  virtual bool rdBool();
  virtual OdInt8 rdInt8();
  virtual OdUInt8 rdUInt8();
  virtual OdInt16 rdInt16();
  virtual OdInt32 rdInt32();
  virtual OdInt64 rdInt64();
  virtual double rdDouble();
  virtual OdString rdString();
  virtual void rdBytes(void* buffer, OdUInt32 count);
  virtual OdGePoint2d rdPoint2d();
  virtual OdGePoint3d rdPoint3d();
  virtual OdGeVector3d rdVector3d();
  virtual OdGeScale3d rdScale3d();
  virtual OdDbHandle rdDbHandle();
  virtual OdDbObjectId rdSoftOwnershipId();
  virtual OdDbObjectId rdHardOwnershipId();
  virtual OdDbObjectId rdSoftPointerId();
  virtual OdDbObjectId rdHardPointerId();

  virtual void wrBool(bool);
  virtual void wrInt8(OdInt8);
  virtual void wrUInt8(OdUInt8);
  virtual void wrInt16(OdInt16);
  virtual void wrInt32(OdInt32);
  virtual void wrInt64(OdInt64);
  virtual void wrDouble(double);
  virtual void wrString(const OdString&);
  virtual void wrBytes(const void* buffer, OdUInt32 count);
  virtual void wrPoint2d(const OdGePoint2d&);
  virtual void wrPoint3d(const OdGePoint3d&);
  virtual void wrVector3d(const OdGeVector3d&);
  virtual void wrScale3d(const OdGeScale3d&);
  virtual void wrDbHandle(const OdDbHandle&);
  virtual void wrSoftOwnershipId(const OdDbObjectId&);
  virtual void wrHardOwnershipId(const OdDbObjectId&);
  virtual void wrSoftPointerId(const OdDbObjectId&);
  virtual void wrHardPointerId(const OdDbObjectId&);
};

// Text or binary DXF filing: group-code/value items.
class OdDbDxfFiler : public OdDbFiler {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  virtual OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) = 0;
  virtual void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) = 0;

  // Reading: nextItem() moves to the next group and answers its code; the rd*
  // operations read its value; pushBackItem() makes the next nextItem() give the
  // same group again.
  virtual int nextItem();
  virtual void pushBackItem();
  virtual bool atEOF();
  virtual bool atSubclassData(const OdString& subClassName);
  virtual OdString rdString();
  virtual bool rdBool();
  virtual OdInt8 rdInt8();
  virtual OdInt16 rdInt16();
  virtual OdInt32 rdInt32();
  virtual OdInt64 rdInt64();
  virtual double rdDouble();
  virtual double rdAngle();  // degrees in the file, radians answered
  virtual OdGePoint2d rdPoint2d();
  virtual OdGePoint3d rdPoint3d();
  virtual OdGeVector3d rdVector3d();
  virtual OdDbObjectId rdObjectId();
  virtual OdBinaryData rdBinaryChunk();

  // A long text as the file's value lines take it: in pieces of `pieceCode`, the last one
  // in `lastCode` (the lines' length and the text's encoding are the filer's); by default
  // whole in `lastCode`.
  virtual void wrTextInPieces(int pieceCode, int lastCode, const OdString& text);
  virtual void wrSubclassMarker(const OdString& subClassName);
  virtual void wrString(int code, const OdString& value);
  virtual void wrBool(int code, bool value);
  virtual void wrInt8(int code, OdInt8 value);
  virtual void wrInt16(int code, OdInt16 value);
  virtual void wrInt32(int code, OdInt32 value);
  virtual void wrInt64(int code, OdInt64 value);
  virtual void wrDouble(int code, double value, int precision = -1);
  virtual void wrAngle(int code, double radians, int precision = -1);
  virtual void wrPoint2d(int code, const OdGePoint2d& value, int precision = -1);
  virtual void wrPoint3d(int code, const OdGePoint3d& value, int precision = -1);
  virtual void wrVector3d(int code, const OdGeVector3d& value, int precision = -1);
  virtual void wrObjectId(int code, const OdDbObjectId& value);
  virtual void wrBinaryChunk(int code, const OdBinaryData& value);

  // What the codecs of spots that name other objects ask of the filer they write to.
  // Whether a reference to the object belongs in what is written (a file leaves out
  // references to objects it does not hold); by default any live object.
  virtual bool refersToWritten(const OdDbObjectId& id) const;
  // The name a symbol table record goes by in what is written.
  virtual OdString recordName(const OdString& name) const { return name; }
  // A colour: by default its index alone, as DXF groups 62 give it.
  virtual void wrColor(int code, const OdCmColor& color);
  // A handle kept as a value (not as the id of an object in the drawing).
  virtual void wrHandle(int code, const OdDbHandle& handle);
};
