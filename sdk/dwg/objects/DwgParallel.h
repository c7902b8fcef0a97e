#pragma once
// Work spread over threads for the DWG reader.

#include <cstddef>
#include <functional>

namespace dwg {

// Items 0..count-1 made on helper threads and used in order on the calling thread.
// produce(item, slot) makes an item in a slot (below `window`) and must touch
// nothing but that slot and what it only reads; consume(item, slot) then takes it
// on the calling thread, in item order. An item is made at most `window` items
// ahead of the one being consumed, so its slot is free again once the item
// `window` before it was consumed.
//
// threads: 0 lets the machine choose (at most 8); 1, a small count, or no thread
// that can be started make and use each item in turn on the calling thread. What
// produce throws is thrown here when its item's turn comes; what consume throws
// ends the run. Either way every helper has stopped when this returns.
void dwgPipeline(std::size_t count, unsigned threads, std::size_t window,
                 const std::function<void(std::size_t item, std::size_t slot)>& produce,
                 const std::function<void(std::size_t item, std::size_t slot)>& consume);

// body(begin, end) over parts of 0..count-1 on up to `threads` threads (0: the
// machine chooses, at most 8), the calling one among them; parts touch
// disjoint items. Fewer than `leastPerThread` items a thread run on the
// calling thread alone. What a part throws is thrown here once all have ended.
void dwgParallelFor(std::size_t count, unsigned threads, std::size_t leastPerThread,
                    const std::function<void(std::size_t begin, std::size_t end)>& body);

}  // namespace dwg
