// A vent of the stage's vent chain: whatever walks into its trigger posts OnTeleport with this
// vent's number and position (the stage's physics layers let only the player in).
#pragma once

#include <cstdint>

#include "engine/object/Component.h"

namespace lurk {

class InteractPortal : public Component {
 public:
  std::int32_t portIndex = 0;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace lurk
