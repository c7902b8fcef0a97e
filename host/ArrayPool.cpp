/*
 * Keeps arrays of doubles alive for structs that hold only raw pointers to them. A block is found
 * by its data address and freed by the owner address given at allocation, unless a caller moves it
 * out first. The map is static, so the whole process shares it.
 */
#include "host/detail/ArrayPool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace hostdetail {
namespace {

// Far above any real curve; keeps a corrupt count from asking for gigabytes.
constexpr size_t kMaxBlock = size_t(1) << 24;

struct Block {
  OwnedArray array;
  const void* owner;
};

std::unordered_map<double*, Block>& pool() {
  static std::unordered_map<double*, Block> blocks;
  return blocks;
}

} // namespace

// Zero-filled. A count of 0 still gets one element, so null only ever means failure.
double* pool_alloc(size_t count, const void* owner) {
  if (count > kMaxBlock) return nullptr;
  size_t n = std::max<size_t>(count, 1);
  OwnedArray a;
  a.data.reset(new (std::nothrow) double[n]());
  if (!a.data) return nullptr;
  a.size = n;
  double* p = a.data.get();
  pool().emplace(p, Block{std::move(a), owner});
  return p;
}

void pool_release_owner(const void* owner) {
  for (auto it = pool().begin(); it != pool().end();)
    it = it->second.owner == owner ? pool().erase(it) : std::next(it);
}

// The pool's own arrays are moved out, so the old owner can no longer free them; others are
// copied. A pooled array that is too short stays put.
bool pool_take_or_copy(const double* p, size_t count, OwnedArray& out) {
  out = OwnedArray{};
  if (count > kMaxBlock) return false;
  auto it = pool().find(const_cast<double*>(p));
  if (it != pool().end()) {
    if (it->second.array.size < count) return false;
    out = std::move(it->second.array);
    pool().erase(it);
    return true;
  }
  if (count == 0) return true;
  if (!p) return false;
  out.data.reset(new (std::nothrow) double[count]);
  if (!out.data) return false;
  std::memcpy(out.data.get(), p, count * sizeof(double));
  out.size = count;
  return true;
}

void pool_clear() { pool().clear(); }

} // namespace hostdetail
