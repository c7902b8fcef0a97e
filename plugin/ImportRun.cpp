#include "plugin/ImportRun.h"

#include <strings.h>

#include <clocale>
#include <cstring>

#include "host/HostApi.h"
#include "import/DrawingWalker.h"
#include "import/ExProtocolExtension.h"
#include "import/UnitScale.h"
#include "plugin/CryptService.h"
#include "plugin/DrawingType.h"
#include "plugin/DwfLayouts.h"
#include "plugin/ErrorTrace.h"
#include "plugin/ImportFailure.h"
#include "plugin/ImportState.h"
#include "plugin/LocaleScope.h"
#include "plugin/OdIdBlockReference.h"
#include "plugin/StringConversion.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdDbAuditInfo.h"
#include "sdk/services/OdRdFileBuf.h"

namespace {

// Runs one teardown step; a failure is logged and the remaining steps still run.
template <typename Step>
void undo(Step step) noexcept {
  RunLogged(step);
}

// The set-up steps of a session that have completed, undone in the teardown order (crypt
// service, handlers, block reference class, SDK) on every way out, so that a failure
// half-way leaves nothing registered for the next import.
class SessionSetup {
 public:
  explicit SessionSetup(OdRxSystemServices* services) : m_services(services) {}
  SessionSetup(const SessionSetup&) = delete;
  SessionSetup& operator=(const SessionSetup&) = delete;
  ~SessionSetup() { teardown(); }

  void startSdk() {
    odInitialize(m_services);
    m_sdk = true;
  }
  void registerIdBlockReference() {
    OdIdBlockReference::rxInit();
    m_idClass = true;
  }
  void registerCrypt() {
    RegisterCryptService();
    m_crypt = true;
  }
  void registerHandlers() { m_handlers.initialize(); }

  void teardown() noexcept {
    if (m_crypt) {
      m_crypt = false;
      undo([] { UnregisterCryptService(); });
    }
    if (m_handlers.isInitialized()) undo([this] { m_handlers.uninitialize(); });
    if (m_idClass) {
      m_idClass = false;
      undo([] { OdIdBlockReference::rxUninit(); });
    }
    if (m_sdk) {
      m_sdk = false;
      undo([] { odUninitialize(); });
    }
  }

 private:
  OdRxSystemServices* m_services;
  bool m_sdk = false;
  bool m_idClass = false;
  bool m_crypt = false;
  ExProtocolExtension m_handlers;
};

// The host entities stored from here on; a failed attempt's entities are removed before
// the drawing is walked again, so that nothing is imported twice.
class HostEntityMark {
 public:
  HostEntityMark() : m_last(db_end) {}
  void removeLater() const { ResetDbEnd(m_last); }

 private:
  db_list_ent_type* m_last;
};

void resetEntityCounts() {
  for (auto& row : ent_type_table) row.count = 0;
}

}  // namespace

void RunImport(const char* file, std::uint8_t scan, std::uint8_t blankPaperSpace,
               std::uint8_t breakDims, const std::uint8_t mask[5], const char* report) {
  std::memcpy(dwg_ent_mask, mask, 5);
  break_dims = breakDims;
  blank_paper_space = blankPaperSpace;
  scan_only = scan;
  esc_flag = 0;
  int layoutNumber = -1;

  if (scan) {
    resetEntityCounts();
  } else {
    const char* ext = PathFindExtensionIgnoreNumbers(file);
    if (ext && strcasecmp(ext, ".DWF") == 0) layoutNumber = ChooseDwfLayout(file);
  }

  dump_file = nullptr;
  esc_flag = 0;
  ImportSession(file, layoutNumber);
  if (scan) WriteScanReport(file, report);
}

void ImportSession(const char* path, int layoutNumber) {
  try {
    unitScaleOn = 0;
    unitScale = 1.0;
    const int type = GetDrawingType(path);
    const bool drawingFile = type == kDrawingDwg || type == kDrawingDxf;
    OdString dwffile = AnsiToOdString(path);
    LocaleScope locale;
    locale.set(LC_NUMERIC, "C");
    locale.set(LC_TIME, "");

    MyServices svcs;
    SessionSetup setup(&svcs);
    setup.startSdk();
    setup.registerIdBlockReference();
    setup.registerCrypt();
    setup.registerHandlers();

    int attempt = 1;
    OdDbAuditInfo auditInfo;
    const DrawingWalker dumper;
    const HostEntityMark beforeFirstWalk;
    // Why the drawing could not be opened, for the user when no attempt opens it.
    ImportFailure failure;
    bool opened = false;
    bool dwfRefused = false;  // the DWF importer read nothing of the file

    while (attempt == 1 || attempt == 2) {
      try {
        OdDbDatabasePtr pDb;
        if (attempt == 1) {
          if (drawingFile) {
            pDb = svcs.readFile(dwffile, false, false, OdRxSystemServices::kShareDenyNo,
                                OdString::kEmpty);
            if (pDb.isNull()) {
              failure.noteNoDatabase();
              attempt = 2;
              continue;
            }
          } else if (type == kDrawingDwf) {
            pDb = svcs.createDatabase(true, OdDb::kEnglish);
            if (!pDb.isNull() && !ImportDwf(pDb, dwffile, layoutNumber)) {
              pDb.release();
            } else if (!DwfImportRefusal().isEmpty()) {
              dwfRefused = true;
              failure.noteError(OdError(eBadFileData, DwfImportRefusal()));
            }
          }
        } else if (drawingFile) {
          OdRdFileBufPtr sFile = OdRdFileBuf::createObject();
          sFile->open(dwffile);
          auditInfo.setFixErrors(true);
          pDb = svcs.recoverFile(sFile.get(), &auditInfo, OdString::kEmpty);
          sFile->close();
        }
        if (!pDb.isNull()) {
          opened = true;
          dumper.walkDatabase(pDb.get(), 0);
        } else if (drawingFile) {
          failure.noteNoDatabase();
        }
        break;
      } catch (const OdError& e) {
        LogOdError(e);
        if (!opened) failure.noteError(e);
      } catch (const std::exception& e) {
        LogUnknownException();
        if (!opened) failure.noteError(OdError(OdString(e.what())));
      } catch (...) {
        LogUnknownException();
        if (!opened) failure.noteError(OdError(OdString("unknown error")));
      }
      // A failed read or walk: read again through the recovery, unless Escape was pressed
      // or the recovery pass failed as well.
      if (esc_pressed() != 0) break;
      ++attempt;
      if (attempt != 2) break;
      beforeFirstWalk.removeLater();
      if (get_scan_only()) resetEntityCounts();
    }

    setup.teardown();
    if (((drawingFile && !opened) || dwfRefused) && failure.noted() && esc_flag == 0)
      ReportUnreadableDrawing(path, failure.reason());
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}
