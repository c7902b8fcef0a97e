#include "host/detail/ArrayPool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace hostdetail {
namespace {

// Far above any real curve; keeps a corrupt count from asking for gigabytes.
constexpr size_t kMaxBlock = size_t(1) << 24;

std::unordered_map<double*, OwnedArray>& pool() {
  static std::unordered_map<double*, OwnedArray> blocks;
  return blocks;
}

} // namespace

double* pool_alloc(size_t count) {
  if (count > kMaxBlock) return nullptr;
  size_t n = std::max<size_t>(count, 1);
  OwnedArray a;
  a.data.reset(new (std::nothrow) double[n]());
  if (!a.data) return nullptr;
  a.size = n;
  double* p = a.data.get();
  pool().emplace(p, std::move(a));
  return p;
}

void pool_release(double* p) {
  if (p) pool().erase(p);
}

bool pool_take_or_copy(const double* p, size_t count, OwnedArray& out) {
  out = OwnedArray{};
  if (count > kMaxBlock) return false;
  auto it = pool().find(const_cast<double*>(p));
  if (it != pool().end()) {
    if (it->second.size < count) return false;
    out = std::move(it->second);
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
