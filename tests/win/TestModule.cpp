// A library with globals around its application object; it reports its life cycle to
// the test program.
#include <cstdlib>
#include <string>

#include "win/ModuleState.h"
#include "win/WinApp.h"

// Defined by the program that loads this library.
extern "C" void qvwin_test_event(const char* event);

namespace {

// Only the pointer is kept, so the name must outlive the object; the literals used here do.
struct Tracer {
  explicit Tracer(const char* n) : name(n) {
    qvwin_test_event((std::string("construct ") + name).c_str());
  }
  ~Tracer() { qvwin_test_event((std::string("destroy ") + name).c_str()); }
  const char* name;
};

// Defined before theApp, with last after it: construction follows this order and destruction
// reverses it.
Tracer first("first");

class TestApp : public CWinApp {
 public:
  TestApp() { qvwin_test_event("construct app"); }
  ~TestApp() override { qvwin_test_event("destroy app"); }
  BOOL InitInstance() override {
    // During start-up the application, instance and resource handle must all be this library's and
    // not the host's.
    bool ownState = AfxGetApp() == this && AfxGetInstanceHandle() == m_hInstance &&
                    AfxGetResourceHandle() == m_hInstance;
    qvwin_test_event(ownState ? "InitInstance in own state" : "InitInstance in foreign state");
    const char* result = std::getenv("QVWIN_TEST_INIT_RESULT");
    // Only a value starting with 0 refuses the start; an unset variable lets it go on.
    return !(result && *result == '0');
  }
  int ExitInstance() override {
    qvwin_test_event(AfxGetApp() == this ? "ExitInstance in own state"
                                         : "ExitInstance in foreign state");
    return CWinApp::ExitInstance();
  }
};

TestApp theApp;
Tracer last("last");

}  // namespace

extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 42; }
