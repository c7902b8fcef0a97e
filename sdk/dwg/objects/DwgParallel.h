#pragma once
// Work spread over threads for the DWG reader.

#include <cstddef>
#include <functional>

namespace dwg {

// Calls work(i) for every i below count, on up to `threads` threads, the calling
// thread among them (0: as many as the machine has, at most 8; a small count
// stays on the calling thread). Items are independent: work touches nothing that
// another item touches. Returns when every item is done; when no thread can be
// started the calling thread does them all.
void dwgRunParallel(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t)>& work);

}  // namespace dwg
