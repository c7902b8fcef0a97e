#include "sdk/db/OdDbGroupValue.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void OdDbGroupValue::appendBytes(std::vector<std::uint8_t>& out) const {
  if (rawBinary) {
    out.insert(out.end(), text.begin(), text.end());
    return;
  }
  // Hex text as an ASCII file writes it; blanks around it (and a CR) are not digits.
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
  for (std::size_t k = 0; k + 1 < t.size(); k += 2) {
    int hi = hexDigit(t[k]), lo = hexDigit(t[k + 1]);
    if (hi < 0 || lo < 0) break;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
}
