#include "sdk/dwg/objects/DwgParallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace dwg {

namespace {
constexpr unsigned kMostThreads = 8;
// Fewer items than this per thread cost more to hand out than they save.
constexpr std::size_t kLeastItemsPerThread = 256;
constexpr std::size_t kItemsPerTake = 32;
}  // namespace

void dwgRunParallel(std::size_t count, unsigned threads,
                    const std::function<void(std::size_t)>& work) {
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  threads = static_cast<unsigned>(
      std::min<std::size_t>(threads, std::max<std::size_t>(1, count / kLeastItemsPerThread)));
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto drain = [&] {
    for (;;) {
      std::size_t first = next.fetch_add(kItemsPerTake, std::memory_order_relaxed);
      if (first >= count) return;
      std::size_t last = std::min(count, first + kItemsPerTake);
      for (std::size_t i = first; i < last; ++i) work(i);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(drain);
    } catch (const std::system_error&) {
      break;  // the threads already started and this one share what is left
    }
  }
  drain();
  for (std::thread& h : helpers) h.join();
}

}  // namespace dwg
