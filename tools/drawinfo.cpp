// drawinfo: prints what a DWG or DXF drawing holds.
//
//   drawinfo [--json] [--recover] [--save-as OUT [--release R]] FILE
//
// With --save-as the drawing read is also written to OUT, a DWG or DXF file by its extension,
// in the release given (R12, R13, R14, 2000, 2004, 2007), else in the drawing's own release
// when that is one of these, else 2007.
// Exit status: 0 read (and written), 1 the drawing could not be read or written, 2 wrong
// arguments.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "DrawingCensus.h"
#include "TerminalProgress.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdRdFileBuf.h"
#include "sdk/services/OdWrFileBuf.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: drawinfo [--json] [--recover] [--save-as OUT [--release R]] FILE\n"
               "  --json         print the census as JSON\n"
               "  --recover      read through recovery with an audit (for damaged drawings)\n"
               "  --save-as OUT  also write the drawing to OUT (.dwg or .dxf)\n"
               "  --release R    the release OUT is written in: R12, R13, R14, 2000, 2004, 2007\n");
  return 2;
}

struct ReleaseName {
  const char* name;
  OdDb::DwgVersion version;
};
const ReleaseName kReleases[] = {{"R12", OdDb::vAC12}, {"R13", OdDb::vAC13}, {"R14", OdDb::vAC14},
                                 {"2000", OdDb::vAC15}, {"2004", OdDb::vAC18}, {"2007", OdDb::vAC21}};

bool releaseNamed(const char* name, OdDb::DwgVersion& out) {
  for (const ReleaseName& r : kReleases)
    if (std::strcmp(r.name, name) == 0) {
      out = r.version;
      return true;
    }
  return false;
}

// The drawing's own release when the writers make it, else the newest they make.
OdDb::DwgVersion defaultRelease(OdDb::DwgVersion own) {
  for (const ReleaseName& r : kReleases)
    if (r.version == own) return own;
  return OdDb::vAC21;
}

// Writes next to the target and renames, so that a failed write leaves no partial drawing.
void saveAs(OdDbDatabase* db, const std::string& out, bool haveRelease, OdDb::DwgVersion release) {
  std::string ext = std::filesystem::path(out).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".dwg" && ext != ".dxf") throw OdError(eInvalidInput, OdString("--save-as needs a .dwg or .dxf file"));
  if (!haveRelease) release = defaultRelease(db->originalFileVersion());
  const std::string partial = out + ".partial";
  try {
    OdWrFileBuf file{OdString(partial.c_str())};
    db->writeFile(&file, ext == ".dwg" ? OdDb::kDwg : OdDb::kDxf, release);
    file.close();
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(partial, out, ec);
  if (ec) throw OdError(eFileWriteError, OdString(("cannot write " + out + ": " + ec.message()).c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false, recover = false, haveRelease = false;
  const char* path = nullptr;
  const char* saveTo = nullptr;
  OdDb::DwgVersion release = OdDb::vAC21;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    else if (std::strcmp(argv[i], "--recover") == 0) recover = true;
    else if (std::strcmp(argv[i], "--save-as") == 0 && i + 1 < argc) saveTo = argv[++i];
    else if (std::strcmp(argv[i], "--release") == 0 && i + 1 < argc) {
      if (!releaseNamed(argv[++i], release)) return usage();
      haveRelease = true;
    }
    else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage() - 2;
    else if (argv[i][0] == '-' && argv[i][1] != '\0') return usage();
    else if (path) return usage();
    else path = argv[i];
  }
  if (!path || (haveRelease && !saveTo)) return usage();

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
    if (saveTo) {
      try {
        saveAs(db.get(), saveTo, haveRelease, release);
        for (const OdString& w : svcs.warnings())
          std::fprintf(stderr, "drawinfo: %s: %s\n", saveTo, w.toUtf8().c_str());
      } catch (const OdError& e) {
        std::fprintf(stderr, "drawinfo: %s: %s\n", saveTo, e.description().toUtf8().c_str());
        status = 1;
      }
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
