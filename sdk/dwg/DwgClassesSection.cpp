/*
 * Reads the class definitions of a drawing into file.classes. The section frame supplies a bit
 * reader for the records and, from 2007, a second stream from which readT takes the names. A
 * problem that report() lets pass keeps the classes read so far; otherwise the function returns
 * false.
 */
#include "sdk/dwg/DwgSectionFrame.h"
#include "sdk/dwg/DwgSections.h"

namespace dwg {

bool readDwgClassesSection(const std::uint8_t* bytes, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  DwgSectionFrame frame =
      readDwgSectionFrame(bytes, size, sentinel::kClassesBegin, sentinel::kClassesEnd, file);
  if (!frame.valid) {
    problems.report("classes", "section size does not fit");
    return false;
  }
  if (!frame.sentinelOk && !problems.report("classes", "begin sentinel missing", true))
    return false;
  if (!frame.crcOk && !problems.report("classes", "CRC mismatch", true)) return false;

  DwgBitReader& data = frame.data;
  if (file.version >= DwgVersion::R2007) data.setStringStream(&frame.strings);

  int maxClassNumber = -1;
  if (file.version >= DwgVersion::R2004) {
    maxClassNumber = data.readBS();
    data.readRC();
    data.readRC();
    data.readB();
  }
  file.classes.clear();
  // Each record needs at least a few dozen bits; this bounds the loop on garbage.
  while (data.ok() && data.remainingBits() >= 8) {
    // From 2004 the highest class number is stored up front and ends the list; before that
    // maxClassNumber stays -1 and only the remaining bits do.
    if (maxClassNumber >= 0 && !file.classes.empty() &&
        file.classes.back().number >= maxClassNumber)
      break;
    DwgClassDef c;
    c.number = static_cast<std::uint16_t>(data.readBS());
    c.proxyFlags = static_cast<std::uint16_t>(data.readBS());
    c.appName = data.readT();
    c.cppName = data.readT();
    c.dxfName = data.readT();
    c.wasProxy = data.readB();
    c.itemClassId = static_cast<std::uint16_t>(data.readBS());
    if (file.version >= DwgVersion::R2004) {
      c.instanceCount = data.readBL();
      c.dwgVersion = data.readBL();
      c.maintenanceVersion = data.readBL();
      data.readBL();
      data.readBL();
    }
    // A record cut short by the end of the data is dropped, not stored half filled.
    if (!data.ok()) break;
    file.classes.push_back(std::move(c));
  }
  // Numbers start at 500, so a maximum of 502 means three classes: 502 - 499.
  if (!data.ok() || (maxClassNumber >= 500 && int(file.classes.size()) != maxClassNumber - 499)) {
    if (!problems.report("classes", "class list ends early", true)) return false;
  }
  return true;
}

}  // namespace dwg
