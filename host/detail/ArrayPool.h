// Blocks of doubles that the host hands out for NURBS and spline data before the
// record is stored; storing the record takes the block over.
#pragma once

#include <cstddef>
#include <memory>

namespace hostdetail {

struct OwnedArray {
  std::unique_ptr<double[]> data;
  size_t size = 0;
};

// A zero-filled block of count doubles (count 0 gives a one-element block) for the
// record at `owner`, or null when count is absurd or memory runs out.
double* pool_alloc(size_t count, const void* owner);
// Frees the blocks made for `owner` that were never taken over (the record is being
// given new arrays, so its old ones are abandoned).
void pool_release_owner(const void* owner);
// An array of `count` doubles for a stored record: the pool block itself when p is one
// (and large enough), else a copy of p. Fails (empty result) for null p with count > 0
// or a pool block that is too small.
bool pool_take_or_copy(const double* p, size_t count, OwnedArray& out);
// Frees every block not taken over (host reset).
void pool_clear();

} // namespace hostdetail
