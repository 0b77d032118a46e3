// One crew member's route: its ordered stops, and the mission tags they were picked by. A route
// without stops is broken stage data and refuses to come alive. Config and RandomConfig are
// authoring tools that fill the route from the stops placed beside it (under the same parent).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/gameplay/SchedulePoint.h"

namespace lurk {

class ScheduleList : public Component {
 public:
  std::int32_t randomMissionCount = 0;  // 0 or less: RandomConfig picks 3 to 6 stops
  std::vector<std::string> missions;
  std::vector<SchedulePoint*> schedules;

  const std::vector<SchedulePoint*>& Schedules() const { return schedules; }

  // Raises "<name> has no any schedule. Please config it again!!!" for an empty route.
  void Awake() override;

  // Fills the route with the first stop carrying each mission tag, in the order of `missions`.
  void Config();
  // Fills the route with randomly chosen stops and takes their tags as the missions.
  void RandomConfig();

 private:
  void PointsBesideMe(std::vector<SchedulePoint*>& out) const;
};

}  // namespace lurk
