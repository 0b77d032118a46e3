// Frame time of a World: scaled and unscaled deltas, the fixed step, the global time scale.
// Inside a fixed step deltaTime reads as fixedDeltaTime, as behaviours expect.
#pragma once

#include <cstdint>

namespace lurk {

struct Time {
  float deltaTime = 0.0f;  // scaled, clamped by maximumDeltaTime
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float time = 0.0f;  // scaled seconds since start
  float unscaledTime = 0.0f;
  double realtimeSinceStartup = 0.0;  // wall clock seconds (injectable clock)
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  int vSyncCount = 0;
  bool inFixedTimeStep = false;
};

}  // namespace lurk
