// Simple particles: camera-facing soft dots that fly out, fall with gravity, shrink and fade
// (footsteps, vent and clean portals, a coin burst). Bursts on demand and/or a steady rate.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"

namespace lurk {

class ParticleEmitter : public Component {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float life;
    float size;
  };

  float rate = 0.0f;  // particles per second while enabled
  float lifetime = 0.6f;
  float speed = 2.0f;
  float spread = 1.0f;  // 0 = straight up, 1 = any upward direction
  float startSize = 0.25f;
  float endSize = 0.05f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec3 gravity{0.0f, -6.0f, 0.0f};
  int maxParticles = 128;
  std::shared_ptr<Texture> texture;  // null: a soft round dot
  // Draws directions from this generator instead of the world's, so effects that come and go
  // leave the game's own sequence of draws as it was.
  Random* random = nullptr;

  void Emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<Particle> particles_;
  float carry_ = 0.0f;
};

}  // namespace lurk
