#include "import/host/GdtSymbols.h"

#include <cstring>

#include "import/host/DimCollectors.h"
#include "import/host/PrimitiveBuilders.h"

namespace {

// One piece of a symbol, in units of 0.4 h from the centre of the symbol's square
// (lines of the box symbol 'v' in units of h from its lower-left corner).
enum class Op { Line, Arc, Circle };
struct Stroke {
  Op op;
  double a[2];  // line start, arc or circle centre
  double b[2];  // line end; b[0] the radius of an arc or circle
};
struct Symbol {
  char letter;
  bool fromCorner;  // coordinates in units of h from pos
  const Stroke* strokes;
  int count;
};

constexpr double kHalfTurn = 3.1415926535897927;  // one unit in the last place below pi

constexpr Stroke kA[] = {{Op::Line, {-0.8, -0.8}, {0.8, -0.8}}, {Op::Line, {0.2, 0.8}, {-0.8, -0.8}}};
constexpr Stroke kB[] = {{Op::Line, {0, 0.8}, {0, -0.8}}, {Op::Line, {-0.8, -0.8}, {0.8, -0.8}}};
constexpr Stroke kC[] = {{Op::Line, {-0.8, 0.8}, {-1.2, -0.8}},
                         {Op::Line, {0.6, 0.8}, {0.2, -0.8}},
                         {Op::Line, {-0.8, 0.8}, {0.6, 0.8}},
                         {Op::Line, {-1.2, -0.8}, {0.2, -0.8}}};
constexpr Stroke kD[] = {{Op::Line, {-1.2, -0.8}, {0.8, -0.8}}, {Op::Arc, {-0.2, -0.8}, {1, 0}}};
constexpr Stroke kE[] = {{Op::Circle, {0, 0}, {0.8, 0}}};
constexpr Stroke kF[] = {{Op::Line, {0, 0.8}, {-0.3, -0.8}}, {Op::Line, {0, -0.8}, {0.3, 0.8}}};
constexpr Stroke kG[] = {{Op::Line, {0, 0.8}, {-0.65, -0.8}},
                         {Op::Line, {0, -0.8}, {0.65, 0.8}},
                         {Op::Circle, {0, 0}, {0.3, 0}}};
constexpr Stroke kH[] = {{Op::Line, {-0.7, -0.7}, {0.4, 0.4}},
                         {Op::Line, {0.2, 0.6}, {0.6, 0.2}},
                         {Op::Line, {0.2, 0.6}, {0.8, 0.8}},
                         {Op::Line, {0.6, 0.2}, {0.8, 0.8}}};
constexpr Stroke kI[] = {{Op::Line, {-1, 0}, {1, 0}},
                         {Op::Line, {-0.5, 0.5}, {0.5, 0.5}},
                         {Op::Line, {-0.5, -0.5}, {0.5, -0.5}}};
constexpr Stroke kJ[] = {{Op::Line, {0, -1}, {0, 1}}, {Op::Line, {-1, 0}, {1, 0}}, {Op::Circle, {0, 0}, {0.8, 0}}};
constexpr Stroke kK[] = {{Op::Arc, {-0.2, -0.8}, {1, 0}}};
constexpr Stroke kL[] = {{Op::Circle, {0, 0}, {0.9, 0}}};
constexpr Stroke kR[] = {{Op::Circle, {0, 0}, {0.6, 0}}, {Op::Circle, {0, 0}, {0.8, 0}}};
constexpr Stroke kT[] = {{Op::Line, {-0.9, -0.9}, {-0.2, -0.9}}, {Op::Line, {-0.9, -0.9}, {-0.3, 0.3}},
                         {Op::Line, {-0.5, 0.4}, {-0.1, 0.2}},   {Op::Line, {-0.1, 0.7}, {-0.1, 0.2}},
                         {Op::Line, {-0.1, 0.7}, {-0.5, 0.4}},   {Op::Line, {-0.2, -0.9}, {0.4, 0.3}},
                         {Op::Line, {0.2, 0.4}, {0.6, 0.2}},     {Op::Line, {0.6, 0.7}, {0.6, 0.2}},
                         {Op::Line, {0.6, 0.7}, {0.2, 0.4}}};
constexpr Stroke kU[] = {{Op::Line, {-0.8, 0}, {0.8, 0}}};
constexpr Stroke kV[] = {{Op::Line, {0, 0}, {1, 0}}, {Op::Line, {0, 0}, {0, 0.8}}, {Op::Line, {1, 0}, {1, 0.8}}};
constexpr Stroke kW[] = {{Op::Line, {-0.2, -0.9}, {-0.6, 0.4}}, {Op::Line, {-0.2, -0.9}, {0.6, 0.4}}};

template <int N>
constexpr Symbol sym(char letter, const Stroke (&s)[N], bool fromCorner = false) {
  return {letter, fromCorner, s, N};
}

// 'n' (the diameter goes into the text), 'o', 'p' and 'q' draw nothing.
constexpr Symbol kSymbols[] = {sym('a', kA), sym('b', kB), sym('c', kC), sym('d', kD),
                               sym('e', kE), sym('f', kF), sym('g', kG), sym('h', kH),
                               sym('i', kI), sym('j', kJ), sym('k', kK), sym('l', kL),
                               sym('m', kL), sym('r', kR), sym('s', kL), sym('t', kT),
                               sym('u', kU), sym('v', kV, true), sym('w', kW)};

bool consumesGroup(char letter) {
  return (letter >= 'a' && letter <= 'n') || (letter >= 'r' && letter <= 'w');
}

}  // namespace

void draw_gdt_symbol(const double pos[3], double height, char letter) {
  const Symbol* symbol = nullptr;
  for (const Symbol& s : kSymbols)
    if (s.letter == letter) symbol = &s;
  if (!symbol) return;
  // Symbols are host entities of their own even inside a dimension's block.
  const int savedMode = dimCollectMode;
  dimCollectMode = 0;
  const double unit = symbol->fromCorner ? height : 0.4 * height;
  const double ox = symbol->fromCorner ? pos[0] : pos[0] + height / 2;
  const double oy = symbol->fromCorner ? pos[1] : pos[1] + height / 2;
  const double z = pos[2];
  const double normal[3] = {0.0, 0.0, 1.0};
  for (int i = 0; i < symbol->count; ++i) {
    const Stroke& s = symbol->strokes[i];
    const double a[3] = {ox + s.a[0] * unit, oy + s.a[1] * unit, z};
    switch (s.op) {
      case Op::Line: {
        const double b[3] = {ox + s.b[0] * unit, oy + s.b[1] * unit, z};
        import_line(a, b, 0.0, 1);
        break;
      }
      case Op::Arc:
        import_arc(0, a, s.b[0] * unit, normal, 0.0, kHalfTurn, 0.0);
        break;
      case Op::Circle:
        import_circle(1, a, s.b[0] * unit, normal, 0.0);
        break;
    }
  }
  dimCollectMode = savedMode;
}

bool split_gdt_text(const char** cursor, double pos[3], double height, char* piece,
                    size_t pieceSize, char* endRow) {
  if (!piece || pieceSize < 4) return false;
  piece[0] = '\0';
  *endRow = 0;
  const char* c = *cursor;
  if (!c || !*c) return false;
  while (std::strncmp(c, "%%v", 3) == 0) c += 3;
  if (std::strncmp(c, "^J", 2) == 0) {
    *cursor = c + 2;
    *endRow = 1;
    return true;
  }
  if (*c == '\n') {
    *cursor = c;
    if (!c[1]) return false;
    *cursor = c + 1;
    *endRow = 1;
    return true;
  }
  size_t used = 0;
  if (std::strncmp(c, "{\\Fgdt;", 7) == 0) {
    c += 7;
    const char letter = *c;
    if (consumesGroup(letter)) {
      ++c;
      if (*c == '}') ++c;  // a group left open at the text's end has no brace to skip
    }
    if (letter == 'n') {
      piece[used++] = '\xED';
      piece[used++] = ' ';
    } else {
      draw_gdt_symbol(pos, height, letter);
      if (letter == 'l' || letter == 'm' || letter == 's') {
        piece[used++] = letter;
        piece[used++] = ' ';
      }
      piece[used] = '\0';
      *cursor = c;
      return true;
    }
  }
  // Plain text runs to the next cell separator: a '%' that opens none ("%%c" and the
  // like) is text for the note.
  while (*c && std::strncmp(c, "%%v", 3) != 0 && used + 1 < pieceSize) piece[used++] = *c++;
  piece[used] = '\0';
  *cursor = c;
  return used > 0;
}
