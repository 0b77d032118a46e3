/*
 * Forwards each non-empty sound id to a single shared player, created on first use, or logs the id
 * while that player is empty.
 */
#include "game/ui/UISound.h"

#include "engine/log/Log.h"

namespace lurk {

namespace {
UISound::Player& Current() {
  static UISound::Player player;
  return player;
}
}  // namespace

void UISound::SetPlayer(Player player) { Current() = std::move(player); }

void UISound::Play(const std::string& soundId) {
  if (soundId.empty()) return;
  if (Current()) {
    Current()(soundId);
  } else {
    Log::Debugf("[UISound] {}", soundId);
  }
}

}  // namespace lurk
