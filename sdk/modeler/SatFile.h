// Modeler files as records of tokens: SAT text and SAB binary read into one
// form, written back as SAT text in their own version or in version 700.
//
// Reading checks every length and count against the input: a body from a
// drawing is hostile data. What cannot be read is an error, never a guess.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sat {

struct Token {
  enum class Kind : std::uint8_t { Integer, Real, Pointer, String, Word, Open, Close };
  Kind kind = Kind::Word;
  std::int64_t integer = 0;  // Integer and Pointer values
  double real = 0.0;
  std::string text;  // Word, String; the spelling of a number read from text

  static Token word(std::string w) { return {Kind::Word, 0, 0.0, std::move(w)}; }
  static Token pointer(std::int64_t p) { return {Kind::Pointer, p, 0.0, {}}; }
  static Token integerOf(std::int64_t v) { return {Kind::Integer, v, 0.0, {}}; }
  static Token realOf(double v) { return {Kind::Real, 0, v, {}}; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
  double number() const { return kind == Kind::Real ? real : static_cast<double>(integer); }
};

struct Record {
  std::string type;  // the class chain, most derived first: "plane-surface"
  std::vector<Token> tokens;
};

struct Header {
  int version = 700;
  int recordCount = 0;  // as the file says (0: not given)
  int topLevel = 1;
  int flags = 0;
  std::string product, modelerVersion, date;  // from version 200 on
  double mmPerUnit = 1.0, resabs = 1e-6, resnor = 1e-10;
};

struct File {
  Header header;
  std::vector<Record> records;  // pointer $n is records[n]
};

// SAT text of any version from 106 on, up to its end marker (or the end of
// the text: drawings often store it without one).
bool parseSatText(std::string_view text, File& out, std::string* error = nullptr);
// SAB (signature "ACIS BinaryFile" or "ASM BinaryFile4"); logicals and
// enumerations are named as SAT text names them.
bool parseSab(std::string_view bytes, File& out, std::string* error = nullptr);
bool isSab(std::string_view bytes);
// Either of the two, by its signature.
bool parseModelerData(std::string_view data, File& out, std::string* error = nullptr);

// SAT text of the file in its own version, with its end marker.
std::string writeSatText(const File& file);
// The file in the field layout of version 700 (records of 20800 and later
// lose their asmheader record and the integers added to vertex and coedge
// records). Files of version 700 and older are returned unchanged: readers
// of a later release take them as they are.
File toVersion700(const File& file);

// The records' class chains compared without regard to letter case, which
// writers do not keep stable.
bool typeIs(const Record& r, std::string_view type);

}  // namespace sat
