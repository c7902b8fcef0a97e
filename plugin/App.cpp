#include "plugin/App.h"

#include "win/ModuleState.h"

HINSTANCE dll_resource_handle = nullptr;

BEGIN_MESSAGE_MAP(CQVDWGINApp, CWinApp)
END_MESSAGE_MAP()

CQVDWGINApp::CQVDWGINApp() : CWinApp(nullptr) {}

BOOL CQVDWGINApp::InitInstance() {
  AfxEnableControlContainer(nullptr);
  // Start-up runs in this library's own module state, so this is our own handle.
  dll_resource_handle = AfxGetModuleState()->m_hCurrentResourceHandle;
  return CWinApp::InitInstance();
}

int CQVDWGINApp::ExitInstance() { return CWinApp::ExitInstance(); }

CQVDWGINApp theApp;
