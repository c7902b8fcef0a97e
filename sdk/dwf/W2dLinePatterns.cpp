/*
 * Translates between line-pattern numbers and names through two tables indexed by pattern number,
 * so a row's position is its meaning. A name is looked up among the current names first, ignoring
 * case, and only then among the older spellings.
 */
#include "sdk/dwf/W2dLinePatterns.h"

#include <strings.h>

namespace dwf {
namespace {

// Slot 0 is null because numbering starts at 1; both functions below start at 1 and so never use
// it.
const char* const kNames[kLastLinePattern + 1] = {
    nullptr,
    "Solid",
    "Dashed",
    "Dotted",
    "Dash_Dot",
    "Short_Dash",
    "Medium_Dash",
    "Long_Dash",
    "Short_Dash_X2",
    "Medium_Dash_X2",
    "Long_Dash_X2",
    "Medium_Long_Dash",
    "Medium_Dash_Short_Dash_Short_Dash",
    "Long_Dash_Short_Dash",
    "Long_Dash_Dot_Dot",
    "Long_Dash_Dot",
    "Medium_Dash_Dot_Short_Dash_Dot",
    "Sparse_Dot",
    "ISO_Dash",
    "ISO_Dash_Space",
    "ISO_Long_Dash_Dot",
    "ISO_Long_Dash_Double_Dot",
    "ISO_Long_Dash_Triple_Dot",
    "ISO_Dot",
    "ISO_Long_Dash_Short_Dash",
    "ISO_Long_Dash_Double_Short_Dash",
    "ISO_Dash_Dot",
    "ISO_Double_Dash_Dot",
    "ISO_Dash_Double_Dot",
    "ISO_Double_Dash_Double_Dot",
    "ISO_Dash_Triple_Dot",
    "ISO_Double_Dash_Triple_Dot",
    "Decorated_Tracks",
    "Decorated_Wide_Tracks",
    "Decorated_Circle_Fence",
    "Decorated_Square_Fence",
};

// Names of patterns 1 to 17 in older streams.
const char* const kOldNames[18] = {nullptr, "----",  "- -", "....", "-.-.",     "- - ",      "Medium_Dash",
                                   "Long_Dash", "...", "Medium_Dash_X2", "-- --", "Medium_Long_Dash", "-...",
                                   "Long_Dash_Short_Dash", "-..-..", "-..", "center", "phantom"};

}  // namespace

const char* linePatternName(int number) {
  return number >= 1 && number <= kLastLinePattern ? kNames[number] : nullptr;
}

int linePatternNumber(const std::string& name) {
  for (int i = 1; i <= kLastLinePattern; ++i)
    if (strcasecmp(name.c_str(), kNames[i]) == 0) return i;
  // The older names must match exactly, since a trailing space counts: "- -" is 2 but "- - " is 5.
  for (int i = 1; i < 18; ++i)
    if (name == kOldNames[i]) return i;
  return 0;
}

}  // namespace dwf
