// The codec of a spot of repeated or coupled groups (vertex lists, knots, ...):
// one object per spot, named by the spot's row in its class's description,
// that reads the spot from the DXF groups a reader collected for it, writes it
// to a DXF-style filer (the DXF writer, or the group filer a DWG record builder
// reads), and compares the spot of two objects of the class.
//
// A codec is handed objects of the class whose description names it (or of a
// class derived from it), so it may cast them statically.
#pragma once

#include <cstddef>
#include <vector>

#include "sdk/db/OdDbFiler.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/ge/OdGeArrays.h"
#include "sdk/rx/OdString.h"

class OdDbObject;

// The groups of one spot, in file order, as a reader collected them.
class OdDbSpotGroups {
 public:
  virtual ~OdDbSpotGroups() = default;
  virtual std::size_t size() const = 0;
  virtual int code(std::size_t i) const = 0;
  // A number group's value: an integer group read as a real, a real group cut to an integer.
  virtual double real(std::size_t i) const = 0;
  virtual OdInt64 integer(std::size_t i) const = 0;
  // A text group decoded from the file's encoding.
  virtual OdString text(std::size_t i) const = 0;
  // The text groups at `indices`, in that order, decoded as one text (a long text cut into
  // groups where the file's lines ended, which need not be between characters).
  virtual OdString joinedText(const std::vector<std::size_t>& indices) const {
    OdString joined;
    for (std::size_t i : indices) joined += text(i);
    return joined;
  }
  // A handle group as the id of the object it names.
  virtual OdDbObjectId objectId(std::size_t i) const = 0;
  // A binary chunk group's bytes, appended to `out`.
  virtual void appendBytes(std::size_t i, OdBinaryData& out) const = 0;
  // The release of the file the groups come from.
  virtual OdDb::DwgVersion version() const { return OdDb::kDHL_CURRENT; }
  // The group's value whole where the groups come from a record that keeps values whole
  // (a DWG point in one group, a handle of any code); null otherwise, and for the y and z
  // groups of a point kept whole.
  virtual OdResBufPtr wholeValue(std::size_t /*i*/) const { return OdResBufPtr(); }
  // Every group of the object's record, in file order, in the same form: for a spot
  // that shares its codes with others in DXF (a hatch's seed points use its boundaries'
  // 10/20) or that depends on a group outside it, and so finds what it needs there.
  virtual const OdDbSpotGroups& record() const { return *this; }
};

// How a codec reports what differs between the spots of two objects: the
// caller's tolerance and its way of noting a difference stay with the caller.
class OdDbSpotComparer {
 public:
  virtual ~OdDbSpotComparer() = default;
  virtual void points(const char* part, const OdGePoint3dArray& a, const OdGePoint3dArray& b) = 0;
  virtual void reals(const char* part, const OdGeDoubleArray& a, const OdGeDoubleArray& b) = 0;
};

class OdDbFieldCodec {
 public:
  virtual ~OdDbFieldCodec() = default;
  // Fills the spot of `object` from its DXF groups.
  virtual void readDxf(OdDbObject* object, const OdDbSpotGroups& groups) const = 0;
  // Fills the spot from the groups a DWG record's recipe filed for it: DXF's groups,
  // a point's coordinates as its x, y and z codes, angles in radians as the record
  // holds them. Where the record files the spot as DXF does, that is readDxf. The
  // DWG reader calls it for every spot of the object's release, with no groups when
  // the record filed none, after the described fields, in the description's order.
  virtual void readDwg(OdDbObject* object, const OdDbSpotGroups& groups) const {
    readDxf(object, groups);
  }
  // Writes the spot as a DXF file holds it.
  virtual void writeDxf(const OdDbObject* object, OdDbDxfFiler& out) const = 0;
  // Writes the spot as the groups a DWG record builder takes; where a DWG record
  // holds the spot as DXF does, that is the DXF form.
  virtual void writeDwg(const OdDbObject* object, OdDbDxfFiler& out) const {
    writeDxf(object, out);
  }
  // Notes what differs between the spots of a and b (objects of the same class);
  // a spot that only restates others (a count) notes nothing.
  virtual void compare(const OdDbObject& /*a*/, const OdDbObject& /*b*/,
                       OdDbSpotComparer& /*cmp*/) const {}
  // Whether the object keeps the spot's DXF groups as the file gave them (written
  // back with its other kept groups) instead of taking values from them.
  virtual bool keepsGroups() const { return false; }
};
