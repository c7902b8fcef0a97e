// Arrow blocks named by text (files before 2000) and referred to by record.
#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/rx/OdError.h"

namespace {

// Turns the arrow block names that a dimension style carries as text into ids of block records.
// Readers store the names with setArrowBlockName(), and once the blocks are read
// oddbArrowBlocksFromNames() walks the styles, finds or makes each named block, sets the id and
// clears the text. The index runs over dimblk, dimblk1 and dimblk2, in that order.
OdDbObjectId arrowId(const OdDbDimStyleTableRecord& s, int which) {
  return which == 0 ? s.dimblk() : which == 1 ? s.dimblk1() : s.dimblk2();
}

void setArrowId(OdDbDimStyleTableRecord& s, int which, const OdDbObjectId& id) {
  if (which == 0)
    s.setDimblk(id);
  else if (which == 1)
    s.setDimblk1(id);
  else
    s.setDimblk2(id);
}

// Guards the three-element m_arrowNames: outside 0 to 2 the getter answers "" and the setter does
// nothing.
bool isArrow(int which) { return which >= 0 && which < 3; }

// The drawing's block of the name; one made empty when it has none.
OdDbObjectId blockNamed(OdDbSymbolTable& blocks, const OdString& name) {
  OdDbObjectId id = blocks.getAt(name);
  if (!id.isNull()) return id;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  try {
    // The name is set before this call because the table files the record under it.
    return blocks.add(block.get());
  } catch (const OdError&) {
    return OdDbObjectId();  // a name no block may have: the closed filled arrow
  }
}

}  // namespace

OdString OdDbDimStyleTableRecord::arrowBlockName(int which) const {
  if (!isArrow(which)) return OdString();
  // A pending text name wins over the record; after the conversion the text is empty and the name
  // comes from the block referred to.
  if (!m_arrowNames[which].isEmpty()) return m_arrowNames[which];
  OdDbSymbolTableRecordPtr block = OdDbSymbolTableRecord::cast(arrowId(*this, which).openObject().get());
  return block.isNull() ? OdString() : block->getName();
}

void OdDbDimStyleTableRecord::setArrowBlockName(int which, const OdString& name) {
  if (isArrow(which)) m_arrowNames[which] = name;
}

bool OdDbDimStyleTableRecord::hasArrowBlockNames() const {
  for (const OdString& n : m_arrowNames)
    if (!n.isEmpty()) return true;
  return false;
}

void oddbArrowBlocksFromNames(OdDbDatabase* db) {
  if (!db) return;
  OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject().get());
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject().get());
  if (styles.isNull() || blocks.isNull()) return;
  for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step()) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(it->getRecordId().openObject().get());
    // Styles without text names are passed over, so ids they already hold stay.
    if (style.isNull() || !style->hasArrowBlockNames()) continue;
    for (int which = 0; which < 3; ++which) {
      const OdString name = style->arrowBlockName(which);
      // The name is copied first, since clearing it would lose the text. An empty name leaves the
      // id alone: with "", "DOT", "" and no ids set, only dimblk1 changes.
      style->setArrowBlockName(which, OdString());
      if (!name.isEmpty()) setArrowId(*style, which, blockNamed(*blocks, name));
    }
  }
}
