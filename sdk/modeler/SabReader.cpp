// SAB: the binary form of modeler files. Values are tagged; logicals and
// enumerations carry no names, so they are named here by the field they sit
// in, as the text form of the same version names them.
#include <cstring>
#include <type_traits>

#include "sdk/modeler/SatFile.h"

namespace sat {

namespace {

// One byte stands in front of each value and fixes how the bytes after it are read. The logical,
// open, close and end tags carry nothing after them.
enum Tag : std::uint8_t {
  kChar = 0x02,
  kShort = 0x03,
  kLong = 0x04,
  kFloat = 0x05,
  kDouble = 0x06,
  kString1 = 0x07,
  kString2 = 0x08,
  kString4 = 0x09,
  kTrue = 0x0A,
  kFalse = 0x0B,
  kPointer = 0x0C,
  kNameLast = 0x0D,
  kNamePiece = 0x0E,
  kOpen = 0x0F,
  kClose = 0x10,
  kEnd = 0x11,
  kLiteral = 0x12,
  kPosition = 0x13,
  kVector = 0x14,
  kEnum = 0x15,
  kInt64 = 0x17,
};

// A logical or an enumeration read from SAB, still without its name.
struct Raw {
  enum class Kind { Value, Logical, Enumeration } kind = Kind::Value;
  Token token;
  bool logical = false;
  std::int64_t enumeration = 0;
};

class Bytes {
 public:
  explicit Bytes(std::string_view b) : b_(b) {}
  // Compares against what is left instead of adding n to at_, which could wrap for a huge n. This
  // relies on at_ never passing the size, which read and chars keep by testing before they
  // advance.
  bool has(std::size_t n) const { return n <= b_.size() - at_; }
  bool done() const { return at_ >= b_.size(); }
  template <class T>
  bool read(T& v) {
    // A failed read moves nothing and leaves v as it was.
    if (!has(sizeof(T))) return false;
    std::memcpy(&v, b_.data() + at_, sizeof(T));  // little-endian hosts only, as the readers
    at_ += sizeof(T);
    return true;
  }
  bool chars(std::size_t n, std::string& out) {
    if (!has(n)) return false;
    out.assign(b_.substr(at_, n));
    at_ += n;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view b_;
  std::size_t at_ = 0;
};

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

struct WordPair {
  const char* no;
  const char* yes;
};
constexpr WordPair kSense{"forward", "reversed"};
constexpr WordPair kSides{"single", "double"};
constexpr WordPair kContainment{"out", "in"};
constexpr WordPair kSenseV{"forward_v", "reversed_v"};
constexpr WordPair kBound{"I", "F"};  // an infinite bound, or F and the finite value
constexpr WordPair kRotate{"no_rotate", "rotate"};
constexpr WordPair kReflect{"no_reflect", "reflect"};
constexpr WordPair kShear{"no_shear", "shear"};

// The slots must follow the order in which the logicals stand in the record, because nameRecord
// uses them up by position and not by content.
struct RecordLogicals {
  const char* type;
  std::vector<WordPair> slots;  // the record's own logicals, in order
};

const std::vector<RecordLogicals>& recordLogicals() {
  static const std::vector<RecordLogicals> table = {
      {"face", {kSense, kSides, kContainment}},
      {"coedge", {kSense}},
      {"edge", {kSense}},
      {"straight-curve", {kBound, kBound}},
      {"ellipse-curve", {kBound, kBound}},
      {"intcurve-curve", {kSense, kBound, kBound}},
      {"plane-surface", {kSenseV, kBound, kBound, kBound, kBound}},
      {"cone-surface", {kBound, kBound, kSense, kBound, kBound, kBound, kBound}},
      {"sphere-surface", {kSenseV, kBound, kBound, kBound, kBound}},
      {"torus-surface", {kSenseV, kBound, kBound, kBound, kBound}},
      {"spline-surface", {kSense, kBound, kBound, kBound, kBound}},
      {"pcurve", {kSense}},
      {"transform", {kRotate, kReflect, kShear}},
  };
  return table;
}

// Names that the text form gives enumeration values (values not listed are
// written as numbers).
struct EnumName {
  int value;
  const char* name;
};
const EnumName kSplitAction[] = {{2, "copy"}};
const EnumName kMergeAction[] = {{4, "keep_all"}};
const EnumName kTransAction[] = {{1, "ignore"}};
const EnumName kCopyAction[] = {{2, "copy"}};
const EnumName kApproximation[] = {{0, "full"}};
const EnumName kClosure[] = {{0, "open"}, {1, "closed"}, {2, "periodic"}};
const EnumName kSingularity[] = {{0, "none"}};

// A value without a name in the table stays an integer token, so it is kept and not lost.
template <std::size_t N>
Token enumToken(const EnumName (&names)[N], std::int64_t v) {
  for (const EnumName& n : names)
    if (n.value == v) return Token::word(n.name);
  return Token::integerOf(v);
}

Token logicalToken(const WordPair& pair, bool v) { return Token::word(v ? pair.yes : pair.no); }

bool isSplineKind(const Token& t) {
  return t.kind == Token::Kind::Word &&
         (t.text == "nubs" || t.text == "nurbs" || t.text == "nullbs");
}

// Names the logicals and enumerations of one record.
void nameRecord(const std::string& type, std::vector<Raw>& raw, Record& out) {
  const RecordLogicals* known = nullptr;
  // There is no break, so the last fitting entry wins. With no entry, known stays null and the
  // record's logicals are named from what follows them.
  for (const RecordLogicals& r : recordLogicals())
    if (typeIs(Record{type, {}}, r.type)) known = &r;
  bool genAttrib = type.size() >= 10 && type.compare(type.size() - 10, 10, "gen-attrib") == 0;
  // slot and recordEnums count the logicals and enumerations already named outside subtypes;
  // inside a subtype neither moves.
  std::size_t slot = 0, recordEnums = 0;
  int depth = 0;
  // Inside a subtype: where the spline part stands.
  bool afterSpline = false;
  int splineInts = 0, splineEnums = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    Raw& r = raw[i];
    // Logicals without a slot are told apart by the value after them, which is why the whole
    // record is collected before it is named.
    const Raw* next = i + 1 < raw.size() ? &raw[i + 1] : nullptr;
    bool nextIsOpen =
        next && next->kind == Raw::Kind::Value && next->token.kind == Token::Kind::Open;
    bool nextIsReal =
        next && next->kind == Raw::Kind::Value && next->token.kind == Token::Kind::Real;
    if (r.kind == Raw::Kind::Value) {
      const Token& t = r.token;
      if (t.kind == Token::Kind::Open) {
        // Each opening, nested ones included, restarts the spline state, so enumerations before
        // the next spline word count as approximation kinds.
        ++depth;
        afterSpline = false;
        splineInts = splineEnums = 0;
      } else if (t.kind == Token::Kind::Close) {
        --depth;
      } else if (depth > 0 && isSplineKind(t)) {
        afterSpline = true;
        splineInts = splineEnums = 0;
      } else if (depth > 0 && afterSpline && splineEnums == 0 && t.kind == Token::Kind::Integer) {
        // Integers count only up to the first enumeration, so these are the degrees; the knot
        // counts and multiplicities that come later must not be taken for them.
        ++splineInts;
      }
      out.tokens.push_back(t);
      continue;
    }
    if (r.kind == Raw::Kind::Logical) {
      // Example: a face with true, false, false takes its three slots in turn and becomes
      // reversed, single, out. A further logical has no slot and falls to the tests below.
      if (depth == 0 && known && slot < known->slots.size()) {
        out.tokens.push_back(logicalToken(known->slots[slot++], r.logical));
      } else if (nextIsOpen) {
        out.tokens.push_back(logicalToken(kSense, r.logical));
      } else if (r.logical && nextIsReal) {
        out.tokens.push_back(Token::word("F"));
      } else if (!r.logical) {
        out.tokens.push_back(Token::word("I"));
      } else {
        out.tokens.push_back(logicalToken(kSense, r.logical));
      }
      continue;
    }
    // An enumeration.
    if (depth == 0 && genAttrib) {
      std::size_t k = recordEnums++;
      if (k == 0)
        out.tokens.push_back(enumToken(kSplitAction, r.enumeration));
      else if (k == 1)
        out.tokens.push_back(enumToken(kMergeAction, r.enumeration));
      else if (k == 2)
        out.tokens.push_back(enumToken(kTransAction, r.enumeration));
      else if (k == 3)
        out.tokens.push_back(enumToken(kCopyAction, r.enumeration));
      else
        out.tokens.push_back(Token::integerOf(r.enumeration));
    } else if (depth > 0 && !afterSpline) {
      out.tokens.push_back(enumToken(kApproximation, r.enumeration));
    } else if (depth > 0) {
      // A surface has two degrees, then closure and singularity per direction;
      // a curve one degree and its closure.
      int directions = splineInts >= 2 ? 2 : 1;
      // Example: two degrees give two directions, so the values 0, 2, 0, 0 become open, periodic,
      // none, none. With one degree, the first value is the closure and the second a singularity.
      // Later ones stay numbers.
      int k = splineEnums++;
      if (k < directions)
        out.tokens.push_back(enumToken(kClosure, r.enumeration));
      else if (k < 2 * directions)
        out.tokens.push_back(enumToken(kSingularity, r.enumeration));
      else
        out.tokens.push_back(Token::integerOf(r.enumeration));
    } else {
      out.tokens.push_back(Token::integerOf(r.enumeration));
    }
  }
}

// One tagged number; integers keep their value, reals theirs.
template <class T>
bool readNumber(Bytes& b, Token& out) {
  T v{};
  if (!b.read(v)) return false;
  if constexpr (std::is_floating_point_v<T>)
    out = Token::realOf(static_cast<double>(v));
  else
    out = Token::integerOf(static_cast<std::int64_t>(v));
  return true;
}

// The tag selects the width of the length: one byte, two bytes, or four for the remaining tags.
// The four-byte length is signed, and a negative one is refused because as a size it would be
// enormous.
bool readString(Bytes& b, std::uint8_t tag, std::string& out) {
  std::size_t n = 0;
  if (tag == kString1) {
    std::uint8_t v = 0;
    if (!b.read(v)) return false;
    n = v;
  } else if (tag == kString2) {
    std::uint16_t v = 0;
    if (!b.read(v)) return false;
    n = v;
  } else {
    std::int32_t v = 0;
    if (!b.read(v) || v < 0) return false;
    n = static_cast<std::size_t>(v);
  }
  return b.chars(n, out);
}

}  // namespace

bool isSab(std::string_view bytes) {
  // A search that starts at 0 and runs backwards can match at the very start only, so callers with
  // a signature further in must cut the bytes first, as odGetSatFromProxy does.
  return bytes.rfind("ACIS BinaryFile", 0) == 0 || bytes.rfind("ASM BinaryFile", 0) == 0;
}

// The output is cleared first and filled as bytes are read, so a false answer can leave it with a
// header and some records. Callers must go by the result and not by the contents.
bool parseSab(std::string_view bytes, File& out, std::string* error) {
  out = File{};
  // The size test also covers the shorter signature, which is 14 characters: without it, taking
  // the bytes from 15 could throw.
  if (!isSab(bytes) || bytes.size() < 15) return fail(error, "SAB: no signature");
  // Fifteen bytes are passed over for both signatures. The ACIS one fills them; the ASM one is a
  // character shorter, so the byte after it is skipped unread.
  Bytes b(bytes.substr(15));
  std::int32_t head[4] = {};
  for (std::int32_t& v : head)
    if (!b.read(v)) return fail(error, "SAB: header cut short");
  if (head[0] < 1 || head[0] > 1'000'000) return fail(error, "SAB: version out of range");
  out.header.version = head[0];
  // Negative counts become 0. The loop below does not depend on the count; it runs to an end
  // marker or the end of the bytes.
  out.header.recordCount = head[1] < 0 ? 0 : head[1];
  out.header.topLevel = head[2] < 0 ? 0 : head[2];
  // Clears the sign bit, so the flags are non-negative.
  out.header.flags = head[3] & 0x7FFFFFFF;
  for (std::string* s : {&out.header.product, &out.header.modelerVersion, &out.header.date}) {
    std::uint8_t tag = 0;
    if (!b.read(tag) || (tag != kString1 && tag != kString2 && tag != kString4) ||
        !readString(b, tag, *s))
      return fail(error, "SAB: header strings damaged");
  }
  for (double* d : {&out.header.mmPerUnit, &out.header.resabs, &out.header.resnor}) {
    std::uint8_t tag = 0;
    if (!b.read(tag) || tag != kDouble || !b.read(*d))
      return fail(error, "SAB: header units damaged");
  }
  std::string type, pieces;
  std::vector<Raw> raw;
  bool haveType = false;
  // Positions count from the end of the signature, so 15 is added to report an offset into the
  // caller's bytes.
  auto where = [&] { return " at byte " + std::to_string(15 + b.at()); };
  while (!b.done()) {
    std::uint8_t tag = 0;
    // Cannot fail, because done() has just answered false.
    b.read(tag);
    Raw r;
    bool ok = true;
    switch (tag) {
      case kChar:
        ok = readNumber<std::int8_t>(b, r.token);
        break;
      case kShort:
        ok = readNumber<std::int16_t>(b, r.token);
        break;
      case kLong:
        ok = readNumber<std::int32_t>(b, r.token);
        break;
      case kInt64:
        ok = readNumber<std::int64_t>(b, r.token);
        break;
      case kFloat:
        ok = readNumber<float>(b, r.token);
        break;
      case kDouble:
        ok = readNumber<double>(b, r.token);
        break;
      case kPosition:
      case kVector: {
        double v[3];
        for (double& d : v)
          if (!b.read(d)) return fail(error, "SAB: cut short" + where());
        // A position or vector becomes three separate reals, as in the text form. Two are pushed
        // here and the third goes through the shared checks and push after the switch.
        for (int k = 0; k < 2; ++k)
          raw.push_back(Raw{Raw::Kind::Value, Token::realOf(v[k]), false, 0});
        r.token = Token::realOf(v[2]);
        break;
      }
      case kString1:
      case kString2:
      case kString4:
      case kLiteral:
        r.token.kind = Token::Kind::String;
        // A literal has a four-byte length, so it is read under the tag that selects that width.
        if (!readString(b, tag == kLiteral ? std::uint8_t{kString4} : tag, r.token.text))
          return fail(error, "SAB: string runs past the end" + where());
        break;
      case kTrue:
      case kFalse:
        r.kind = Raw::Kind::Logical;
        r.logical = tag == kTrue;
        break;
      case kPointer:
        ok = readNumber<std::int32_t>(b, r.token);
        // readNumber makes an integer token; changing the kind keeps the number and marks it as a
        // record index.
        r.token.kind = Token::Kind::Pointer;
        break;
      case kEnum:
        ok = readNumber<std::int32_t>(b, r.token);
        r.kind = Raw::Kind::Enumeration;
        // The number moves out of the token, because nameRecord builds a new token for this kind
        // and does not look at the old one.
        r.enumeration = r.token.integer;
        break;
      case kOpen:
        r.token.kind = Token::Kind::Open;
        break;
      case kClose:
        r.token.kind = Token::Kind::Close;
        break;
      case kNamePiece:
      case kNameLast: {
        std::uint8_t n = 0;
        std::string piece;
        if (!b.read(n) || !b.chars(n, piece))
          return fail(error, "SAB: name runs past the end" + where());
        // Pieces collect until the last one arrives: plane followed by a closing surface gives
        // plane-surface. A piece that is not the last adds no value to the record.
        pieces += pieces.empty() ? piece : "-" + piece;
        if (tag == kNamePiece) continue;
        std::string name = std::move(pieces);
        pieces.clear();
        // The first full name after an end tag is the record's type; later names in the same
        // record are plain words. The end markers count in the first place only, and reading stops
        // there with success, leaving the rest of the bytes unread.
        if (!haveType) {
          if (name == "End-of-ACIS-data" || name == "End-of-ASM-data" ||
              name.rfind("Begin-of-", 0) == 0)
            return true;
          type = std::move(name);
          haveType = true;
          continue;
        }
        r.token = Token::word(std::move(name));
        break;
      }
      case kEnd: {
        if (!haveType) return fail(error, "SAB: record without a type" + where());
        if (out.records.size() >= 10'000'000) return fail(error, "SAB: too many records");
        Record rec{type, {}};
        // Naming waits for the end tag, since it needs the type and a look at the next value.
        nameRecord(type, raw, rec);
        out.records.push_back(std::move(rec));
        raw.clear();
        haveType = false;
        continue;
      }
      default:
        return fail(error, "SAB: unknown tag " + std::to_string(tag) + where());
    }
    // The number cases share this check: ok turns false when the bytes end inside a value.
    if (!ok) return fail(error, "SAB: cut short" + where());
    if (!haveType) return fail(error, "SAB: value before the record type" + where());
    if (raw.size() >= 1'000'000) return fail(error, "SAB: record too long");
    raw.push_back(std::move(r));
  }
  // Drawings may keep SAB without its end marker: the records read are the body.
  if (haveType) return fail(error, "SAB: the last record has no end");
  return true;
}

}  // namespace sat
