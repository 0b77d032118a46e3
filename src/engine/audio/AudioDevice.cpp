/*
 * Chooses which device a caller gets and keeps the device's time base. An audible output is tried
 * first, with silence as the fallback.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/log/Log.h"

#include <chrono>

namespace lurk {

std::unique_ptr<AudioDevice> AudioDevice::Create(bool silent) {
  // Headless runs are for speed and checks of the game itself: nothing is mixed.
  if (silent) return CreateSilent();
  if (auto output = CreateOutput()) return output;
  Log::Warning("[Audio] No audio output device could be opened; the game runs without sound");
  return CreateSilent();
}

std::unique_ptr<AudioDevice> AudioDevice::CreateOutput() { return OpenAlAudioDevice::OpenOutput(); }
std::unique_ptr<AudioDevice> AudioDevice::CreateRendered() { return OpenAlAudioDevice::OpenRendered(); }
std::unique_ptr<AudioDevice> AudioDevice::CreateSilent() { return std::make_unique<SilentAudioDevice>(); }

void AudioDevice::SetClock(Clock clock) {
  // Read before the clock is swapped, so elapsed time carries over. If 12 s have passed and the
  // new clock reads 100, openedAt_ becomes 88 and the difference stays 12.
  const double since = SecondsSinceOpen();
  clock_ = std::move(clock);
  openedAt_ = Now() - since;
  OnClockChanged();
}

double AudioDevice::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace lurk
