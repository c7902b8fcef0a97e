// OdResBuf: a chain of group-code/value pairs: extended data of objects, xrecord
// contents, and header or override values.
#pragma once
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/rx/OdRxObject.h"

class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

class OdResBuf : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  static OdResBufPtr newRb(int restype = 0);
  template <class T>
  static OdResBufPtr newRb(int restype, const T& value) {
    OdResBufPtr rb = newRb(restype);
    rb->m_value = value;
    return rb;
  }

  int restype() const { return m_type; }
  void setRestype(int type) { m_type = type; }
  const OdDbFieldValue& value() const { return m_value; }
  void setValue(const OdDbFieldValue& v) { m_value = v; }

  OdString getString() const { return odFieldAsString(m_value); }
  void setString(const OdString& s) { m_value = s; }
  double getDouble() const { return odFieldAsDouble(m_value); }
  void setDouble(double d) { m_value = d; }
  OdInt16 getInt16() const { return static_cast<OdInt16>(odFieldAsInt(m_value)); }
  OdInt32 getInt32() const { return static_cast<OdInt32>(odFieldAsInt(m_value)); }
  OdInt64 getInt64() const { return odFieldAsInt(m_value); }
  void setInt16(OdInt16 v) { m_value = OdInt64(v); }
  void setInt32(OdInt32 v) { m_value = OdInt64(v); }
  void setInt64(OdInt64 v) { m_value = v; }
  bool getBool() const { return odFieldAsBool(m_value); }
  void setBool(bool b) { m_value = b; }
  OdGePoint3d getPoint3d() const { return odFieldAsPoint3d(m_value); }
  void setPoint3d(const OdGePoint3d& p) { m_value = p; }
  OdDbHandle getHandle() const { return odFieldAsHandle(m_value); }
  void setHandle(const OdDbHandle& h) { m_value = h; }
  OdDbObjectId getObjectId() const { return odFieldAsObjectId(m_value); }
  void setObjectId(const OdDbObjectId& id) { m_value = id; }
  OdBinaryData getBinaryChunk() const { return odFieldAsBinary(m_value); }
  void setBinaryChunk(const OdBinaryData& data) { m_value = data; }

  OdResBufPtr next() const { return m_next; }
  // Links rb after this one and answers it (so chains can be built in a row).
  OdResBufPtr setNext(OdResBuf* rb) {
    m_next = OdResBufPtr(rb);
    return m_next;
  }
  OdResBufPtr last() const;
  // The first entry from this one on with the restype; null if none.
  OdResBufPtr find(int restype) const;

 private:
  int m_type = 0;
  OdDbFieldValue m_value;
  OdResBufPtr m_next;
};
