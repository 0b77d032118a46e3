/*
 * Build sorts the added boxes into one flat table of ids: a first pass counts the ids per cell, a
 * running sum turns counts into offsets, and a second pass writes the ids. Query walks the cells
 * under its box and tests each box it meets exactly. Both find cells through CellRange, whose
 * clamping keeps order, so overlapping boxes share a cell even beyond the grid's edge.
 */
#include "engine/physics/BoxGrid.h"

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {
constexpr int kMaxCells = 4096;  // a stage spread far enough to need more gets coarser cells
constexpr float kMinCell = 0.5f;
}  // namespace

void BoxGrid::Clear() {
  boxes_.clear();
  nx_ = nz_ = 0;
}

void BoxGrid::Add(const Box& box) { boxes_.push_back(box); }

void BoxGrid::CellRange(const Box& b, int& x0, int& z0, int& x1, int& z1) const {
  auto cellOf = [this](float v, float origin, int n) {
    const float c = std::floor((v - origin) / cell_);
    if (!(c > 0.0f)) return 0;  // also NaN
    // Compared as a float first, because casting a value beyond int's range is undefined.
    return c >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(c);
  };
  x0 = cellOf(b.minX, originX_, nx_);
  x1 = cellOf(b.maxX, originX_, nx_);
  z0 = cellOf(b.minZ, originZ_, nz_);
  z1 = cellOf(b.maxZ, originZ_, nz_);
}

void BoxGrid::Build() {
  const int n = size();
  // Old marks can stay: query_ keeps counting across builds, and new entries start at 0, which no
  // query uses.
  if (static_cast<int>(seen_.size()) < n) seen_.resize(static_cast<std::size_t>(n), 0);
  if (n == 0) {
    nx_ = nz_ = 0;
    return;
  }
  Box bounds = boxes_[0];
  float extent = 0.0f;
  for (const Box& b : boxes_) {
    bounds.minX = std::min(bounds.minX, b.minX);
    bounds.minZ = std::min(bounds.minZ, b.minZ);
    bounds.maxX = std::max(bounds.maxX, b.maxX);
    bounds.maxZ = std::max(bounds.maxZ, b.maxZ);
    extent += std::max(b.maxX - b.minX, b.maxZ - b.minZ);
  }
  const float width = std::max(bounds.maxX - bounds.minX, kMinCell);
  const float depth = std::max(bounds.maxZ - bounds.minZ, kMinCell);
  // About one box per cell, and cells no smaller than a typical box, so each box sits in few cells.
  cell_ =
      std::max({extent / static_cast<float>(n), std::sqrt(width * depth / static_cast<float>(n)), kMinCell});
  // 10000 small boxes over 100 by 100 start at cell size 1, so 101 * 101 = 10201 cells; one
  // doubling gives 51 * 51 = 2601.
  while ((std::ceil(width / cell_) + 1.0f) * (std::ceil(depth / cell_) + 1.0f) >
         static_cast<float>(kMaxCells)) {
    cell_ *= 2.0f;
  }
  // width * depth can overflow to infinity while both sides are finite.
  if (!std::isfinite(cell_)) cell_ = std::max(width, depth);
  originX_ = bounds.minX;
  originZ_ = bounds.minZ;
  nx_ = std::clamp(static_cast<int>(width / cell_) + 1, 1, kMaxCells);
  nz_ = std::clamp(static_cast<int>(depth / cell_) + 1, 1, kMaxCells / nx_);

  const auto cells = static_cast<std::size_t>(nx_ * nz_);
  start_.assign(cells + 1, 0);
  for (const Box& b : boxes_) {
    int x0, z0, x1, z1;
    CellRange(b, x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z) {
      // Counted one slot late, so the sum leaves in start_[c] the number of ids before cell c:
      // counts 2, 0, 3 become 0, 2, 2, 5.
      for (int x = x0; x <= x1; ++x) ++start_[static_cast<std::size_t>(z * nx_ + x + 1)];
    }
  }
  for (std::size_t c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
  ids_.resize(static_cast<std::size_t>(start_[cells]));
  // Write positions that advance per cell, while start_ stays intact for Query.
  fill_.assign(start_.begin(), start_.end() - 1);
  for (int i = 0; i < n; ++i) {
    int x0, z0, x1, z1;
    CellRange(boxes_[static_cast<std::size_t>(i)], x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x)
        ids_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(z * nx_ + x)]++)] = i;
    }
  }
}

void BoxGrid::Query(const Box& query, std::vector<int>& out) {
  out.clear();
  if (nx_ == 0 || nz_ == 0) return;
  if (++query_ == 0) {  // wrapped: forget every mark
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  int x0, z0, x1, z1;
  CellRange(query, x0, z0, x1, z1);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const auto c = static_cast<std::size_t>(z * nx_ + x);
      for (int k = start_[c]; k < start_[c + 1]; ++k) {
        const int id = ids_[static_cast<std::size_t>(k)];
        std::uint32_t& mark = seen_[static_cast<std::size_t>(id)];
        if (mark == query_) continue;
        // Marked before the test, so a rejected box spanning several cells is not tested again.
        mark = query_;
        if (Overlap(query, boxes_[static_cast<std::size_t>(id)])) out.push_back(id);
      }
    }
  }
  std::sort(out.begin(), out.end());
}

}  // namespace lurk
