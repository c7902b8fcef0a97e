// Field order of the rendering objects: visual styles and materials.
//
// Each recipe is a template over DwgFieldReader and DwgFieldWriter (see
// DwgRecipes.h): reading, it files the values of one object under their DXF
// group codes in the order a DXF file lists them; writing, it takes them back
// from the record and encodes them in DWG order.

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

using V = DwgVersion;

// Reading: puts the groups filed since `start` into the order of `dxfOrder`
// (codes not listed keep their place after the listed ones). DWG stores some
// values in another order than DXF lists them; each code occurs once there.
template <class F>
void fileInDxfOrder(F& f, std::size_t start, std::initializer_list<int> dxfOrder) {
  if constexpr (!F::kWriting) {
    auto rank = [&](int code) {
      auto at = std::find(dxfOrder.begin(), dxfOrder.end(), code);
      return static_cast<std::size_t>(std::distance(dxfOrder.begin(), at));
    };
    std::vector<DwgGroup>& fields = f.record().fields;
    std::stable_sort(
        fields.begin() + static_cast<std::ptrdiff_t>(start), fields.end(),
        [&](const DwgGroup& a, const DwgGroup& b) { return rank(a.code) < rank(b.code); });
  }
}

// A value stored as an integer that DXF lists as a real.
template <class F>
void integerAsReal(F& f, int code) {
  std::int32_t v = static_cast<std::int32_t>(f.takeReal(code));
  f.bl(&v);
  f.putReal(code, v);
}

// ---- visual styles ----------------------------------------------------------

// From 2010: a list of properties, each a value and a BS (DXF 176) saying
// how the value applies. 2010 lists the first 28 under codes of their own;
// from 2013 DXF lists every property under the code of its value's kind.
enum class Kind : std::uint8_t { BL, BS, BD, Color, Bool, Text };
struct Property {
  Kind kind;
  int code2010;  // 0: from 2013 only
};
constexpr Property kProperties[] = {
    {Kind::BL, 71},
    {Kind::BL, 72},
    {Kind::BL, 73},
    {Kind::BS, 90},
    {Kind::BD, 40},
    {Kind::BD, 41},
    {Kind::Color, 63},
    {Kind::BL, 74},
    {Kind::BL, 91},
    {Kind::Color, 64},
    {Kind::Color, 65},
    {Kind::BL, 75},
    {Kind::BL, 175},
    {Kind::BD, 42},
    {Kind::BL, 92},
    {Kind::Color, 66},
    {Kind::BD, 43},
    {Kind::BL, 76},
    {Kind::BL, 77},
    {Kind::BL, 78},
    {Kind::Color, 67},
    {Kind::BL, 79},
    {Kind::BL, 170},
    {Kind::BL, 171},
    {Kind::Bool, 290},
    {Kind::BL, 93},
    {Kind::BD, 44},
    {Kind::BL, 173},
    // 2013 and later
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::Bool, 0},
    {Kind::BL, 0},
    {Kind::BD, 0},
    {Kind::BD, 0},
    {Kind::BL, 0},
    {Kind::Color, 0},
    {Kind::BL, 0},
    {Kind::BL, 0},
    {Kind::Color, 0},
    {Kind::Bool, 0},
    {Kind::BL, 0},
    {Kind::BL, 0},
    {Kind::BL, 0},
    {Kind::Bool, 0},
    {Kind::BL, 0},
    {Kind::Color, 0},
    {Kind::BD, 0},
    {Kind::BL, 0},
    {Kind::Text, 0},
    {Kind::Bool, 0},
    {Kind::BD, 0},
    {Kind::BD, 0},
};
constexpr std::size_t kProperties2010 = 28;

int genericCode(Kind kind) {
  switch (kind) {
    case Kind::BD:
      return 40;
    case Kind::Color:
      return 62;
    case Kind::Bool:
      return 290;
    case Kind::Text:
      return 1;
    default:
      return 90;
  }
}

// A visual style DXF gave in the property-list form (2010 and later) as
// the groups of the fixed set before 2010: the first 28 properties under
// their 2010 codes, the internal-use flag last. Before 2010 an opacity or
// specular value whose face modifier is off is stored negative.
DwgRecord fixedSetOf(const DwgRecord& listed) {
  DwgRecord out;
  out.handle = listed.handle;
  const std::vector<DwgGroup>& g = listed.fields;
  std::size_t i = 0;
  DwgGroup internalUse;
  internalUse.code = 291;
  for (; i < g.size(); ++i) {  // the head: 100, 2, 70, 177, 291 and (2013) the count 70
    if (g[i].code == 291)
      internalUse = g[i];
    else if (g[i].code != 100 && g[i].code != 2 && g[i].code != 70 && g[i].code != 177)
      break;
  }
  std::size_t property = 0;
  int colorCode = 0;
  std::int64_t faceModifiers = 0;
  for (; i < g.size() && property < kProperties2010; ++i) {
    if (g[i].code == 176) continue;
    if (colorCode && g[i].code >= 420 && g[i].code < 440) {  // a colour's true value or name
      DwgGroup c = g[i];
      c.code = (g[i].code < 430 ? 420 : 430) + (colorCode - 62);
      out.fields.push_back(c);
      continue;
    }
    DwgGroup v = g[i];
    v.code = kProperties[property++].code2010;
    colorCode = kProperties[property - 1].kind == Kind::Color ? v.code : 0;
    if (v.code == 90)
      faceModifiers = v.kind == DwgGroup::Kind::Real ? static_cast<std::int64_t>(v.p.x) : v.i;
    out.fields.push_back(v);
  }
  for (DwgGroup& v : out.fields) {
    int bit = v.code == 40 ? 1 : v.code == 41 ? 2 : 0;
    if (bit && !(faceModifiers & bit) && v.p.x > 0.0) v.p.x = -v.p.x;
  }
  out.fields.push_back(internalUse);
  return out;
}

// Before 2010: a fixed set of face, edge and display properties.
template <class F>
void visualStyleBefore2010(F& f) {
  if constexpr (F::kWriting) {
    if (f.has(177)) {  // given in the property-list form
      DwgRecord fixed = fixedSetOf(f.record());
      DwgBitWriter noHandles(f.version());
      DwgHandleFormWriter handles(noHandles, fixed);
      DwgFieldWriter w(f.data(), handles, fixed);
      visualStyleBefore2010(w);
      return;
    }
  }
  std::size_t start = dwgFiledSoFar(f);
  f.bl(71);              // face lighting model
  f.bl(72);              // face lighting quality
  f.bl(73);              // face colour mode
  f.bd(40);              // face opacity
  f.bd(41);              // face specular
  f.cmc(63);             // face mono colour
  f.bl(90);              // face modifiers
  f.bl(74);              // edge model
  f.bl(91);              // edge style
  f.cmc(64);             // edge intersection colour
  f.cmc(65);             // edge obscured colour
  f.bl(75);              // edge obscured linetype
  f.bd(42);              // edge crease angle
  f.bl(92);              // edge modifiers
  f.cmc(66);             // edge colour
  f.bd(43);              // edge opacity
  f.bs(76);              // edge width
  f.bs(77);              // edge overhang
  f.bl(78);              // edge jitter
  f.cmc(67);             // edge silhouette colour
  f.bs(79);              // edge silhouette width
  f.rc(170);             // edge halo gap
  f.bs(171);             // isolines
  f.b(290);              // hide precision
  f.bs(174);             // edge style apply
  f.bs(175);             // edge intersection linetype
  f.bl(93);              // display settings
  integerAsReal(f, 44);  // brightness
  f.bl(173);             // shadow type
  if (f.since(V::R2007))
    f.bd(45);
  else
    f.putReal(45, 0.0);  // DXF lists it for every release
  f.b(291);              // internal use only
  f.putInt(62, 5);       // DXF lists a fixed colour before the mono colour
  fileInDxfOrder(f, start, {71,  72, 73,  90,  40, 41,  62,  63,  421, 431, 74,  91,  64,  422,
                            432, 65, 423, 433, 75, 175, 42,  92,  66,  424, 434, 43,  76,  77,
                            78,  67, 425, 435, 79, 170, 171, 290, 174, 93,  44,  173, 291, 45});
}

template <class F>
void visualStyleProperties(F& f) {
  // The version of the property list: files from 2013 store 2 where DXF
  // lists 3 (every corpus pair), so DXF counts one more from 2013.
  int shift = f.since(V::R2013) ? 1 : 0;
  int listVersion = static_cast<int>(f.takeInt(177)) - shift;
  f.bs(&listVersion);
  f.putInt(177, listVersion + shift);
  f.b(291);  // internal use only
  std::size_t n = f.since(V::R2013) ? std::size(kProperties) : kProperties2010;
  if (f.since(V::R2013)) f.putInt(70, static_cast<std::int64_t>(n));  // DXF counts the properties
  for (std::size_t i = 0; i < n; ++i) {
    const Property& p = kProperties[i];
    int code = f.since(V::R2013) ? genericCode(p.kind) : p.code2010;
    switch (p.kind) {
      case Kind::BL:
        f.bl(code);
        break;
      case Kind::BS:
        f.bs(code);
        break;
      case Kind::BD:
        f.bd(code);
        break;
      case Kind::Color:
        f.cmc(code);
        break;
      case Kind::Bool:
        f.b(code);
        break;
      case Kind::Text:
        f.t(code);
        break;
    }
    f.bs(176);
  }
}

template <class F>
void visualStyle(F& f) {
  f.putText(100, u"AcDbVisualStyle");
  f.t(2);
  f.bl(70);
  if (f.before(V::R2010)) {
    visualStyleBefore2010(f);
    return;
  }
  visualStyleProperties(f);
}

// ---- materials --------------------------------------------------------------

// DXF leaves out a material's values that hold their defaults; a record built
// from DXF gives the default back for each one it lacks.
template <class F>
int optionalRC(F& f, int code, int def) {
  int v = f.has(code) ? static_cast<int>(f.takeInt(code)) : def;
  f.rc(&v);
  if (v != def) f.putInt(code, v);
  return v;
}

template <class F>
std::int32_t optionalBL(F& f, int code, std::int32_t def) {
  std::int32_t v = f.has(code) ? static_cast<std::int32_t>(f.takeInt(code)) : def;
  f.bl(&v);
  if (v != def) f.putInt(code, v);
  return v;
}

template <class F>
double optionalBD(F& f, int code, double def) {
  double v = f.takeReal(code, def);
  f.bd(&v);
  if (v != def) f.putReal(code, v);
  return v;
}

template <class F>
void optionalText(F& f, int code) {
  std::u16string v = f.takeText(code);
  f.t(&v);
  if (!v.empty()) f.putText(code, std::move(v));
}

// A colour of the material: how it applies (0 the object's, 1 its own), a
// factor, and its own colour value when it has one.
template <class F>
void materialColor(F& f, int methodCode, int factorCode, int valueCode) {
  int method = optionalRC(f, methodCode, 0);
  optionalBD(f, factorCode, 1.0);
  if (method == 1) f.bl(valueCode);
}

// A map's transform: 16 reals, left out of DXF when it is the identity.
template <class F>
void mapTransform(F& f, int code) {
  double m[16];
  bool given = f.countOf(code) >= 16;
  for (int i = 0; i < 16; ++i) m[i] = given ? f.takeReal(code) : (i % 5 == 0 ? 1.0 : 0.0);
  bool identity = true;
  for (int i = 0; i < 16; ++i) {
    f.bd(&m[i]);
    identity = identity && m[i] == (i % 5 == 0 ? 1.0 : 0.0);
  }
  if (!identity)
    for (double v : m) f.putReal(code, v);
}

struct MapCodes {
  int blend, source, file, transform;
  int defaultSource = 1;
};

// A byte DXF does not list (the codes it has for them appear only in the
// corpus' R13 and R14 DXF files): kept by name, or `def` (what nearly every
// file holds) for a record built from DXF.
template <class F>
void keptRC(F& f, const char* name, int def) {
  if constexpr (F::kWriting) {
    if (f.keptCount(name) == 0) {
      f.rc(&def);
      return;
    }
  }
  f.rc(name);
}

// A map of the material: blend factor, projection, tiling, automatic
// transform, transform, then where its image comes from (0 the scene, 1 a
// file, 2 a procedural texture).
// A procedural texture (wood, marble, or a generic one with its own nested
// textures) is not described here: such a material stays a proxy on reading
// and is refused on writing. Gives whether the map was read.
template <class F>
bool materialMap(F& f, const MapCodes& c) {
  optionalBD(f, c.blend, 1.0);
  keptRC(f, "projection", 2);
  keptRC(f, "tiling", 1);
  keptRC(f, "autoTransform", 1);
  mapTransform(f, c.transform);
  int source = optionalRC(f, c.source, c.defaultSource);
  if (source == 1) optionalText(f, c.file);
  if (source != 2) return true;
  if constexpr (F::kWriting)
    f.cannotWrite("procedural material textures");
  else
    f.cannotRead();
  return false;
}

template <class F>
void material(F& f) {
  f.putText(100, u"AcDbMaterial");
  f.t(1);
  std::size_t start = dwgFiledSoFar(f);
  optionalText(f, 2);
  materialColor(f, 70, 40, 90);  // ambient
  materialColor(f, 71, 41, 91);  // diffuse
  if (!materialMap(f, {42, 72, 3, 43})) return;
  materialColor(f, 76, 45, 92);  // specular
  if (!materialMap(f, {46, 77, 4, 47})) return;
  optionalBD(f, 44, 0.5);                 // gloss
  if (!materialMap(f, {48, 171, 6, 49}))  // reflection
    return;
  optionalBD(f, 140, 1.0);  // opacity
  if (!materialMap(f, {141, 175, 7, 142})) return;
  if (!materialMap(f, {143, 179, 8, 144}))  // bump
    return;
  optionalBD(f, 145, 1.0);                     // refraction index
  if (!materialMap(f, {146, 273, 9, 147, 0}))  // every corpus file has source 0 here
    return;
  if (f.since(V::R2007)) {
    optionalBD(f, 148, 0.0);  // translucence
    optionalBD(f, 149, 0.0);  // self illumination
    optionalBD(f, 468, 0.0);  // reflectivity
    optionalBL(f, 93, 0);     // illumination model
    optionalBL(f, 94, 127);   // channels in use (all seven)
    optionalBL(f, 282, 0);    // mode
  }
  fileInDxfOrder(f, start, {2,  70,  40,  90,  71,  41,  91,  42,  72,  3,   43,  44, 76,  45,  92,
                            46, 77,  4,   47,  48,  171, 6,   49,  140, 141, 175, 7,  142, 143, 179,
                            8,  144, 145, 146, 273, 9,   147, 148, 149, 468, 93,  94, 282});
}

constexpr DwgNamedRecipe kRenderRecipes[] = {
    DWG_TWO_WAY_RECIPE("VISUALSTYLE", visualStyle),
    DWG_TWO_WAY_RECIPE("MATERIAL", material),
};

}  // namespace

const DwgNamedRecipe* dwgRenderRecipeList(std::size_t& count) {
  count = std::size(kRenderRecipes);
  return kRenderRecipes;
}

}  // namespace dwg
