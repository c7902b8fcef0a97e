// GetSystemMetrics: the sizes of window parts, as a dialog lays out its controls. These
// are the values of the usual Windows theme at 96 dots per inch.
#pragma once
#include "win/WinTypes.h"

constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;

inline int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    default:
      return 0;
  }
}
