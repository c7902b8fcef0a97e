// drawinfo: prints what a DWG or DXF drawing holds.
//
//   drawinfo [--json] [--recover] FILE
//
// Exit status: 0 read, 1 the drawing could not be read, 2 wrong arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "DrawingCensus.h"
#include "TerminalProgress.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdRdFileBuf.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: drawinfo [--json] [--recover] FILE\n"
               "  --json     print the census as JSON\n"
               "  --recover  read through recovery with an audit (for damaged drawings)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false, recover = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    else if (std::strcmp(argv[i], "--recover") == 0) recover = true;
    else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage() - 2;
    else if (argv[i][0] == '-' && argv[i][1] != '\0') return usage();
    else if (path) return usage();
    else path = argv[i];
  }
  if (!path) return usage();

  int status = 0;
  OdStaticRxObject<MyServices> svcs;
  TerminalProgress progress;
  svcs.setProgressSink(&progress);
  odInitialize(&svcs);
  try {
    OdDbAuditInfo audit;
    OdDbDatabasePtr db;
    if (recover) {
      audit.setFixErrors(true);
      OdRdFileBuf file(path);
      db = svcs.recoverFile(&file, &audit);
    } else {
      db = svcs.readFile(path);
    }
    if (!db) throw OdError(eBadFileData, OdString("no drawing read"));
    DrawingCensus census = takeCensus(db.get(), path);
    census.auditFound = audit.numErrors();
    census.auditFixed = audit.numFixes();
    std::string out = json ? censusJson(census) : censusText(census);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!json && recover) {
      // The first findings say what kind of damage it is; the counts above say how much.
      const std::size_t shown = 20;
      const auto& lines = audit.messages();
      for (std::size_t i = 0; i < lines.size() && i < shown; ++i)
        std::fprintf(stdout, "  %s\n", lines[i].toUtf8().c_str());
      if (lines.size() > shown) std::fprintf(stdout, "  ... %zu more\n", lines.size() - shown);
    }
  } catch (const OdError& e) {
    std::fprintf(stderr, "drawinfo: %s: %s\n", path, e.description().toUtf8().c_str());
    if (!recover) std::fprintf(stderr, "drawinfo: a damaged drawing may open with --recover\n");
    status = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "drawinfo: %s: %s\n", path, e.what());
    status = 1;
  }
  odUninitialize();
  if (std::fflush(stdout) != 0) status = 1;
  return status;
}
