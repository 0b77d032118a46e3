// The kind of blow a weapon strikes; stored as its number (animator parameter, weapon data, attack
// messages), so the values never change.
#pragma once

#include <cstdint>

namespace lurk {

enum class AttackType : std::int32_t {
  Normal = 0,
  Knife = 1,
  Katana = 2,
  Pistol = 3,
  Bazooka = 4,
};

}  // namespace lurk
