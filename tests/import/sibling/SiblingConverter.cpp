// A sibling converter plug-in for the tests. What it does is chosen by the environment:
//   QV_TEST_SIBLING=ok      copies QV_TEST_SIBLING_SOURCE to the destination, reports
//                           success and that its application is present;
//   QV_TEST_SIBLING=fail    reports failure with its application present;
//   anything else           reports failure with its application missing.
// Each call appends the source path to QV_TEST_SIBLING_LOG when that is set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "win/WinTypes.h"

namespace {

void logCall(const char* src) {
  const char* log = std::getenv("QV_TEST_SIBLING_LOG");
  if (!log) return;
  std::ofstream out(log, std::ios::app);
  out << (src ? src : "") << '\n';
}

void convert(const char* src, const char* dst, int* found, int* success) {
  logCall(src);
  const char* mode = std::getenv("QV_TEST_SIBLING");
  *found = 0;
  *success = 0;
  if (!mode) return;
  if (std::strcmp(mode, "fail") == 0) {
    *found = 1;
    return;
  }
  if (std::strcmp(mode, "ok") != 0) return;
  *found = 1;
  const char* source = std::getenv("QV_TEST_SIBLING_SOURCE");
  if (!source) return;
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(dst, std::ios::binary | std::ios::trunc);
  if (!in || !out) return;
  out << in.rdbuf();
  *success = out.good() ? 1 : 0;
}

}  // namespace

#if defined(QV_SIBLING_INVENTOR)
extern "C" __attribute__((visibility("default"))) void ConvertInventorFiletoDWF(
    const char* src, char* dst, int* foundInventor, int* success) {
  convert(src, dst, foundInventor, success);
}
#elif defined(QV_SIBLING_SOLIDWORKS)
extern "C" __attribute__((visibility("default"))) void ConvertSolidWorksDrawingToAutoCAD(
    HINSTANCE* /*hLib*/, const char* src, char* dst, int* foundSW, int* success) {
  convert(src, dst, foundSW, success);
}
#endif
