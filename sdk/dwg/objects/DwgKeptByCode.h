#pragma once
// Steps written for a record whose DXF form lists their values (filed under
// DXF codes) used where the DXF form does not: every value goes to the
// record's kept values instead, under a name made of its code ("kept90"), in
// the order read, and comes back from them when written. A table of 2010 on
// holds its content this way: DXF gives its cells in the older layout, and
// values filed under the content's codes would be taken for the table's own.
//
// `DwgKeptByCode<F>` offers the calls the table content and cell style steps
// make; plain kept names and data-stream calls pass through.

#include "sdk/dwg/objects/DwgCellStyleSteps.h"
#include "sdk/dwg/objects/DwgRecipes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dwg {

// The kept name standing for a DXF code (every code of a group, 0 to 1071).
const char* dwgKeptNameOfCode(int code);

template <class F>
class DwgKeptByCode {
public:
  static constexpr bool kWriting = F::kWriting;
  explicit DwgKeptByCode(F& f) : m_f(f) {}

  F& inner() { return m_f; }
  DwgVersion version() const { return m_f.version(); }
  bool since(DwgVersion v) const { return m_f.since(v); }
  bool before(DwgVersion v) const { return m_f.before(v); }
  auto& data() { return m_f.data(); }
  bool ok() const { return m_f.ok(); }
  std::size_t count(std::int64_t n, unsigned minBitsEach) { return m_f.count(n, minBitsEach); }
  void cannotRead() { m_f.cannotRead(); }
  void cannotWrite(const char* what) { m_f.cannotWrite(what); }

  bool b(int code) { return m_f.b(name(code)); }
  int bs(int code) { return m_f.bs(name(code)); }
  int bs(int* v) { return m_f.bs(v); }
  int bs(const char* n) { return m_f.bs(n); }
  std::int32_t bl(int code) { return m_f.bl(name(code)); }
  std::int32_t bl(std::int32_t* v) { return m_f.bl(v); }
  std::int32_t bl(const char* n) { return m_f.bl(n); }
  double bd(int code) { return m_f.bd(name(code)); }
  double bd(double* v) { return m_f.bd(v); }
  double bd(const char* n, double def = 0.0) { return m_f.bd(n, def); }
  DwgPoint3d bd3(const char* n, const DwgPoint3d& def = {}) { return m_f.bd3(n, def); }
  std::u16string t(int code) { return m_f.t(name(code)); }
  std::u16string t(std::u16string* v) { return m_f.t(v); }
  std::u16string t(const char* n) { return m_f.t(n); }
  std::uint64_t h(int code, std::uint8_t defaultCode) { return m_f.h(name(code), defaultCode); }
  std::uint64_t h(const char* n, std::uint8_t defaultCode = 5) { return m_f.h(n, defaultCode); }
  DwgColor cmc(int code) { return m_f.cmc(name(code)); }
  std::vector<std::uint8_t> bytes(std::size_t n) { return m_f.bytes(n); }

  // Values the steps file themselves, and take back before writing.
  void putInt(int code, std::int64_t v) { m_f.keepInt(name(code), v); }
  void putText(int code, std::u16string s) { m_f.keepText(name(code), std::move(s)); }
  std::int64_t takeInt(int code) {
    if constexpr (kWriting)
      return m_f.takeKeptInt(name(code));
    else
      return 0;
  }
  std::u16string takeText(int code) {
    if constexpr (kWriting)
      return m_f.takeKeptText(name(code));
    else
      return {};
  }
  // Writing, bounds on counts: every kept value of the code, used or not.
  bool has(int code) const { return countOf(code) > 0; }
  std::size_t countOf(int code) const {
    if constexpr (kWriting)
      return m_f.keptCount(name(code));
    else
      return 0;
  }

private:
  static const char* name(int code) { return dwgKeptNameOfCode(code); }
  F& m_f;
};

// The cell style steps of a table content, kept by code.
template <class F>
void dwgCellStyleFormat(DwgKeptByCode<F>& f) {
  DwgCellStyleValues v;
  dwgCellStyleFields<DwgCellStyleFiled>(f, v);
}
template <class F>
void dwgContentFormat(DwgKeptByCode<F>& f) {
  DwgCellStyleValues v;
  dwgContentFormatFields<DwgCellStyleFiled>(f, v);
}

} // namespace dwg
