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

}  // namespace dwg
