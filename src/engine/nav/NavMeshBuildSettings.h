// How a navigation surface voxelises its sources, sized for the human agents of the game
// (radius 0.4 m, height 2 m). Cell sizes are powers of two over ten so floors at y = 0 land
// exactly on the mesh.
#pragma once

namespace lurk {

struct NavMeshBuildSettings {
  float agentRadius = 0.4f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.375f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.2f;
  float cellHeight = 0.125f;
  float minRegionArea = 4.0f;     // cells²; smaller islands are dropped
  float mergeRegionArea = 20.0f;  // cells²
  float maxEdgeLength = 12.0f;    // metres
  float maxSimplificationError = 1.3f;
};

}  // namespace lurk
