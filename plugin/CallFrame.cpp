/*
 * Switches the resource handle on construction and back on destruction; a frame nested in another
 * finds it already switched and leaves it alone.
 */
#include "plugin/CallFrame.h"

#include "plugin/App.h"
#include "win/ModuleState.h"

CallFrame::CallFrame() {
  if (!dll_resource_handle) return;
  AFX_MODULE_STATE* state = AfxGetModuleState();
  HINSTANCE current = state->m_hCurrentResourceHandle;
  if (current != dll_resource_handle) {
    state->m_hCurrentResourceHandle = dll_resource_handle;
    changeTo_ = current;
  }
}

CallFrame::~CallFrame() {
  if (changeTo_) AfxGetModuleState()->m_hCurrentResourceHandle = changeTo_;
}
