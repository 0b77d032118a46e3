/*
 * Turns a spec such as "kill:2.5" into an event and a delay, and asks the world to quit that long
 * after the event first arrives. The event must be set before Start, which registers for it;
 * OnEvent then starts the countdown that Update runs down.
 */
#include "app/ShotCue.h"

#include <cmath>
#include <system_error>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/text/FromChars.h"
#include "game/core/EventDispatcher.h"

namespace lurk {

bool ShotCue::Parse(std::string_view spec, EventID& event, float& seconds) {
  const auto colon = spec.find(':');
  const std::string_view name = spec.substr(0, colon);
  if (name == "kill") {
    event = EventID::OnEnemyDie;
  } else if (name == "discovery") {
    event = EventID::OnEnemyScanDie;
  } else if (name == "vent") {
    event = EventID::OnUIVentClick;
  } else if (name == "lights") {
    event = EventID::OnUILightOffClick;
  } else {
    return false;
  }
  seconds = 0.0f;
  if (colon == std::string_view::npos) return true;
  const std::string_view text = spec.substr(colon + 1);
  float value = 0.0f;
  const auto [end, error] = FromChars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "kill:2s" stops at the s and is refused, as is "kill:".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0f)
    return false;
  seconds = value;
  return true;
}

void ShotCue::Start() { RegisterListener(this, event, EventCallback(this, &ShotCue::OnEvent)); }

void ShotCue::OnDestroy() {
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
}

void ShotCue::OnEvent(const Payload&) {
  if (fired_) return;
  fired_ = true;
  left_ = seconds;
  Log::Infof("[Shot] {} came at {:.2f} s; ending {:.2f} s later", EventIDName(event), world().time().time,
             seconds);
}

void ShotCue::Update() {
  // Zero passes, so a cue without a delay quits on the next Update; the -1 set below keeps the
  // request from repeating.
  if (!fired_ || left_ < 0.0f) return;
  left_ -= world().time().deltaTime;
  if (left_ <= 0.0f) {
    left_ = -1.0f;
    world().RequestQuit();
  }
}

}  // namespace lurk
