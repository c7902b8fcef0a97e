// Items made on helper threads are used in order, each once, with what was made
// for it; a failure in either step ends the run with every helper stopped.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "sdk/dwg/objects/DwgParallel.h"

namespace {

constexpr std::size_t kItems = 20000;
// Far fewer slots than items: 20000 items over 64 slots means slots are refilled many times, so
// reuse is exercised.
constexpr std::size_t kWindow = 64;

TEST(DwgPipeline, UsesEveryItemInOrderWithWhatWasMadeForIt) {
  for (unsigned threads : {1u, 2u, 6u}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> slots(kWindow);
    std::vector<std::size_t> used;
    dwg::dwgPipeline(
        kItems, threads, kWindow,
        [&](std::size_t item, std::size_t slot) { slots[slot] = item * 3; },
        [&](std::size_t item, std::size_t slot) {
          // Item 100 must still find 300 here; a slot refilled before its item was used would show
          // another item's product.
          EXPECT_EQ(slots[slot], item * 3);
          // Appended without a lock, so calls of this step must not overlap.
          used.push_back(item);
        });
    // Must hold before the loop below indexes the vector.
    ASSERT_EQ(used.size(), kItems);
    for (std::size_t i = 0; i < kItems; ++i) ASSERT_EQ(used[i], i);
  }
}

TEST(DwgPipeline, AFailureEndsTheRunAtItsItem) {
  constexpr std::size_t kFailing = 7777;
  for (unsigned threads : {1u, 6u})
    for (bool inProduce : {true, false}) {
      SCOPED_TRACE(std::to_string(threads) + (inProduce ? " produce" : " consume"));
      std::size_t used = 0;
      auto produce = [&](std::size_t item, std::size_t) {
        if (inProduce && item == kFailing) throw std::runtime_error("bad item");
      };
      auto consume = [&](std::size_t item, std::size_t) {
        if (!inProduce && item == kFailing) throw std::runtime_error("bad item");
        // Reached only when the item did not throw, so the failing one is not counted.
        ++used;
      };
      EXPECT_THROW(dwg::dwgPipeline(kItems, threads, kWindow, produce, consume),
                   std::runtime_error);
      // Items 0 to 7776 make 7777 uses, even when a later item was already produced.
      EXPECT_EQ(used, kFailing);
    }
}

}  // namespace
