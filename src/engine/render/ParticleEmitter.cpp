/*
 * Runs its particles on the CPU. Emit adds them at the emitter's position; Update moves, resizes
 * and drops them, and the renderer reads the resulting list. The emitter stays registered in the
 * RenderScene from Awake to OnDestroy, which looks the scene up without creating one.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderScene.h"

namespace lurk {

void ParticleEmitter::Awake() {
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  RenderScene::Add(RenderScene::For(world()).emitters, this);
}

void ParticleEmitter::OnDestroy() {
  if (RenderScene* s = RenderScene::Find(world())) RenderScene::Remove(s->emitters, this);
}

void ParticleEmitter::Emit(int count) {
  Random& random = this->random != nullptr ? *this->random : world().random();
  const glm::vec3 origin = transform()->position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    const float a = random.Range(0.0f, 6.2831853f);
    // A spread of 0.5 gives tilts up to 45 degrees from straight up.
    const float tilt = random.Range(0.0f, spread) * 1.5707963f;
    const glm::vec3 dir(std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a));
    particles_.push_back({origin, dir * speed * random.Range(0.6f, 1.0f), 0.0f,
                          lifetime * random.Range(0.8f, 1.2f), startSize});
  }
}

void ParticleEmitter::Update() {
  const float dt = world().time().deltaTime;
  if (rate > 0.0f) {
    carry_ += rate * dt;
    const int n = static_cast<int>(carry_);
    // The fraction waits for later frames: a rate of 10 with 0.05 s frames emits one particle
    // every second frame.
    carry_ -= static_cast<float>(n);
    Emit(n);
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
    p.size = startSize + (endSize - startSize) * t;
  }
  // Expired particles make room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace lurk
