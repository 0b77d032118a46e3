/*
 * Passes the object's current position and orientation to the sound device on each LateUpdate,
 * doing nothing while the world has no AudioSystem.
 */
#include "engine/audio/AudioListener.h"

#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Transform.h"

namespace lurk {

void AudioListener::LateUpdate() {
  AudioSystem* system = AudioSystem::Of(world());
  if (system == nullptr) return;
  const Transform* t = transform();
  system->device().SetListener(t->position(), t->forward(), t->up());
}

}  // namespace lurk
