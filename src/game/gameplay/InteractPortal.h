// A vent of the stage: whatever walks into its trigger posts OnTeleport with this vent's number
// and position (the stage's physics layers let only the player in). A stage may have several
// separate vent networks; a vent leads only to the next vent of its own network.
#pragma once

#include <cstdint>

#include "engine/object/Component.h"

namespace lurk {

class InteractPortal : public Component {
 public:
  static constexpr std::int32_t kMaxNetwork = 15;

  std::int32_t portIndex = 0;
  std::int32_t network = 0;  // vents of the same network form one chain, in the stage's order

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lurk
