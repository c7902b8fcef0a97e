#pragma once

// Bounds on what one walk of a drawing may expand, so that a small hostile drawing (a
// block holding many references to a block holding many references to ...) cannot
// make the import run for minutes or fill memory.

class OdDbObjectId;

// Conversions one walk may make, the entities of blocks, explodes and viewport walks
// included.
constexpr long kMaxConversionsPerWalk = 4000000;

// Starts the count of a new walk (tests may give a smaller budget).
void reset_conversion_budget(long limit = kMaxConversionsPerWalk);
// Takes one conversion from the budget; false (traced once) when it is used up.
bool take_conversion_budget();

// The block records being expanded on the current chain of references: a block met
// again inside its own expansion is not expanded again.
class BlockExpansionScope {
 public:
  explicit BlockExpansionScope(const OdDbObjectId& block);
  ~BlockExpansionScope();
  BlockExpansionScope(const BlockExpansionScope&) = delete;
  BlockExpansionScope& operator=(const BlockExpansionScope&) = delete;
  // False when the block is already being expanded further out on the chain.
  bool entered() const { return m_entered; }

 private:
  bool m_entered = false;
};
