// How a character dies; chooses the death animation (its number is the animator's "DieType").
#pragma once

#include <cstdint>

namespace lurk {

enum class DieType : std::int32_t {
  GUN = 0,
  BAZOOKA = 1,
  CUT = 2,  // by a blade or bare hands
};

}  // namespace lurk
