// A stop of a crew route: the object's position is the spot, its scene tag is the mission tag;
// the stop is a wait or a task of `workType` lasting `time` seconds.
#pragma once

#include "engine/object/Component.h"
#include "game/gameplay/ScheduleType.h"
#include "game/gameplay/WorkType.h"

namespace lurk {

class SchedulePoint : public Component {
 public:
  ScheduleType scheduleType = ScheduleType::WAIT;
  WorkType workType = WorkType::FIX;
  float time = 0.0f;
};

}  // namespace lurk
