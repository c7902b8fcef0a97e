// OdCmColor: a colour as entities and layers keep it: by layer, by block, an
// AutoCAD colour index (ACI 1..255), a true colour (RGB) or none.
#pragma once
#include <memory>

#include "sdk/rx/OdCopiedPtr.h"
#include "sdk/rx/OdString.h"
#include "sdk/rx/OdTypes.h"

class OdCmEntityColor {
 public:
  enum ColorMethod : OdUInt8 {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kLayerOff = 0xC6,
    kLayerFrozen = 0xC7,
    kNone = 0xC8
  };
  enum ACIcolorMethod : OdInt16 { kACIbyBlock = 0, kACIRed = 1, kACIYellow = 2, kACIGreen = 3, kACICyan = 4,
                                  kACIBlue = 5, kACIMagenta = 6, kACIforeground = 7, kACIbyLayer = 256,
                                  kACInone = 257 };
};

class OdCmColor {
 public:
  OdCmColor() = default;
  explicit OdCmColor(OdCmEntityColor::ColorMethod method) { setColorMethod(method); }

  OdCmEntityColor::ColorMethod colorMethod() const { return m_method; }
  void setColorMethod(OdCmEntityColor::ColorMethod method);

  bool isByLayer() const { return m_method == OdCmEntityColor::kByLayer; }
  bool isByBlock() const { return m_method == OdCmEntityColor::kByBlock; }
  bool isByACI() const { return m_method == OdCmEntityColor::kByACI; }
  bool isByColor() const { return m_method == OdCmEntityColor::kByColor; }
  bool isForeground() const { return m_method == OdCmEntityColor::kForeground; }
  bool isNone() const { return m_method == OdCmEntityColor::kNone; }

  // The colour index: 0 by block, 256 by layer, 257 none, 1..255 an ACI; for a
  // true colour, the index stored with it (the nearest ACI given by the file).
  OdInt16 colorIndex() const;
  // Sets an index: 0 gives by block, 256 by layer, 257 none, 1..255 an ACI
  // (7 included); anything else is taken modulo 256 as an ACI.
  void setColorIndex(OdInt16 index);
  // A true colour; keeps the index given as its nearest ACI.
  void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
  OdUInt8 red() const;
  OdUInt8 green() const;
  OdUInt8 blue() const;
  // 0x00RRGGBB for any method: a true colour's own, or the ACI palette entry.
  OdUInt32 rgb() const;
  // The packed form 0xMMRRGGBB (method in the top byte); setColor takes it back.
  OdUInt32 color() const;
  void setColor(OdUInt32 packed);

  const OdString& colorName() const { return m_names ? m_names->color : OdString::kEmpty; }
  const OdString& bookName() const { return m_names ? m_names->book : OdString::kEmpty; }
  void setNames(const OdString& colorName, const OdString& bookName = OdString::kEmpty) {
    if (colorName.isEmpty() && bookName.isEmpty()) m_names.reset();
    else m_names.make() = Names{colorName, bookName};
  }

  bool operator==(const OdCmColor& o) const {
    return m_method == o.m_method && m_index == o.m_index && m_rgb == o.m_rgb;
  }
  bool operator!=(const OdCmColor& o) const { return !(*this == o); }

  // The RGB of an ACI (1..255) in the standard palette; white for others.
  static OdUInt32 aciToRgb(int aci);
  // The ACI (1..255) nearest to an RGB value.
  static OdInt16 nearestAci(OdUInt32 rgb);

 private:
  OdCmEntityColor::ColorMethod m_method = OdCmEntityColor::kByLayer;
  OdInt16 m_index = 256;
  OdUInt32 m_rgb = 0;  // for kByColor
  // Few colours have names: every entity holds a colour, so the names live apart.
  struct Names {
    OdString color;
    OdString book;
  };
  OdCopiedPtr<Names> m_names;
};
