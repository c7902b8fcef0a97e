// The library's application object and the resource handle its exports switch to.
#pragma once

#include "win/WinApp.h"
#include "win/WinTypes.h"

class CQVDWGINApp : public CWinApp {
 public:
  CQVDWGINApp();
  BOOL InitInstance() override;
  int ExitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CQVDWGINApp theApp;

// This library's resource handle; null until InitInstance has run.
extern HINSTANCE dll_resource_handle;
