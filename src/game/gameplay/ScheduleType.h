// The kind of stop a crew member makes at a point of its route: stand and wait, or do a task.
// Stored as its number in stage templates, so the values never change.
#pragma once

#include <cstdint>

namespace lurk {

enum class ScheduleType : std::int32_t {
  WAIT = 0,
  WORK = 1,
};

}  // namespace lurk
