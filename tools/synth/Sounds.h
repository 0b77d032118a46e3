// The game's sound effects and music loops, each a function of its id (and a seed for variants).
#pragma once

#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace synth {

struct Asset {
  std::string folder;  // "Sounds" or "tracks"
  std::string id;      // file name without extension
  std::function<Buffer()> make;
  float loudnessDb;  // target: loudest 100 ms for effects, whole-file RMS for music
  bool music;
};

std::vector<Asset> AllAssets();

// Effects.
Buffer Intro();
Buffer Click();
Buffer CrowdOohs(int variant);
Buffer CrowdApplause(int variant);
Buffer Timer(int which);
Buffer Unlock();
Buffer ScoreCount();
Buffer ScoreComplete();
Buffer ScoreBest();
Buffer ScoreLoop();
Buffer ScoreStop();
Buffer ToastNotification();
Buffer ToastError();
Buffer ToastUnlock();

// Music loops (their length is a whole number of bars; they loop without a seam).
Buffer MenuTrack();
Buffer StageTrack();

}  // namespace synth
