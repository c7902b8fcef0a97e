#include "sdk/dwg/objects/DwgParallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace dwg {

namespace {

constexpr unsigned kMostThreads = 8;
// Fewer items than this are not worth starting threads for.
constexpr std::size_t kLeastItems = 512;
// Items a helper takes at a time: enough to keep the shared counter cold.
constexpr std::size_t kItemsPerTake = 16;
// Helpers that ran a window ahead are woken when this many more items are used,
// not after every item.
constexpr std::size_t kItemsPerWake = 64;

class Pipeline {
 public:
  Pipeline(std::size_t count, std::size_t window,
           const std::function<void(std::size_t, std::size_t)>& produce)
      : m_count(count),
        m_window(window),
        m_produce(produce),
        m_ready(new std::atomic<std::uint32_t>[window]),
        m_failure(new std::exception_ptr[window]) {
    for (std::size_t s = 0; s < window; ++s) m_ready[s].store(0, std::memory_order_relaxed);
  }

  // Stops and joins the helpers whichever way the run ends.
  ~Pipeline() {
    m_stop.store(true, std::memory_order_release);
    m_consumed.store(static_cast<std::uint32_t>(m_count), std::memory_order_release);
    m_consumed.notify_all();
    for (std::thread& t : m_helpers) t.join();
  }

  void start(unsigned helpers) {
    m_helpers.reserve(helpers);
    for (unsigned h = 0; h < helpers; ++h) {
      try {
        m_helpers.emplace_back([this] { help(); });
      } catch (const std::system_error&) {
        break;  // the ones started share the work
      }
    }
  }
  bool running() const { return !m_helpers.empty(); }

  // Waits for the item, gives what its making threw, then lets its slot go once used.
  void await(std::size_t item) {
    std::atomic<std::uint32_t>& ready = m_ready[item % m_window];
    const auto made = static_cast<std::uint32_t>(item + 1);
    for (std::uint32_t seen = ready.load(std::memory_order_acquire); seen != made;
         seen = ready.load(std::memory_order_acquire))
      ready.wait(seen, std::memory_order_acquire);
    if (std::exception_ptr failure = std::exchange(m_failure[item % m_window], nullptr))
      std::rethrow_exception(failure);
  }
  void release(std::size_t item) {
    m_consumed.store(static_cast<std::uint32_t>(item + 1), std::memory_order_release);
    // A helper waits for at most a window less the items since the last wake.
    if ((item + 1) % kItemsPerWake == 0 || m_window <= kItemsPerWake) m_consumed.notify_all();
  }

 private:
  void help() {
    for (;;) {
      const std::size_t first = m_next.fetch_add(kItemsPerTake, std::memory_order_relaxed);
      if (first >= m_count) return;
      const std::size_t last = std::min(m_count, first + kItemsPerTake);
      for (std::size_t item = first; item < last; ++item) {
        // The slot is free once the item a window before was consumed.
        for (;;) {
          if (m_stop.load(std::memory_order_acquire)) return;
          const std::uint32_t consumed = m_consumed.load(std::memory_order_acquire);
          if (item < consumed + m_window) break;
          m_consumed.wait(consumed, std::memory_order_acquire);
        }
        const std::size_t slot = item % m_window;
        try {
          m_produce(item, slot);
        } catch (...) {
          m_failure[slot] = std::current_exception();
        }
        m_ready[slot].store(static_cast<std::uint32_t>(item + 1), std::memory_order_release);
        m_ready[slot].notify_one();
      }
    }
  }

  const std::size_t m_count, m_window;
  const std::function<void(std::size_t, std::size_t)>& m_produce;
  // 32-bit counters, which the system waits on directly.
  std::unique_ptr<std::atomic<std::uint32_t>[]> m_ready;  // per slot: the item made there, plus one
  std::unique_ptr<std::exception_ptr[]> m_failure;
  std::atomic<std::size_t> m_next{0};        // the next item for a helper to take
  std::atomic<std::uint32_t> m_consumed{0};  // items used so far
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_helpers;
};

}  // namespace

void dwgPipeline(std::size_t count, unsigned threads, std::size_t window,
                 const std::function<void(std::size_t, std::size_t)>& produce,
                 const std::function<void(std::size_t, std::size_t)>& consume) {
  if (window == 0) window = 1;
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  if (threads > 1 && count >= kLeastItems && count < UINT32_MAX) {
    // The calling thread uses the items; the others make them.
    Pipeline pipeline(count, window, produce);
    pipeline.start(threads - 1);
    if (pipeline.running()) {
      for (std::size_t item = 0; item < count; ++item) {
        pipeline.await(item);
        consume(item, item % window);
        pipeline.release(item);
      }
      return;
    }
  }
  for (std::size_t item = 0; item < count; ++item) {
    produce(item, item % window);
    consume(item, item % window);
  }
}

void dwgParallelFor(std::size_t count, unsigned threads, std::size_t leastPerThread,
                    const std::function<void(std::size_t, std::size_t)>& body) {
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  const std::size_t parts =
      std::min<std::size_t>(threads, leastPerThread ? count / leastPerThread : count);
  if (parts <= 1) {
    if (count) body(0, count);
    return;
  }
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      body(count * part / parts, count * (part + 1) / parts);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(parts - 1);
  std::size_t part = 1;
  for (; part < parts; ++part) {
    try {
      helpers.emplace_back(run, part);
    } catch (const std::system_error&) {
      break;  // the calling thread does the parts no thread was started for
    }
  }
  run(0);
  for (std::size_t rest = part; rest < parts; ++rest) run(rest);
  for (std::thread& t : helpers) t.join();
  for (std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace dwg
