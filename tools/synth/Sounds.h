// The game's sound effects and music loops, each a function of its id (and a seed for variants).
#pragma once

#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace synth {

struct Asset {
  std::string folder;                 // "Sounds" or "tracks"
  std::string id;                     // file name without extension
  std::function<Buffer()> make;       // an effect: mono, so the game can place it in the room
  std::function<Stereo()> makeMusic;  // a music loop: stereo
  float lufs;  // target: the loudest 400 ms (momentary) of an effect, the integrated loudness of music
  float peakDb = -1.0f;  // true-peak ceiling; effects that sound together with others keep more room
  bool music() const { return static_cast<bool>(makeMusic); }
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

// Gameplay: every action of the impostor, and what the crew does about it.
Buffer Footstep(int variant);
Buffer BlowSwish();  // bare hands, the katana
Buffer BlowStab();   // the knife
Buffer BlowShot();   // the pistol
Buffer BlowBlast();  // the bazooka
Buffer BodyFall();
Buffer Clean();
Buffer VentIn();
Buffer VentOut();
Buffer LightsOff();
Buffer LightsOn();
Buffer Alarm();  // a crew member has seen a body
Buffer TaskDone();
Buffer LastKill();
Buffer Coin();
Buffer Heartbeat();  // the pulse under the music while a crew member walks to a body

// Music loops (their length is a whole number of bars; they loop without a seam).
Stereo MenuTrack();
Stereo StageTrack();

}  // namespace synth
