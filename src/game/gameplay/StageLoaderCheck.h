// The headless check of a stage template (lurk --check-stage FILE): loads it into a world of its
// own, runs the stage's initialisation (navigation meshes, routes, vents) and makes sure every
// start and every stop stands on the navigation mesh.
#pragma once

#include <string>

namespace lurk {

struct StageCheckResult {
  bool ok = false;
  std::string summary;  // one line: routes, points, portals, walkable area
  std::string error;    // what is wrong, when not ok
};

StageCheckResult CheckStageFile(const std::string& path);

}  // namespace lurk
