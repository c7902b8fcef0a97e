/*
 * Keeps the conversion budget and the chain of open block expansions as module state, shared by
 * all callers.
 */
#include "import/ExpansionLimits.h"

#include <algorithm>
#include <vector>

#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbObjectId.h"

namespace {

long conversionsLeft = kMaxConversionsPerWalk;
std::vector<OdDbObjectId> expansionChain;

}  // namespace

void reset_conversion_budget(long limit) { conversionsLeft = limit; }

bool take_conversion_budget() {
  if (conversionsLeft > 0) {
    --conversionsLeft;
    return true;
  }
  // With a limit of 2, two calls return true, the third traces and sets -1, and later calls fail
  // silently.
  if (conversionsLeft == 0) {
    TraceLine("conversion limit of the drawing reached: the rest is left out");
    conversionsLeft = -1;
  }
  return false;
}

BlockExpansionScope::BlockExpansionScope(const OdDbObjectId& block) {
  if (std::find(expansionChain.begin(), expansionChain.end(), block) != expansionChain.end()) {
    TraceLine("block inserted inside itself: not expanded again");
    return;
  }
  expansionChain.push_back(block);
  m_entered = true;
}

BlockExpansionScope::~BlockExpansionScope() {
  // Removes the last entry, so scopes must end in reverse order of their creation.
  if (m_entered) expansionChain.pop_back();
}
