// Default value operations of the filers: a filer implements what its format
// has; asking one for something else is a programming error reported as such.
#include "sdk/db/OdDbFiler.h"

#include "sdk/db/OdCmColor.h"
#include "sdk/rx/OdRxClass.h"

namespace {
// Throws OdError with eNotImplementedYet and the operation's name, so a call to rdBool gives "This
// filer has no rdBool". It must never return: [[noreturn]] is what lets the value-returning
// defaults below consist of this call alone, with no return statement.
[[noreturn]] void notHere(const char* what) {
  // The first literal is wrapped in OdString because two plain C strings cannot be joined with +.
  throw OdError(eNotImplementedYet, OdString("This filer has no ") + what);
}
}  // namespace

// The first call registers the class and later calls return the cached pointer. Nothing here
// assigns s_desc, so the cache relies on registerBuiltIn filling it through the address passed in.
// The parent is given as a function, not as a descriptor fetched beforehand.
OdRxClass* OdDbFiler::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbFiler", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbFiler::isA() const { return desc(); }
OdRxClass* OdDbDwgFiler::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbDwgFiler", &OdDbFiler::desc, nullptr, "", 0, 0, 0, "");
}
// The unqualified desc() finds this class's own static function, which hides the one in OdDbFiler,
// so the result is the DWG descriptor and not the base one.
OdRxClass* OdDbDwgFiler::isA() const { return desc(); }
OdRxClass* OdDbDxfFiler::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbDxfFiler", &OdDbFiler::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbDxfFiler::isA() const { return desc(); }

// From here on, a DWG filer that does not supply an operation throws when it is called. A filer
// that only writes can therefore leave the reads alone, and the reverse.
bool OdDbDwgFiler::rdBool() { notHere("rdBool"); }
OdInt8 OdDbDwgFiler::rdInt8() { notHere("rdInt8"); }
OdUInt8 OdDbDwgFiler::rdUInt8() { notHere("rdUInt8"); }
OdInt16 OdDbDwgFiler::rdInt16() { notHere("rdInt16"); }
OdInt32 OdDbDwgFiler::rdInt32() { notHere("rdInt32"); }
OdInt64 OdDbDwgFiler::rdInt64() { notHere("rdInt64"); }
double OdDbDwgFiler::rdDouble() { notHere("rdDouble"); }
OdString OdDbDwgFiler::rdString() { notHere("rdString"); }
// Throws before touching the buffer, so the caller's bytes stay as they were.
void OdDbDwgFiler::rdBytes(void*, OdUInt32) { notHere("rdBytes"); }
OdGePoint2d OdDbDwgFiler::rdPoint2d() { notHere("rdPoint2d"); }
OdGePoint3d OdDbDwgFiler::rdPoint3d() { notHere("rdPoint3d"); }
OdGeVector3d OdDbDwgFiler::rdVector3d() { notHere("rdVector3d"); }
OdGeScale3d OdDbDwgFiler::rdScale3d() { notHere("rdScale3d"); }
OdDbHandle OdDbDwgFiler::rdDbHandle() { notHere("rdDbHandle"); }
// The four kinds of reference do not fall back on one another: a filer that supplies only one of
// them still throws for the other three.
OdDbObjectId OdDbDwgFiler::rdSoftOwnershipId() { notHere("rdSoftOwnershipId"); }
OdDbObjectId OdDbDwgFiler::rdHardOwnershipId() { notHere("rdHardOwnershipId"); }
OdDbObjectId OdDbDwgFiler::rdSoftPointerId() { notHere("rdSoftPointerId"); }
OdDbObjectId OdDbDwgFiler::rdHardPointerId() { notHere("rdHardPointerId"); }
// Writes throw as well instead of dropping the value, so an unsupported write cannot pass for a
// successful one.
void OdDbDwgFiler::wrBool(bool) { notHere("wrBool"); }
void OdDbDwgFiler::wrInt8(OdInt8) { notHere("wrInt8"); }
void OdDbDwgFiler::wrUInt8(OdUInt8) { notHere("wrUInt8"); }
void OdDbDwgFiler::wrInt16(OdInt16) { notHere("wrInt16"); }
void OdDbDwgFiler::wrInt32(OdInt32) { notHere("wrInt32"); }
void OdDbDwgFiler::wrInt64(OdInt64) { notHere("wrInt64"); }
void OdDbDwgFiler::wrDouble(double) { notHere("wrDouble"); }
void OdDbDwgFiler::wrString(const OdString&) { notHere("wrString"); }
void OdDbDwgFiler::wrBytes(const void*, OdUInt32) { notHere("wrBytes"); }
void OdDbDwgFiler::wrPoint2d(const OdGePoint2d&) { notHere("wrPoint2d"); }
void OdDbDwgFiler::wrPoint3d(const OdGePoint3d&) { notHere("wrPoint3d"); }
void OdDbDwgFiler::wrVector3d(const OdGeVector3d&) { notHere("wrVector3d"); }
void OdDbDwgFiler::wrScale3d(const OdGeScale3d&) { notHere("wrScale3d"); }
void OdDbDwgFiler::wrDbHandle(const OdDbHandle&) { notHere("wrDbHandle"); }
void OdDbDwgFiler::wrSoftOwnershipId(const OdDbObjectId&) { notHere("wrSoftOwnershipId"); }
void OdDbDwgFiler::wrHardOwnershipId(const OdDbObjectId&) { notHere("wrHardOwnershipId"); }
void OdDbDwgFiler::wrSoftPointerId(const OdDbObjectId&) { notHere("wrSoftPointerId"); }
void OdDbDwgFiler::wrHardPointerId(const OdDbObjectId&) { notHere("wrHardPointerId"); }

int OdDbDxfFiler::nextItem() { notHere("nextItem"); }
void OdDbDxfFiler::pushBackItem() { notHere("pushBackItem"); }
// Throws instead of answering true, so a read loop on a filer that cannot read fails loudly and
// does not look like an empty file.
bool OdDbDxfFiler::atEOF() { notHere("atEOF"); }
bool OdDbDxfFiler::atSubclassData(const OdString&) { notHere("atSubclassData"); }
OdString OdDbDxfFiler::rdString() { notHere("rdString"); }
bool OdDbDxfFiler::rdBool() { notHere("rdBool"); }
OdInt8 OdDbDxfFiler::rdInt8() { notHere("rdInt8"); }
OdInt16 OdDbDxfFiler::rdInt16() { notHere("rdInt16"); }
OdInt32 OdDbDxfFiler::rdInt32() { notHere("rdInt32"); }
OdInt64 OdDbDxfFiler::rdInt64() { notHere("rdInt64"); }
double OdDbDxfFiler::rdDouble() { notHere("rdDouble"); }
// Angles are not passed on to rdDouble, nor wrAngle to wrDouble; a filer has to supply them
// separately.
double OdDbDxfFiler::rdAngle() { notHere("rdAngle"); }
OdGePoint2d OdDbDxfFiler::rdPoint2d() { notHere("rdPoint2d"); }
OdGePoint3d OdDbDxfFiler::rdPoint3d() { notHere("rdPoint3d"); }
OdGeVector3d OdDbDxfFiler::rdVector3d() { notHere("rdVector3d"); }
OdDbObjectId OdDbDxfFiler::rdObjectId() { notHere("rdObjectId"); }
OdBinaryData OdDbDxfFiler::rdBinaryChunk() { notHere("rdBinaryChunk"); }
void OdDbDxfFiler::wrSubclassMarker(const OdString&) { notHere("wrSubclassMarker"); }
void OdDbDxfFiler::wrString(int, const OdString&) { notHere("wrString"); }
void OdDbDxfFiler::wrBool(int, bool) { notHere("wrBool"); }
void OdDbDxfFiler::wrInt8(int, OdInt8) { notHere("wrInt8"); }
void OdDbDxfFiler::wrInt16(int, OdInt16) { notHere("wrInt16"); }
void OdDbDxfFiler::wrInt32(int, OdInt32) { notHere("wrInt32"); }
void OdDbDxfFiler::wrInt64(int, OdInt64) { notHere("wrInt64"); }
void OdDbDxfFiler::wrDouble(int, double, int) { notHere("wrDouble"); }
void OdDbDxfFiler::wrAngle(int, double, int) { notHere("wrAngle"); }
void OdDbDxfFiler::wrPoint2d(int, const OdGePoint2d&, int) { notHere("wrPoint2d"); }
void OdDbDxfFiler::wrPoint3d(int, const OdGePoint3d&, int) { notHere("wrPoint3d"); }
void OdDbDxfFiler::wrVector3d(int, const OdGeVector3d&, int) { notHere("wrVector3d"); }
void OdDbDxfFiler::wrObjectId(int, const OdDbObjectId&) { notHere("wrObjectId"); }
void OdDbDxfFiler::wrBinaryChunk(int, const OdBinaryData&) { notHere("wrBinaryChunk"); }
// Writes the whole text as one group under lastCode and ignores the first code: codes 3 and 1 give
// a single wrString(1, text), even for an empty text. In a filer without its own wrString, the
// error names wrString.
void OdDbDxfFiler::wrTextInPieces(int, int lastCode, const OdString& text) { wrString(lastCode, text); }

// Judges by the id alone, not by what this filer has put out. The null test comes first, so the
// later tests run only on an id that is set; a null, invalid or erased id gives false.
bool OdDbDxfFiler::refersToWritten(const OdDbObjectId& id) const {
  return !id.isNull() && id.isValid() && !id.isErased();
}
// Reduces the colour to its index in one 16-bit group, so the RGB part of a true colour is not
// written by this default. It needs only wrInt16 from the derived filer.
void OdDbDxfFiler::wrColor(int code, const OdCmColor& color) { wrInt16(code, color.colorIndex()); }
// Unlike wrColor, this has no simpler form to fall back on, so it throws.
void OdDbDxfFiler::wrHandle(int, const OdDbHandle&) { notHere("wrHandle"); }
