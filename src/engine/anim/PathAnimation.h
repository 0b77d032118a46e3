// A prepared move of an object along keyed poses (local position and rotation at given seconds),
// played on scaled time: the game-over camera flights are these. Play starts from the first key,
// Pause holds the pose where it is; without keys nothing moves.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace lurk {

struct PathKey {
  float time = 0.0f;            // seconds from the start
  glm::vec3 position{0.0f};     // local
  glm::vec3 eulerAngles{0.0f};  // local, degrees
};

class PathAnimation : public Component {
 public:
  std::vector<PathKey> keys;  // in time order
  bool loop = false;

  void Play();
  void Pause() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }

  // Puts the object at the pose of `seconds` into the path.
  void Sample(float seconds);
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace lurk
