// How a navigation surface turns its sources into Detour tile data (engine-internal): the boxes are
// gathered into triangles once, keyed by a hash of exactly what Recast will see, and voxelised.
// The same gathered geometry gives the same tile, whether the build runs at load or in the build's
// stage step, so a tile made ahead of time is used only while its key still matches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshBuildSettings.h"

namespace lurk {

class NavMeshSource;

// The flag of walkable polygons (the query filter includes only these).
inline constexpr unsigned short kNavWalkFlag = 1;

struct NavMeshGeometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<std::array<glm::vec3, 8>> obstacles;  // each obstacle box's world corners
  glm::vec3 bmin{1e30f};
  glm::vec3 bmax{-1e30f};
  bool anyFloor = false;
};

// The active sources' boxes in world space.
NavMeshGeometry CollectNavMeshGeometry(const std::vector<NavMeshSource*>& sources);

// A hash of the geometry, the build settings and the Detour data version: equal keys build equal
// tiles.
std::uint64_t NavMeshKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

enum class NavMeshBuildStatus : std::uint8_t { Built, TooLarge, Failed, NothingWalkable };

struct NavMeshTileResult {
  NavMeshBuildStatus status = NavMeshBuildStatus::Failed;
  std::vector<std::uint8_t> tile;  // Detour tile data, when built
  std::string failedStep;          // which step failed
  int width = 0, height = 0;       // the grid in cells
};

NavMeshTileResult BuildNavMeshTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

}  // namespace lurk
