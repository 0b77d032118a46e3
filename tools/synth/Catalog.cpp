#include "Sounds.h"

namespace synth {

// Loudness targets in dBFS: effects by their loudest 100 ms (together at -16, crowds and small
// ticks a little under), music by its average level (the menu at -21, the stage quieter at -24).
std::vector<Asset> AllAssets() {
  std::vector<Asset> all;
  auto sfx = [&](std::string id, std::function<Buffer()> make, float loudness = -16.0f) {
    all.push_back(Asset{"Sounds", std::move(id), std::move(make), loudness, false});
  };
  sfx("sfx_intro", Intro);
  sfx("sfx_click", Click, -18.0f);
  for (int n = 1; n <= 5; ++n)
    sfx(
        "sfx_crowd_oohs_0" + std::to_string(n), [n] { return CrowdOohs(n); }, -18.0f);
  for (int n = 1; n <= 3; ++n)
    sfx(
        "sfx_crowd_applause_0" + std::to_string(n), [n] { return CrowdApplause(n); }, -18.0f);
  sfx(
      "sfx_timer_0", [] { return Timer(0); }, -17.0f);
  sfx(
      "sfx_timer_1", [] { return Timer(1); }, -17.0f);
  // The revive countdown's last step asks for "sfx_timer_-1" (the remainder keeps the sign).
  sfx(
      "sfx_timer_-1", [] { return Timer(-1); }, -17.0f);
  sfx("sfx_unlock", Unlock);
  sfx("sfx_score_count", ScoreCount, -18.0f);
  sfx("sfx_score_complete", ScoreComplete);
  sfx("sfx_score_best", ScoreBest);
  sfx("sfx_score_loop", ScoreLoop, -20.0f);
  sfx("sfx_score_stop", ScoreStop, -18.0f);
  sfx("sfx_toast_notification", ToastNotification, -18.0f);
  sfx("sfx_toast_error", ToastError, -18.0f);
  sfx("sfx_toast_unlock", ToastUnlock, -17.0f);
  all.push_back(Asset{"tracks", "menu", MenuTrack, -21.0f, true});
  all.push_back(Asset{"tracks", "stage", StageTrack, -24.0f, true});
  return all;
}

}  // namespace synth
