// The backend part of the game's start-up: once the profile has loaded, hand the configuration's
// ad pacing values and suggested update build to the remote settings as defaults, run the
// dependency check (5 s), fetch remote settings (12 h cache, 5 s), and on the main thread write
// the fetched values into the configuration and log "DoFetchRemoteData_" + the outcome.
// The interface flow controller runs the same routine inside its own start-up sequence; until
// it does, this component on the main scene runs it.
#pragma once

#include "engine/object/Component.h"
#include "game/analytics/BackendStatus.h"

namespace lurk {

class BackendStartup : public Component {
 public:
  static Routine DoStartBackend();
  // Main thread: applies a finished fetch (values only on Completed) and logs its event.
  static void OnFetchFinished(BackendStatus status);

  void Start() override;
};

}  // namespace lurk
