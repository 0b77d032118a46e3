// Payload of OnTeleport: the vent portal something has entered.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace lurk {

struct MessageTeleport {
  MessageTeleport() = default;
  MessageTeleport(std::int32_t index, const glm::vec3& position) : index(index), position(position) {}

  std::int32_t index = 0;    // the portal's number in the stage's vent chain
  glm::vec3 position{0.0f};  // world position of the portal
};

}  // namespace lurk
