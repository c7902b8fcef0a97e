#include "sdk/dwf/W2dDictionary.h"

#include <string>

#include "sdk/dwf/W2dPalette.h"

namespace dwf {
namespace {

void append(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// The digits of the lexicographically smallest de Bruijn sequence of order 4 over the ten
// digits (built from Lyndon words), then its first three digits again, so that every
// four-digit number occurs in it.
void appendDigitSequence(std::vector<std::uint8_t>& out) {
  constexpr std::size_t kAlphabet = 10;
  constexpr std::size_t kOrder = 4;
  std::string seq;
  // Duval's generation of the Lyndon words in lexicographic order; those whose length
  // divides the order, concatenated, give the sequence.
  std::vector<int> word{-1};
  while (!word.empty()) {
    ++word.back();
    const std::size_t m = word.size();
    if (kOrder % m == 0)
      for (int digit : word) seq.push_back(static_cast<char>('0' + digit));
    while (word.size() < kOrder) word.push_back(word[word.size() - m]);
    while (!word.empty() && word.back() == static_cast<int>(kAlphabet) - 1) word.pop_back();
  }
  seq += seq.substr(0, kOrder - 1);
  append(out, seq);
}

std::vector<std::uint8_t> build() {
  // The head of an extended binary colour-map opcode for 256 colours.
  static const std::uint8_t kColorMapHead[8] = {0x7B, 0x04, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00};
  // An 11-byte tag that the writers put into the dictionary's Embed opcode.
  static const std::uint8_t kEmbedTag[11] = {0x41, 0x75, 0x74, 0x6F, 0x43, 0x41, 0x44, 0x2D, 0x72, 0x31, 0x33};
  std::vector<std::uint8_t> d;
  d.reserve(11476);
  append(d, "(DashPattern (LineStyle (Copyright (Keywords (Viewport (CodePage ");
  d.insert(d.end(), kColorMapHead, kColorMapHead + 8);
  for (std::uint32_t c : defaultW2dPalette()) {
    d.push_back(static_cast<std::uint8_t>(c));
    d.push_back(static_cast<std::uint8_t>(c >> 8));
    d.push_back(static_cast<std::uint8_t>(c >> 16));
    d.push_back(0xFF);
  }
  append(d,
         "(NamedView (Author (Background (Bezier (Bounds (Clip (Color (ColorMap (Comment (Created (Creator "
         "(Description (DrawingInfo )(Embed 'image/vnd.dwg;' '");
  d.insert(d.end(), kEmbedTag, kEmbedTag + 11);
  append(d,
         "' 'unknown.dwg' '')(View (Gouraud (Image (Layer (LineCap (LineJoin (LinePattern (LineWeight (Modified "
         "(Projection (Scale (SourceCreated (SourceFilename (SourceModified (Text (URL 'http://www.com')'ftp://ftp.");
  appendDigitSequence(d);
  d.insert(d.end(), kColorMapHead, kColorMapHead + 8);
  d.push_back(0xFF);
  return d;
}

}  // namespace

const std::vector<std::uint8_t>& w2dZlibDictionary() {
  static const std::vector<std::uint8_t> dictionary = build();
  return dictionary;
}

}  // namespace dwf
