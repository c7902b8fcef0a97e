#pragma once
// A table's own fields, after the insert part that places its block.

namespace dwg {

class DwgFieldReader;
class DwgFieldWriter;

template <class F>
void dwgTableAfterInsert(F& f);
extern template void dwgTableAfterInsert(DwgFieldReader&);
extern template void dwgTableAfterInsert(DwgFieldWriter&);

}  // namespace dwg
