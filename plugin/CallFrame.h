// The frame around every exported call: the caller's module state keeps running, but
// its current resource handle is this library's for the length of the call, so that
// texts and dialogs come from here. The caller's handle is put back on every way out.
#pragma once

#include "win/WinTypes.h"

class CallFrame {
 public:
  CallFrame();
  ~CallFrame();
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

 private:
  HINSTANCE changeTo_ = nullptr;  // handle to put back; null: nothing was switched
};
