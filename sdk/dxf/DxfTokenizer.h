// Splits a DXF file, ASCII or binary, into group-code/value pairs.
//
// The tokenizer works on a caller-owned byte buffer and never reads outside it: every length
// and terminator is checked against the end. Text values point into the buffer, so the buffer
// must outlive the groups that are handed out. Positions are line numbers (ASCII, counting from
// 1) or byte offsets (binary) so that errors can say where the file went wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/dxf/DxfGroupCode.h"

namespace dxf {

// One group as the tokenizer splits it (see sdk/db/OdDbGroupValue.h).
using Group = OdDbGroupValue;

// Thrown for input that cannot be split into groups. `where` and `binary` tell what position the
// message means; the message already names it.
class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(const std::string& what, std::size_t where, bool binary)
      : std::runtime_error(what), where_(where), binary_(binary) {}
  std::size_t where() const { return where_; }
  bool binary() const { return binary_; }

 private:
  std::size_t where_;
  bool binary_;
};

// "AutoCAD Binary DXF" followed by CR LF SUB NUL.
constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class Tokenizer {
 public:
  Tokenizer(const char* data, std::size_t size);

  bool isBinary() const { return binary_; }

  // Values that are not numbers where a number belongs are an error unless lenient; a lenient
  // tokenizer gives 0 for them and counts them in badValues().
  void setLenient(bool lenient) { lenient_ = lenient; }
  // Told of each value a lenient tokenizer replaced, with the message a strict one would throw.
  void setBadValueHandler(std::function<void(const std::string&)> handler) {
    onBadValue_ = std::move(handler);
  }
  std::size_t badValues() const { return badValues_; }

  // Reads the next group; false at the end of the buffer. Throws SyntaxError on malformed input.
  bool next(Group& g);

  // Puts the group just read back so that the next call returns it again.
  void pushBack(const Group& g) {
    pushed_ = g;
    hasPushed_ = true;
  }

  // After a SyntaxError the line (ASCII) that failed is behind; calling next() again goes on
  // from the following line, which is how a recovering reader gets back in step.

  // Position for messages: "line N" or "offset N".
  std::string describePosition(std::size_t where) const;
  std::string describeCurrent() const;
  std::size_t currentWhere() const { return binary_ ? pos_ : line_ + 1; }

  std::size_t bytesConsumed() const { return pos_; }
  std::size_t size() const { return size_; }

 private:
  bool nextAscii(Group& g);
  bool nextBinary(Group& g);
  std::string_view readLine();
  [[noreturn]] void fail(const std::string& what, std::size_t where) const;
  void badNumber(const Group& g, std::string_view text);

  const char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;  // lines consumed so far
  bool binary_ = false;
  bool shortCodes_ = false;  // old binary files store most group codes in one byte
  bool lenient_ = false;
  std::size_t badValues_ = 0;
  std::function<void(const std::string&)> onBadValue_;
  bool hasPushed_ = false;
  Group pushed_;
};

}  // namespace dxf
