// Field order of the multileader entity (MULTILEADER) and of its style
// (MLEADERSTYLE). Both are classes (type numbers from the class section);
// files from R14 to 2004 hold them with the layout of 2007, and from 2010 they
// gain a class version and the top and bottom text attachments.
//
// DXF gives a multileader's context data inside brace markers: 300
// "CONTEXT_DATA{", the content (text or block), then every leader as 302
// "LEADER{" ... 303 "}" with its lines as 304 "LEADER_LINE{" ... 305 "}", then
// 301 "}". Its codes recur from part to part (10 is the content base point, a
// leader's landing point, a line's vertex and the block scale). DWG stores the
// leaders before the content. Reading, the recipe files the markers where DXF
// has them and moves the content ahead of the leaders; writing, it takes each
// part's values from that part's groups alone (a window of the record between
// its markers), so that a record built from DXF groups writes as one that was
// read.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sdk/dwg/objects/DwgRecipes.h"

namespace dwg {
namespace {

using V = DwgVersion;

constexpr std::u16string_view kContextOpen = u"CONTEXT_DATA{";
constexpr std::u16string_view kLeaderOpen = u"LEADER{";
constexpr std::u16string_view kLineOpen = u"LEADER_LINE{";
constexpr std::u16string_view kClose = u"}";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// ---- colours and handles as DXF gives them --------------------------------

// These colours go to DXF as the colour value (method byte << 24 | payload),
// the form files from 2004 store; older files store the index alone.
std::int32_t colorValueOf(const DwgColor& c) {
  if (c.hasRgb) return static_cast<std::int32_t>(c.rgb);
  std::uint32_t v = c.index == 256 ? 0xC0000000u
                    : c.index == 0 ? 0xC1000000u
                                   : 0xC3000000u | (static_cast<std::uint32_t>(c.index) & 0xFF);
  return static_cast<std::int32_t>(v);
}

DwgColor colorOfValue(std::int32_t value, bool storesValue) {
  auto v = static_cast<std::uint32_t>(value);
  DwgColor c;
  switch (v >> 24) {
    case 0xC1:
      c.index = 0;
      break;
    case 0xC3:
      c.index = static_cast<std::int16_t>(v & 0xFF);
      break;
    default:  // by layer; a true colour has no index before 2004
      c.index = 256;
      break;
  }
  if (storesValue) {
    c.hasRgb = true;
    c.rgb = v;
  }
  return c;
}

// A colour stored as CMC and given as its value: writing, `value` is written;
// reading, the stored colour's value is returned. `nth` counts the record's
// colours: writing, the stored form of the n-th colour is kept while it still
// gives the value.
template <class F>
std::int32_t colorAs(F& f, std::int32_t value, std::size_t& nth) {
  if constexpr (F::kWriting) {
    const DwgStoredForms* forms = f.record().forms;
    const DwgColor* stored = forms && nth < forms->colors.size() ? &forms->colors[nth] : nullptr;
    f.data().writeCMC(stored && colorValueOf(*stored) == value
                          ? *stored
                          : colorOfValue(value, f.since(V::R2004)));
  } else {
    value = colorValueOf(f.cmc(0));
  }
  ++nth;
  return value;
}

// A colour filed as its value.
template <class F>
void colorValue(F& f, int code, std::size_t& nth) {
  f.putInt(code, colorAs(f, static_cast<std::int32_t>(f.takeInt(code)), nth));
}

// The n-th value a record keeps under `name`; null when it keeps fewer.
const DwgGroup* keptAt(const DwgRecord& r, std::string_view name, std::size_t nth) {
  for (const DwgNamedValue& k : r.kept)
    if (k.name == name && nth-- == 0) return &k.value;
  return nullptr;
}

// A handle DXF leaves out when it is null (some writers give it as 0).
template <class F>
std::uint64_t optionalHandle(F& f, int code, std::uint8_t defaultCode) {
  auto v = static_cast<std::uint64_t>(f.takeInt(code));
  f.h(&v, defaultCode);
  if (v) f.putHandle(code, v);
  return v;
}

// A count the writer takes from what follows; reading, checked against the
// bits left at `minBits` per item.
template <class F>
std::size_t countBL(F& f, std::size_t writerCount, unsigned minBits) {
  auto n = static_cast<std::int32_t>(writerCount);
  f.bl(&n);
  return f.count(n, minBits);
}

// ---- where the parts of a multileader record lie (writing) -----------------

struct LinePart {
  std::size_t begin = 0, end = 0;  // the 304 and 305 markers
};

struct LeaderPart {
  std::size_t begin = 0, end = 0;  // the 302 and 303 markers
  std::vector<LinePart> lines;
  std::size_t headEnd() const { return lines.empty() ? end : lines.front().begin; }
};

struct ContextParts {
  std::size_t open = kNone, close = kNone;  // the 300 and 301 markers
  std::vector<LeaderPart> leaders;
  std::size_t contentEnd() const { return leaders.empty() ? close : leaders.front().begin; }
};

bool isMarker(const DwgGroup& g, int code, std::u16string_view text) {
  return g.code == code && g.kind == DwgGroup::Kind::Text && g.utf16() == text;
}

ContextParts contextPartsOf(const std::vector<DwgGroup>& g) {
  ContextParts parts;
  std::size_t i = 0;
  while (i < g.size() && !isMarker(g[i], 300, kContextOpen)) ++i;
  if (i == g.size()) return parts;
  parts.open = i;
  LeaderPart* leader = nullptr;
  LinePart* line = nullptr;
  for (++i; i < g.size(); ++i) {
    if (line) {
      if (isMarker(g[i], 305, kClose)) {
        line->end = i;
        line = nullptr;
      }
    } else if (leader) {
      if (isMarker(g[i], 304, kLineOpen)) {
        leader->lines.push_back({i, i});
        line = &leader->lines.back();
      } else if (isMarker(g[i], 303, kClose)) {
        leader->end = i;
        leader = nullptr;
      }
    } else if (isMarker(g[i], 302, kLeaderOpen)) {
      parts.leaders.push_back({i, i, {}});
      leader = &parts.leaders.back();
    } else if (isMarker(g[i], 301, kClose)) {
      parts.close = i;
      return parts;
    }
  }
  parts.open = kNone;  // unclosed: not a context the writer understands
  return parts;
}

// Writing: the window of groups [from, to); reading: nothing.
template <class F>
void window(F& f, std::size_t from, std::size_t to) {
  if constexpr (F::kWriting) f.setWindow(from, to);
}

// ---- the context data ------------------------------------------------------

// A leader line's own style (from 2010), used where its override flags say
// so. DXF does not carry it (some writers give the colour, 92): it is kept by
// name, and a record built from DXF takes what its line gives, else what
// lines without overrides hold.
struct LineStyle {
  int type = 1;                                                 // straight
  std::int32_t color = static_cast<std::int32_t>(0xC1000000u);  // by block
  std::uint64_t linetype = 0;
  std::int32_t weight = -2;  // by block
  double arrowSize = 0.0;
  std::uint64_t arrow = 0;
  std::int32_t overrides = 0;
};

template <class F>
void lineStyle(F& f, std::size_t nthLine, std::size_t& colors) {
  LineStyle s;
  if constexpr (F::kWriting) {
    const DwgRecord& r = f.record();
    auto pick = [&](int code, const char* name, auto fallback) {
      using T = decltype(fallback);
      if (f.has(code)) {
        if constexpr (std::is_floating_point_v<T>)
          return static_cast<T>(f.takeReal(code));
        else
          return static_cast<T>(f.takeInt(code));
      }
      const DwgGroup* k = keptAt(r, name, nthLine);
      if (!k) return fallback;
      if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(k->p.x);
      else
        return static_cast<T>(k->i);
    };
    s.type = pick(170, "lineType", s.type);
    s.color = pick(92, "lineColor", s.color);
    s.linetype = pick(340, "lineLinetype", s.linetype);
    s.weight = pick(171, "lineWeight", s.weight);
    s.arrowSize = pick(40, "lineArrowSize", s.arrowSize);
    s.arrow = pick(341, "lineArrow", s.arrow);
    s.overrides = pick(93, "lineOverrides", s.overrides);
  }
  f.bs(&s.type);
  s.color = colorAs(f, s.color, colors);
  f.h(&s.linetype, 5);
  f.bl(&s.weight);
  f.bd(&s.arrowSize);
  f.h(&s.arrow, 5);
  f.bl(&s.overrides);
  if constexpr (!F::kWriting) {
    auto keep = [&](const char* name, DwgGroup g) {
      f.record().kept.push_back({name, std::move(g)});
    };
    auto integer = [](std::int64_t v, DwgGroup::Kind kind = DwgGroup::Kind::Int) {
      DwgGroup g;
      g.kind = kind;
      g.i = v;
      return g;
    };
    DwgGroup size;
    size.kind = DwgGroup::Kind::Real;
    size.p.x = s.arrowSize;
    keep("lineType", integer(s.type));
    keep("lineColor", integer(s.color));
    keep("lineLinetype", integer(static_cast<std::int64_t>(s.linetype), DwgGroup::Kind::Handle));
    keep("lineWeight", integer(s.weight));
    keep("lineArrowSize", size);
    keep("lineArrow", integer(static_cast<std::int64_t>(s.arrow), DwgGroup::Kind::Handle));
    keep("lineOverrides", integer(s.overrides));
  }
}

template <class F>
void leaderLine(F& f, const LinePart* part, std::size_t nthLine, std::size_t& colors) {
  f.putText(304, std::u16string(kLineOpen));
  std::size_t lineEnd = part ? part->end : 0;
  if (part) window(f, part->begin, lineEnd);
  std::size_t points = countBL(f, f.countOf(10), 6);
  for (std::size_t i = 0; i < points; ++i) f.bd3(10);
  // Breaks: per broken segment its index (90) and start/end point pairs.
  std::vector<std::size_t> breakAt;
  if constexpr (F::kWriting) {
    for (std::size_t i = part->begin; i < lineEnd; ++i)
      if (f.record().fields[i].code == 90) breakAt.push_back(i);
  }
  std::size_t breaks = countBL(f, breakAt.size(), 3);
  for (std::size_t b = 0; b < breaks && f.ok(); ++b) {
    if constexpr (F::kWriting)
      window(f, breakAt[b], b + 1 < breakAt.size() ? breakAt[b + 1] : lineEnd);
    f.bl(90);
    std::size_t pairs = countBL(f, f.countOf(11), 12);
    for (std::size_t i = 0; i < pairs; ++i) {
      f.bd3(11);
      f.bd3(12);
    }
  }
  if (part) window(f, part->begin, lineEnd);
  f.bl(91);
  if (f.since(V::R2010)) lineStyle(f, nthLine, colors);
  f.putText(305, std::u16string(kClose));
}

template <class F>
void leaderRoot(F& f, const LeaderPart* part, std::size_t& lineCount, std::size_t& colors) {
  f.putText(302, std::u16string(kLeaderOpen));
  if (part) window(f, part->begin, part->headEnd());
  f.b(290);
  f.b(291);
  f.bd3(10);
  f.bd3(11);
  std::size_t breaks = countBL(f, f.countOf(12), 12);
  for (std::size_t i = 0; i < breaks; ++i) {
    f.bd3(12);
    f.bd3(13);
  }
  f.bl(90);
  f.bd(40);
  std::size_t lines = countBL(f, part ? part->lines.size() : 0, 6);
  for (std::size_t i = 0; i < lines && f.ok(); ++i)
    leaderLine(f, part ? &part->lines[i] : nullptr, lineCount++, colors);
  if (part) window(f, part->begin, part->end);
  if (f.since(V::R2010)) f.bs(271);
  f.putText(303, std::u16string(kClose));
}

// The content: text or block, and the plane it lies in.
template <class F>
void contextContent(F& f, std::size_t& colors) {
  f.putText(300, std::u16string(kContextOpen));
  f.bd(40);
  f.bd3(10);
  f.bd(41);
  f.bd(140);
  f.bd(145);
  f.bs(174);
  f.bs(175);
  f.bs(176);
  f.bs(177);
  bool hasText = f.b(290);
  if (hasText) {
    f.t(304);
    f.bd3(11);
    optionalHandle(f, 340, 5);
    f.bd3(12);
    f.bd3(13);
    f.bd(42);
    f.bd(43);
    f.bd(44);
    f.bd(45);
    f.bs(170);
    colorValue(f, 90, colors);
    f.bs(171);
    f.bs(172);
    colorValue(f, 91, colors);
    f.bd(141);
    f.bl(92);
    f.b(291);
    f.b(292);
    f.bs(173);
    f.b(293);
    f.bd(142);
    f.bd(143);
    f.b(294);
    std::size_t columns = countBL(f, f.countOf(144), 2);
    for (std::size_t i = 0; i < columns; ++i) f.bd(144);
    f.b(295);
  }
  // After a text this bit is one DXF gives as 296 too; only without a text
  // does it announce a block.
  bool hasBlock = f.b(296);
  if (hasBlock && !hasText) {
    optionalHandle(f, 341, 4);
    f.bd3(14);
    f.bd3(15);
    f.bd3(16);
    f.bd(46);
    colorValue(f, 93, colors);
    for (int i = 0; i < 16; ++i) f.bd(47);
  }
  f.bd3(110);
  f.bd3(111);
  f.bd3(112);
  f.b(297);
}

template <class F>
void multileader(F& f) {
  ContextParts parts;
  if constexpr (F::kWriting) {
    parts = contextPartsOf(f.record().fields);
    if (parts.open == kNone) {
      f.cannotWrite("MULTILEADER");  // without its context data
      return;
    }
    f.setWindow(0, parts.open);
  }
  f.putText(100, u"AcDbMLeader");
  if (f.since(V::R2010)) f.bs(270);

  std::size_t colors = 0, lineCount = 0;
  std::size_t leadersAt = 0;
  if constexpr (!F::kWriting) leadersAt = f.record().fields.size();
  std::size_t leaders = countBL(f, parts.leaders.size(), 8);
  for (std::size_t i = 0; i < leaders && f.ok(); ++i)
    leaderRoot(f, F::kWriting ? &parts.leaders[i] : nullptr, lineCount, colors);

  window(f, parts.open, parts.contentEnd());
  std::size_t contentAt = 0;
  if constexpr (!F::kWriting) contentAt = f.record().fields.size();
  contextContent(f, colors);
  if constexpr (!F::kWriting) {
    // DXF order: the content, then the leaders.
    auto& fields = f.record().fields;
    std::rotate(fields.begin() + static_cast<std::ptrdiff_t>(leadersAt),
                fields.begin() + static_cast<std::ptrdiff_t>(contentAt), fields.end());
  }

  window(f, parts.open, parts.close + 1);
  if (f.since(V::R2010)) {
    int top = static_cast<int>(f.takeInt(273)), bottom = static_cast<int>(f.takeInt(272));
    f.bs(&top);
    f.bs(&bottom);
    f.putInt(272, bottom);
    f.putInt(273, top);
  }
  f.putText(301, std::u16string(kClose));

  window(f, parts.close + 1, f.record().fields.size());
  optionalHandle(f, 340, 5);
  f.bl(90);
  f.bs(170);
  colorValue(f, 91, colors);
  optionalHandle(f, 341, 5);
  f.bl(171);
  f.b(290);
  f.b(291);
  f.bd(41);
  optionalHandle(f, 342, 5);
  f.bd(42);
  f.bs(172);
  optionalHandle(f, 343, 5);
  f.bs(173);
  f.bs(95);
  f.bs(174);
  f.bs(175);
  colorValue(f, 92, colors);
  f.b(292);
  optionalHandle(f, 344, 5);
  colorValue(f, 93, colors);
  f.bd3(10);
  f.bd(43);
  f.bs(176);
  f.b(293);
  if (f.before(V::R2010)) {
    std::size_t arrows = countBL(f, f.countOf(94), 1);
    for (std::size_t i = 0; i < arrows; ++i) {
      f.b(94);
      optionalHandle(f, 345, 5);
    }
  }
  // Block attribute labels; DXF orders each as handle, index, width, text.
  std::size_t labels = countBL(f, f.countOf(330), 4);
  for (std::size_t i = 0; i < labels && f.ok(); ++i) {
    auto attdef = static_cast<std::uint64_t>(f.takeInt(330));
    std::u16string text = f.takeText(302);
    int index = static_cast<int>(f.takeInt(177));
    double width = f.takeReal(44);
    f.h(&attdef, 4);
    f.t(&text);
    f.bs(&index);
    f.bd(&width);
    f.putHandle(330, attdef);
    f.putInt(177, index);
    f.putReal(44, width);
    f.putText(302, text);
  }
  f.b(294);
  f.bs(178);
  f.bs(179);
  f.bd(45);
  if (f.since(V::R2010)) {
    f.bs(271);
    f.bs(272);
    f.bs(273);
  }
  if (f.since(V::R2013)) f.b(295);
}

// ---- the style -------------------------------------------------------------

template <class F>
void mleaderStyle(F& f) {
  std::size_t colors = 0;
  f.putText(100, u"AcDbMLeaderStyle");
  if (f.since(V::R2010)) f.bs(179);
  f.bs(170);
  f.bs(171);
  f.bs(172);
  f.bl(90);
  f.bd(40);
  f.bd(41);
  f.bs(173);
  colorValue(f, 91, colors);
  optionalHandle(f, 340, 5);
  f.bl(92);
  f.b(290);
  f.bd(42);
  f.b(291);
  f.bd(43);
  f.t(3);
  optionalHandle(f, 341, 5);
  f.bd(44);
  f.t(300);
  optionalHandle(f, 342, 5);
  f.bs(174);
  f.bs(178);
  f.bs(175);
  f.bs(176);
  colorValue(f, 93, colors);
  f.bd(45);
  f.b(292);
  f.b(297);
  f.bd(46);
  optionalHandle(f, 343, 5);
  colorValue(f, 94, colors);
  DwgPoint3d scale{f.takeReal(47, 1.0), f.takeReal(49, 1.0), f.takeReal(140, 1.0)};
  f.bd3(&scale);
  f.putReal(47, scale.x);
  f.putReal(49, scale.y);
  f.putReal(140, scale.z);
  f.b(293);
  f.bd(141);
  f.b(294);
  f.bs(177);
  f.bd(142);
  // DXF gives these two bits the other way round.
  bool second = f.takeInt(295) != 0, first = f.takeInt(296) != 0;
  f.b(&first);
  f.b(&second);
  f.putInt(295, second ? 1 : 0);
  f.putInt(296, first ? 1 : 0);
  f.bd(143);
  if (f.since(V::R2010)) {
    int direction = static_cast<int>(f.takeInt(271));
    int bottom = static_cast<int>(f.takeInt(272)), top = static_cast<int>(f.takeInt(273));
    f.bs(&direction);
    f.bs(&top);
    f.bs(&bottom);
    f.putInt(271, direction);
    f.putInt(272, bottom);
    f.putInt(273, top);
  }
  if (f.since(V::R2013)) f.b(298);
}

constexpr DwgNamedRecipe kMLeaderRecipes[] = {
    DWG_TWO_WAY_RECIPE("MULTILEADER", multileader),
    DWG_TWO_WAY_RECIPE("MLEADERSTYLE", mleaderStyle),
};

}  // namespace

const DwgNamedRecipe* dwgMLeaderRecipeList(std::size_t& count) {
  count = std::size(kMLeaderRecipes);
  return kMLeaderRecipes;
}

}  // namespace dwg
