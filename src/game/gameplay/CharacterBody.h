// The physics body a character walks with: the game sets and reads its velocity, walls stop it.
// Characters find it on their own scene object. The physics layer's dynamic body plugs in through a
// small component deriving from this; tests use a plain one.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"

namespace lurk {

class CharacterBody : public Component {
 public:
  virtual glm::vec3 velocity() const = 0;
  virtual void SetVelocity(const glm::vec3& value) = 0;
};

}  // namespace lurk
