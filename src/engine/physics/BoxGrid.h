// A uniform grid over boxes on the stage plane, rebuilt every physics step, that answers which
// boxes may overlap a query box. The trigger pass asks it for candidates when a trigger's layers
// hold more colliders than a plain loop handles well. Its storage grows to the largest set seen
// and is kept, so rebuilding it allocates nothing in steady play.
#pragma once

#include <cstdint>
#include <vector>

namespace lurk {

class BoxGrid {
 public:
  struct Box {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
  };

  // Boxes touching at an edge count as overlapping.
  static bool Overlap(const Box& a, const Box& b) {
    return !(a.minX > b.maxX || a.minZ > b.maxZ || b.minX > a.maxX || b.minZ > a.maxZ);
  }

  // Starts a new set; ids are the order of Add, from 0.
  void Clear();
  void Add(const Box& box);
  // Sorts the boxes into cells; call after the last Add and before any Query.
  void Build();

  // Replaces `out` with the ids of the boxes that overlap `query`, each once, in ascending order.
  void Query(const Box& query, std::vector<int>& out);

  int size() const { return static_cast<int>(boxes_.size()); }
  int cellsX() const { return nx_; }
  int cellsZ() const { return nz_; }

 private:
  void CellRange(const Box& b, int& x0, int& z0, int& x1, int& z1) const;

  std::vector<Box> boxes_;
  std::vector<int> start_;           // per cell, where its ids begin in ids_ (one more entry at the end)
  std::vector<int> ids_;             // box ids, cell by cell
  std::vector<int> fill_;            // scratch while sorting into cells
  std::vector<std::uint32_t> seen_;  // per box, the query that last reported it
  std::uint32_t query_ = 0;
  float originX_ = 0.0f, originZ_ = 0.0f, cell_ = 1.0f;
  int nx_ = 0, nz_ = 0;
};

}  // namespace lurk
