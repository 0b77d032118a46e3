// Calls the data model makes into services of higher layers: the error toast, the ad facade's
// re-evaluation and the analytics user properties. The toast goes to UIToast; the other two
// start as stand-ins that log until their service connects its own operation; Reset brings back
// the defaults (tests replace any of them to see the calls). Each world starts with the defaults
// (see WorldState.h).
#pragma once

#include <functional>
#include <string>

#include "game/core/WorldState.h"

namespace lurk {

struct DataHooks {
  struct State {
    State();  // the defaults
    // An error toast with this message (the balance ceiling's "Don't do that!").
    std::function<void(const std::string& message)> showErrorToast;
    // Ask the ad facade to re-evaluate where ads may show (ads removed or a time-limited removal).
    std::function<void()> adsSetArea;
    // Set an analytics user property (the time-limited ad removal sets "Limited").
    std::function<void(const std::string& name, const std::string& value)> setUserProperty;
  };
  static constexpr WorldField<State, &State::showErrorToast> showErrorToast{};
  static constexpr WorldField<State, &State::adsSetArea> adsSetArea{};
  static constexpr WorldField<State, &State::setUserProperty> setUserProperty{};
  static void Reset();
};

}  // namespace lurk
