// A world with physics and navigation, and a compact valid stage template to break in tests.
#pragma once

#include <string>

#include "engine/app/World.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/object/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace lurk {

struct StageWorld {
  StageWorld() : physics(PhysicsWorld::Install(world)), nav(NavMeshWorld::Install(world)) {}
  World world;
  PhysicsWorld& physics;
  NavMeshWorld& nav;
};

inline std::string StageAssetPath(const std::string& name) {
  return std::string(LURK_SOURCE_DIR) + "/assets/stages/" + name;
}

// One room, one route of two stops, one vent; each section can be replaced by a test.
inline std::string MiniStage(const std::string& floors = R"([{ "center": [0, 0, 0], "size": [10, 10] }])",
                             const std::string& schedules = R"([{ "points": [
      { "tag": "A", "position": [-3, 0, -3], "scheduleType": "WORK", "workType": "FIX", "time": 2 },
      { "tag": "B", "position": [3, 0, 3], "scheduleType": 0, "time": 1 } ] }])",
                             const std::string& spawns = R"([[0, 0, 0], [2, 0, 0]])",
                             const std::string& portals = R"([{ "portIndex": 0, "position": [4, 0, -4] }])") {
  return R"({ "format": "lurk-stage", "version": 1, "id": "Mini", "floors": )" + floors +
         R"(, "walls": [{ "center": [0, 0, 5.25], "size": [10, 3, 0.5] }], "spawnPoints": )" + spawns +
         R"(, "schedules": )" + schedules + R"(, "portals": )" + portals + "}";
}

}  // namespace lurk
