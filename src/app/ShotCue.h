// Ends a run a set time after something first happens in play, so that the run's last frame (the
// --screenshot picture) shows it: a kill, a body discovered, a vent taken, the lights switched off.
// Pictures taken this way do not depend on how many frames the bots need to get there.
#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "game/core/EventID.h"

namespace lurk {

class Payload;

class ShotCue : public Component {
 public:
  // "kill", "discovery", "vent" or "lights", then ":SECONDS" (game seconds after it, 0 when left
  // out). False for anything else.
  static bool Parse(std::string_view spec, EventID& event, float& seconds);

  EventID event = EventID::None;
  float seconds = 0.0f;
  bool fired() const { return fired_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnEvent(const Payload& payload);
  bool fired_ = false;
  float left_ = 0.0f;
};

}  // namespace lurk
