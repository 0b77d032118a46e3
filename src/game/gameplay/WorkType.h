// The kind of task a crew member does at a work point; chooses the task icon over its head.
// Stored as its number in stage templates, so the values never change.
#pragma once

#include <cstdint>

namespace lurk {

enum class WorkType : std::int32_t {
  FIX = 0,
  TEA = 1,
  SETTING = 2,
  WATER = 3,
  LIGHTING = 4,
  CODE = 5,
};

}  // namespace lurk
