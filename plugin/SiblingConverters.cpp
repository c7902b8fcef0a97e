#include <cstring>

#include "host/HostApi.h"
#include "host/Plugins.h"
#include "plugin/ErrorTrace.h"
#include "plugin/ImportFront.h"
#include "win/CString.h"
#include "win/Module.h"

namespace {

using InventorToDwf = void (*)(const char* src, char* dst, int* foundInventor, int* success);
using SolidWorksToDwg = void (*)(HINSTANCE* hLib, const char* src, char* dst, int* foundSW,
                                 int* success);

constexpr size_t kPathBuffer = 256;

// The temporary file of a conversion in the host's temporary folder; false when the
// folder's name is too long for the path to fit the 256-byte buffers of the import.
bool makeTempPath(char* dst, const char* fileName) {
  const char* dir = GetTempDirectory();
  if (!dir) dir = "";
  const size_t dirLength = std::strlen(dir);
  const size_t nameLength = std::strlen(fileName);
  if (dirLength + nameLength >= kPathBuffer) {
    dst[0] = '\0';
    TraceLine("temporary folder name too long for a converted drawing");
    return false;
  }
  std::memcpy(dst, dir, dirLength);
  std::memcpy(dst + dirLength, fileName, nameLength + 1);
  return true;
}

void showMessage(int textId) {
  CString text;
  text.LoadString(textId);
  AfxUtils::AfxMessageBox(text, 0, nullptr, 0, nullptr, 0);
}

}  // namespace

char ConvertInventorFile(const char* src, char* dst) {
  int success = 0;
  int foundInventor = 0;
  if (!makeTempPath(dst, "TEMP.DWF")) return 0;
  HINSTANCE module = loadQVImportExport("QVINVENTOR.DLL");
  if (module) {
    char funcname[40];
    std::strcpy(funcname, "ConvertInventorFiletoDWF");
    auto convert = reinterpret_cast<InventorToDwf>(GetProcAddress(module, funcname));
    if (convert) convert(src, dst, &foundInventor, &success);
    dst[kPathBuffer - 1] = '\0';
    AfxFreeLibrary(module);
  }
  if (success == 0 && foundInventor == 0) showMessage(7);
  return static_cast<char>(success & 0xFF);
}

char ConvertSolidWorksDrawing(const char* src, char* dst) {
  int success = 0;
  int foundSW = 0;
  if (!makeTempPath(dst, "TEMP.DWG")) return 0;
  HINSTANCE hLib = loadQVImportExport("QVSOLIDWORKS.DLL");
  if (hLib) {
    auto convert = reinterpret_cast<SolidWorksToDwg>(
        GetProcAddress(hLib, "ConvertSolidWorksDrawingToAutoCAD"));
    // The sibling may replace the handle; the one it leaves is the one released.
    if (convert) convert(&hLib, src, dst, &foundSW, &success);
    dst[kPathBuffer - 1] = '\0';
    if (hLib) AfxFreeLibrary(hLib);
  }
  if (success == 0) showMessage(foundSW != 0 ? 13 : 12);
  return static_cast<char>(success & 0xFF);
}
