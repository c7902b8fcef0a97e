// MFC module states: every module (the host program, each library) has one, holding
// the module's instance handle, its current resource handle and its application object.
// One module state is current at a time: the host's, except while a library's
// start-up or shut-down runs, when the library's own state is made current.
#pragma once

#include "win/WinTypes.h"

class CWinApp;

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
};

// The current module state (the host's unless a library's start-up or shut-down runs).
AFX_MODULE_STATE* AfxGetModuleState();

// The current module state's resource handle, where LoadString and dialogs look.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);

HINSTANCE AfxGetInstanceHandle();
CWinApp* AfxGetApp();
