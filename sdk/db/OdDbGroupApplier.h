// Fills an object's described fields from the groups of one record, through its class's field
// description: the DXF reader hands it the groups of the file, the DWG reader the groups a
// recipe filed. Markers choose the subclass part, codes the field, release ranges and the
// read-only flag which fields take part; the groups of repeated spots (kCustom fields) are
// collected and handed back for the spot's codec; values out of a field's range keep the
// default and are reported.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbGroupValue.h"

class OdDbObject;

// What the readers' groups differ in: how a text, a handle and a record's name become values,
// and where reports and the groups no field takes go.
class OdDbGroupSource {
 public:
  virtual ~OdDbGroupSource() = default;

  // DXF gives angles in degrees; a DWG record holds them in radians.
  bool anglesInDegrees = false;
  // A real in an integer field: DWG rounds it, DXF cuts it.
  bool roundsReals = false;
  // The groups are a DXF file's: embedded object data (101) and an attribute's version (280
  // after its marker) are kept aside rather than read as fields.
  bool dxfLayout = false;
  // Fields are found by code alone, the marker choosing only among fields of one code, and a
  // spot takes every group of its codes that follows its first one: a DWG recipe files some
  // values under another part's marker than DXF does, or before any marker.
  bool byCode = false;
  // Groups no field takes are handed to unhandled().
  bool keepsUnhandled = false;

  // A text value: code-page bytes decoded, UTF-16 as it is.
  virtual OdString text(const OdDbGroupValue& g) = 0;
  // A handle value (hex text, or the handle itself) as the id of the object it names.
  virtual OdDbObjectId id(const OdDbGroupValue& g) = 0;
  // The record a symbol-name field names. A name not found yet may be kept for later: then
  // `deferred` is set and the field counts as filled.
  virtual OdDbObjectId symbol(OdDbObject* object, const OdDbFieldSpec& field, const OdDbGroupValue& g,
                              bool& deferred) = 0;
  // A value out of the field's range (the field keeps its default).
  virtual void outOfRange(const OdDbFieldSpec& field, const OdDbGroupValue& g, const OdDbFieldValue& v) = 0;
  // The spot that takes a group no field of its part takes (a DWG record may leave out the
  // group that opens a spot in DXF); null: none.
  virtual const OdDbFieldSpec* spotListing(int /*code*/) { return nullptr; }
  // A group no field takes, with the marker it came under.
  virtual void unhandled(const OdDbGroupValue& /*g*/, std::string_view /*marker*/) {}
  // The groups of a repeated spot, in file order; false when the spot was not read (its groups
  // then go to unhandled(), under the marker the spot began in).
  virtual bool spot(OdDbObject* object, const OdDbFieldSpec& field,
                    const std::vector<const OdDbGroupValue*>& groups) = 0;
  // An embedded object's texts (groups 1 and 3 after 101), joined, for a text that keeps its
  // whole contents there.
  virtual void embeddedText(OdDbObject* /*object*/, const std::string& /*bytes*/) {}
};

// A class description prepared for applying groups (kept for the library's life).
struct OdDbGroupPlan;
const OdDbGroupPlan* oddbGroupPlan(const OdDbClassSpec* spec);

// Storage an applier reuses from record to record.
struct OdDbGroupApplyScratch {
  std::vector<std::pair<const OdDbFieldSpec*, std::vector<const OdDbGroupValue*>>> spots;
  std::size_t spotCount = 0;
  std::vector<const OdDbGroupValue*> spotMarkers;  // the marker group each spot began under
  std::vector<const OdDbFieldSpec*> filled;
  std::vector<std::pair<const OdDbGroupValue*, const OdDbGroupValue*>> unhandled;  // group, marker
};

// True when `code` is one of the space-separated codes of a spot (OdDbFieldSpec::customCodes).
bool oddbSpotTakesCode(const char* codes, int code);

// A subclass marker's name as narrow text (markers are ASCII; others match nothing).
std::string_view oddbGroupMarker(const OdDbGroupValue& g, std::string& scratch);

// Applies groups [0, count) to `object`. `stopAtForeignMarker`: a marker the description does
// not know ends the part the description reads (an application class's own part follows);
// the index of the first group not consumed is returned.
std::size_t oddbApplyGroups(OdDbObject* object, const OdDbGroupPlan* plan, const OdDbGroupValue* groups,
                            std::size_t count, bool stopAtForeignMarker, OdDbGroupSource& source,
                            OdDbGroupApplyScratch& scratch);
