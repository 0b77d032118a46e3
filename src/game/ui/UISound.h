// How the interface asks for its sounds (the counting tick of a score, a toast's chime): the
// sound manager installs the player; until then requests are only logged at debug level.
#pragma once

#include <functional>
#include <string>

namespace lurk {

class UISound {
 public:
  using Player = std::function<void(const std::string& soundId)>;
  static void SetPlayer(Player player);
  // Plays the sound when the id is not empty.
  static void Play(const std::string& soundId);
};

}  // namespace lurk
