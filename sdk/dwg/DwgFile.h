#pragma once
// The container-level content of a DWG file, whatever its release: header
// variables, class definitions, the object data with its map, the thumbnail.
// Built by readDwgContainer (DwgContainer.h); the object decoder turns the
// objects into database objects.

#include <cstdint>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "sdk/dwg/DwgBitReader.h"
#include "sdk/dwg/DwgVersion.h"

namespace dwg {

// One header variable as read. Names are the DXF header names ("$CLAYER",
// "$EXTMIN"); values without a DXF name use plain upper-case names such as
// "LAYER_CONTROL" or "BLOCK_RECORD_MODEL_SPACE" (see the constants below).
struct DwgHeaderValue {
  enum class Kind { Int, Double, Point2d, Point3d, Text, Handle, Color };
  std::string name;
  Kind kind = Kind::Int;
  std::int64_t intValue = 0;         // Int (B, BS, BL, RC, ...)
  double x = 0.0, y = 0.0, z = 0.0;  // Double (x), Point2d, Point3d; dates as Julian day numbers
  std::u16string text;               // Text
  std::uint64_t handle = 0;          // Handle: the absolute target handle
  DwgColor color;                    // Color
  // Text: the length the file stores; some writers count a terminating NUL,
  // which writing the value again keeps. 0 for a value not read from a file.
  std::uint16_t storedLength = 0;
  // Handle: the reference code the file stores (a table control is often
  // referenced as a soft pointer); -1 for the writer's own choice.
  std::int8_t storedCode = -1;
};

class DwgHeaderVars {
 public:
  std::vector<DwgHeaderValue> values;  // in file order
  // The bits after the last variable the reader names (padding, or values it
  // has no names for), as stored, so that writing them again in the release
  // they were read in keeps them: of the data, and from 2007 of the handle
  // stream.
  struct KeptBits {
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
  };
  KeptBits dataTail, handleTail;

  // Null when the file does not hold that variable.
  const DwgHeaderValue* find(std::string_view name) const;
  std::int64_t intValue(std::string_view name, std::int64_t fallback = 0) const;
  double doubleValue(std::string_view name, double fallback = 0.0) const;
  DwgPoint3d point(std::string_view name) const;
  std::u16string text(std::string_view name) const;
  std::uint64_t handle(std::string_view name) const;  // 0 when absent
};

// Names of header values that are not DXF header variables.
namespace hv {
inline constexpr std::string_view kBlockControl = "BLOCK_CONTROL";
inline constexpr std::string_view kLayerControl = "LAYER_CONTROL";
inline constexpr std::string_view kStyleControl = "STYLE_CONTROL";
inline constexpr std::string_view kLinetypeControl = "LTYPE_CONTROL";
inline constexpr std::string_view kViewControl = "VIEW_CONTROL";
inline constexpr std::string_view kUcsControl = "UCS_CONTROL";
inline constexpr std::string_view kVportControl = "VPORT_CONTROL";
inline constexpr std::string_view kAppidControl = "APPID_CONTROL";
inline constexpr std::string_view kDimstyleControl = "DIMSTYLE_CONTROL";
inline constexpr std::string_view kVxControl = "VX_CONTROL";  // R13-2000 viewport entity headers
inline constexpr std::string_view kDictionaryAcadGroup = "DICTIONARY_ACAD_GROUP";
inline constexpr std::string_view kDictionaryMlineStyle = "DICTIONARY_ACAD_MLINESTYLE";
inline constexpr std::string_view kDictionaryNamedObjects = "DICTIONARY_NAMED_OBJECTS";
inline constexpr std::string_view kDictionaryLayouts = "DICTIONARY_LAYOUTS";
inline constexpr std::string_view kDictionaryPlotSettings = "DICTIONARY_PLOTSETTINGS";
inline constexpr std::string_view kDictionaryPlotStyles = "DICTIONARY_PLOTSTYLES";
inline constexpr std::string_view kDictionaryMaterials = "DICTIONARY_MATERIALS";
inline constexpr std::string_view kDictionaryColors = "DICTIONARY_COLORS";
inline constexpr std::string_view kDictionaryVisualStyle = "DICTIONARY_VISUALSTYLE";
inline constexpr std::string_view kPaperSpaceBlock = "BLOCK_RECORD_PAPER_SPACE";
inline constexpr std::string_view kModelSpaceBlock = "BLOCK_RECORD_MODEL_SPACE";
inline constexpr std::string_view kLinetypeByLayer = "LTYPE_BYLAYER";
inline constexpr std::string_view kLinetypeByBlock = "LTYPE_BYBLOCK";
inline constexpr std::string_view kLinetypeContinuous = "LTYPE_CONTINUOUS";
}  // namespace hv

// A class definition of the classes section; objects of type >= 500 refer to it.
struct DwgClassDef {
  int number = 0;  // the object type that refers to it (500, 501, ...)
  int proxyFlags = 0;
  std::u16string appName;
  std::u16string cppName;
  std::u16string dxfName;
  bool wasProxy = false;
  int itemClassId = 0;  // 0x1F2 entity, 0x1F3 object
  bool isEntity() const { return itemClassId == 0x1F2; }
  std::int32_t instanceCount = 0;  // 2004+
  int dwgVersion = 0;              // 2004+
  int maintenanceVersion = 0;      // 2004+
};

// One object map entry: the object with this handle starts at `offset` in
// DwgFile::objectData (at its MS size field).
struct DwgObjectLocation {
  std::uint64_t handle = 0;
  std::uint64_t offset = 0;
};

// The preview image section as stored: the header block (code 1) and the
// images, each kept as its bytes (BMP: a packed device-independent bitmap
// without file header; WMF; PNG from 2013). Empty vectors where absent.
struct DwgThumbnail {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> bmp;
  std::vector<std::uint8_t> wmf;
  std::vector<std::uint8_t> png;
  bool empty() const { return bmp.empty() && wmf.empty() && png.empty(); }
};

// Something the container reader found wrong but could read past (a bad CRC, a
// missing sentinel, an object map page that does not add up).
struct DwgProblem {
  std::string where;   // "header variables", "object map page 3", ...
  std::string what;    // "CRC mismatch", ...
  bool fixed = false;  // true when the reader repaired or worked around it
};

struct DwgFile {
  DwgVersion version = DwgVersion::Unknown;
  int maintenanceVersion = 0;  // file header byte 0x0B
  int codePage = 30;           // drawing code page number (30 = ANSI 1252)
  int appVersion = 0;          // release of the application that saved the file
  int appMaintenanceVersion = 0;

  DwgHeaderVars header;
  std::uint64_t handseed = 0;  // next free handle ($HANDSEED)
  // The header section's data as stored, between its size and its CRC, so
  // that a check can see the variables encode back to the same bits.
  std::vector<std::uint8_t> headerData;

  std::vector<DwgClassDef> classes;  // in file order
  // The class an object type >= 500 refers to; null when there is none.
  const DwgClassDef* classForType(int type) const;

  // R13-2000: the whole file (map offsets are file offsets); 2004 and later:
  // the assembled AcDb:AcDbObjects section (offsets into it).
  std::vector<std::uint8_t> objectData;
  // Set before the read: R13-2000 objects are then read from the caller's
  // bytes in place instead of a copy in objectData, so those bytes must
  // outlive this file.
  bool objectsInPlace = false;
  std::span<const std::uint8_t> objectsReadInPlace;
  // The bytes objects are read from.
  std::span<const std::uint8_t> objects() const {
    return objectsReadInPlace.data() ? objectsReadInPlace : std::span<const std::uint8_t>(objectData);
  }
  std::vector<DwgObjectLocation> objectMap;  // in map order (ascending handles)

  DwgThumbnail thumbnail;

  // 2013 and later: the AcDb:AcDsPrototype_1b data-store section as stored
  // (the modeler bodies of solids, regions and surfaces live there); empty
  // when the file has none or it could not be assembled.
  std::vector<std::uint8_t> dataStore;

  // MEASUREMENT from the template section (0 imperial, 1 metric); -1 if absent.
  int measurement = -1;

  std::vector<DwgProblem> problems;

  // A reader for object data in this file's release and code page.
  DwgBitReader objectReader() const {
    return DwgBitReader(objects().data(), objects().size(), version, codePage);
  }
};

}  // namespace dwg
