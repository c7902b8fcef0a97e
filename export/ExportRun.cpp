/*
 * Creates an empty drawing in the SDK, prepares its header, linetypes and text styles, lets the
 * entity loop fill it, and writes it through a temporary file. DoExport wraps this with the status
 * text and cursor, while ExportSession starts the SDK and shuts it down. The parts share the
 * globals of ExportState, so the database has to be stored there before the tables are filled.
 * Errors are logged here and not passed on; a failed entity loop still leads to a file.
 */
#include "export/ExportRun.h"

#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export/EntityLoop.h"
#include "export/ExportRelease.h"
#include "export/ExportState.h"
#include "export/ExportTables.h"
#include "host/HostApi.h"
#include "import/UnitScale.h"
#include "import/host/HostFonts.h"
#include "plugin/CallFrame.h"
#include "plugin/CryptService.h"
#include "plugin/DrawingType.h"
#include "plugin/ErrorTrace.h"
#include "plugin/Exports.h"
#include "plugin/ImportState.h"
#include "plugin/LocaleScope.h"
#include "plugin/StringConversion.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxDynamicLinker.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"
#include "win/Registry.h"

namespace {

// A registry string value, checked to be text and cut at its end whatever the data holds.
bool readRegistryText(HKEY root, const std::string& key, const char* value, std::string& out) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  char buffer[1024] = {0};
  // One byte is held back for the terminator, because registry text may be stored without one. A
  // value that does not fit makes the query fail, and out stays as it was.
  DWORD size = sizeof buffer - 1;
  DWORD type = REG_NONE;
  LONG rc =
      RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(opened);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  buffer[size < sizeof buffer ? size : sizeof buffer - 1] = '\0';
  out = buffer;
  return true;
}

void setAcadVariable(const std::string& value) { setenv("ACAD", value.c_str(), 1); }

// The SDK's start-up steps of one run, undone in reverse order on every way out.
class ExportSession {
 public:
  explicit ExportSession(OdRxSystemServices* services) : services_(services) {}
  ExportSession(const ExportSession&) = delete;
  ExportSession& operator=(const ExportSession&) = delete;
  ~ExportSession() {
    // The shared database goes first, while the SDK is still running, and the SDK last. Each SDK
    // step has its own RunLogged, so one that fails does not keep the later ones from running.
    RunLogged([] { exportDatabase = OdDbDatabasePtr(); });
    exportLinetypeNames.clear();
    ClearTextStyleLists();
    if (crypt_) RunLogged([] { UnregisterCryptService(); });
    if (sdk_) RunLogged([] { odUninitialize(); });
  }
  // Each flag is set only after its step succeeds: if loading a module throws, the destructor
  // uninitialises the SDK but does not unregister the crypt service.
  void start() {
    odInitialize(services_);
    sdk_ = true;
    for (const char* module : {"RecomputeDimBlock", "ExFieldEvaluator"}) {
      OdRxModulePtr loaded = odrxDynamicLinker()->loadModule(OdString(module), true);
      (void)loaded;  // the module stays loaded in the SDK
    }
    RegisterCryptService();
    crypt_ = true;
  }

 private:
  OdRxSystemServices* services_;
  bool sdk_ = false;
  bool crypt_ = false;
};

}  // namespace

// Follows CurVer twice, first to the release key and then to the product key below it, and reads
// ACAD from the profile there. On success it also sets the environment variable; on failure path
// is untouched.
bool GetAcadProfilePath(OdString& path) {
  const std::string base = "Software\\Autodesk\\AutoCAD";
  std::string release, product, acad;
  if (!readRegistryText(HKEY_CURRENT_USER, base, "CurVer", release)) return false;
  if (!readRegistryText(HKEY_CURRENT_USER, base + "\\" + release, "CurVer", product)) return false;
  if (!readRegistryText(
          HKEY_CURRENT_USER,
          base + "\\" + release + "\\" + product + "\\Profiles\\<<Unnamed Profile>>\\General",
          "ACAD", acad))
    return false;
  path = OdString(acad.c_str(), CP_ANSI);
  setAcadVariable(acad);
  return true;
}

bool SetAcadEnvironment() {
  // An ACAD value already in the environment wins, then the profile's, then the program's
  // registered path. GetAcadProfilePath sets the variable itself, so nothing is left to do after
  // it succeeds.
  if (std::getenv("ACAD")) return true;
  OdString profile;
  if (GetAcadProfilePath(profile)) return true;
  std::string appPath;
  if (!readRegistryText(HKEY_LOCAL_MACHINE,
                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\acad.exe", "Path",
                        appPath))
    return false;
  setAcadVariable(appPath);
  return true;
}

void WriteDrawingFile(OdDbDatabase* db, const OdString& path, OdDb::SaveType type,
                      OdDb::DwgVersion version, bool saveThumbnail, int dxfPrecision) {
  db->closeInput();
  // The new file is made beside the target and takes its place only when it is whole: a
  // failed write leaves an existing drawing as it was.
  static std::atomic<unsigned> serial{0};
  std::string target = path.toUtf8();
  // Process id and a counter keep the name distinct between processes and between calls in one
  // process. Being in the target's directory, the file can be renamed over it without a copy.
  std::string temp =
      target + ".qv" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
  try {
    OdWrFileBuf file(OdString(temp.c_str()), 0x40000000u, 0x10, 1);
    db->writeFile(&file, type, version, saveThumbnail, dxfPrecision);
    // Closing before the rename keeps an error of the final write inside this try, so an
    // incomplete file is not moved into place.
    file.close();
    if (std::rename(temp.c_str(), target.c_str()) != 0)
      throw OdError(eFileWriteError, OdString("cannot replace ") + path);
  } catch (...) {
    std::remove(temp.c_str());
    throw;
  }
}

bool ExportDrawing(const char* path, short outputVersionIndex) {
  bool written = false;
  unitScaleOn = 0;
  unitScale = 1.0;
  // Declared outside the try so that it outlives the session, whose destructor still has to shut
  // down the SDK that was started with it.
  OdStaticRxObject<MyServices> services;
  LocaleScope locale;
  try {
    ExportSession session(&services);
    SetAcadEnvironment();
    session.start();
    int fileType = GetDrawingType(path);
    OdString outPath = AnsiToOdString(path);
    // Numbers formatted during the run, such as measured dimension texts, need a point as decimal
    // sign whatever the user's locale.
    locale.set(LC_NUMERIC, "C");
    locale.set(LC_TIME, "");
    OdDbDatabasePtr db =
        services.createDatabase(true, host_is_metric() ? OdDb::kMetric : OdDb::kEnglish);
    OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db.get());
    info->setComments(OdString("File was created by Quorvan K5"));
    oddbPutSummaryInfo(info.get());
    // The creation stamp is a fixed moment, not the time of the run.
    OdDbDate date;
    date.setDate(1, 1, 2006);
    date.setTime(12, 0, 0, 0);
    date.localToUniversal();
    odDbSetTDUCREATE(db.get(), date);
    date.getUniversalTime();
    odDbSetTDUUPDATE(db.get(), date);
    db->newRegApp(OdString("Quorvan K5"));
    db->appServices()->setSAVEDWGCHECKSUM(false);
    // The linetype and text style functions reach the drawing through this global, so it must be
    // set before they are called.
    exportDatabase = db;
    // AddStandardLinetypes appends, so leftover names would shift the line-style indices.
    exportLinetypeNames.clear();
    AddStandardLinetypes();
    db->setPDMODE(2);
    db->setPDSIZE(0.1);
    ClearTextStyleLists();
    AddFontTextStyles();
    exportBlockId = db->getModelSpaceId();
    // A failure of the loop is logged here, and the drawing is still written with the entities
    // made so far.
    try {
      export_entities();
    } catch (const OdError& e) {
      LogOdError(e);
    } catch (...) {
      LogUnknownException();
    }
    // Any other file type writes nothing, and the run answers false.
    if (fileType == kDrawingDwg || fileType == kDrawingDxf) {
      WriteDrawingFile(db.get(), outPath, fileType == kDrawingDxf ? OdDb::kDxf : OdDb::kDwg,
                       ExportReleaseCode(outputVersionIndex), false, 16);
      written = true;
    }
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  return written;
}

char DoExport(CString& path) {
  CallFrame frame;
  bool written = false;
  try {
    CString text;
    text.LoadString(10);
    UpdateStatusBarText(text);
    hourglass_cursor();
    // Clears an earlier escape, which would otherwise stop the entity loop after its first entity.
    esc_flag = 0;
    written = ExportDrawing(path, OutputVersionIndex(convDWGOutputVersion));
  } catch (...) {
    LogUnknownException();
  }
  // Reached after a failed export too, since exceptions are caught above, so the status text and
  // cursor do not stay in their busy state.
  UpdateStatusBarText(" ");
  restore_cursor();
  return written ? 1 : 0;
}
