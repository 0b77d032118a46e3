#include "Sounds.h"

namespace synth {

// Loudness targets in LUFS. Music: both loops at -14 integrated; the game plays them at volume
// 0.38 (about -22 in the room). Effects by their loudest 400 ms, set against that: blows about
// 8 dB over the music (the middle of 6-10, with room for the distance and the variations), the
// alarm over them, the body's fall and the item sounds around it, the result screen's crowd and
// the interface under it (the click is short and bright: it still cuts through the crowd),
// footsteps far under.
std::vector<Asset> AllAssets() {
  std::vector<Asset> all;
  // Peaks: 3 dB of room under full scale, the blows 4.5, the click 4 and the steps 8, so that a
  // blow, a click and the music landing together still stay under full scale.
  auto sfx = [&](std::string id, std::function<Buffer()> make, float lufs, float peakDb = -3.0f) {
    all.push_back(Asset{"Sounds", std::move(id), std::move(make), nullptr, lufs, peakDb});
  };
  sfx("sfx_intro", Intro, -18.0f);
  sfx("sfx_click", Click, -20.5f, -4.0f);
  for (int n = 1; n <= 5; ++n)
    sfx(
        "sfx_crowd_oohs_0" + std::to_string(n), [n] { return CrowdOohs(n); }, -20.0f);
  for (int n = 1; n <= 3; ++n)
    sfx(
        "sfx_crowd_applause_0" + std::to_string(n), [n] { return CrowdApplause(n); }, -20.0f);
  sfx(
      "sfx_timer_0", [] { return Timer(0); }, -20.0f);
  sfx(
      "sfx_timer_1", [] { return Timer(1); }, -20.0f);
  // The revive countdown's last step asks for "sfx_timer_-1" (the remainder keeps the sign).
  sfx(
      "sfx_timer_-1", [] { return Timer(-1); }, -20.0f);
  sfx("sfx_unlock", Unlock, -17.0f);
  sfx("sfx_score_count", ScoreCount, -21.0f);
  sfx("sfx_score_complete", ScoreComplete, -18.0f);
  sfx("sfx_score_best", ScoreBest, -17.0f);
  sfx("sfx_score_loop", ScoreLoop, -24.0f);
  sfx("sfx_score_stop", ScoreStop, -21.0f);
  sfx("sfx_toast_notification", ToastNotification, -20.0f);
  sfx("sfx_toast_error", ToastError, -20.0f);
  sfx("sfx_toast_unlock", ToastUnlock, -19.0f);

  for (int n = 1; n <= 4; ++n)
    sfx(
        "sfx_step_0" + std::to_string(n), [n] { return Footstep(n); }, -29.0f, -8.0f);
  sfx("sfx_blow_swish", BlowSwish, -15.5f, -4.5f);
  sfx("sfx_blow_stab", BlowStab, -15.5f, -4.5f);
  sfx("sfx_blow_shot", BlowShot, -14.0f, -4.5f);
  sfx("sfx_blow_blast", BlowBlast, -14.5f, -4.5f);
  sfx("sfx_body_fall", BodyFall, -16.0f, -4.0f);
  sfx("sfx_clean", Clean, -17.0f);
  sfx("sfx_vent_in", VentIn, -16.0f);
  sfx("sfx_vent_out", VentOut, -16.0f);
  sfx("sfx_lights_off", LightsOff, -16.0f);
  sfx("sfx_lights_on", LightsOn, -17.0f);
  sfx("sfx_alarm", Alarm, -13.0f, -3.0f);
  sfx("sfx_task_done", TaskDone, -21.0f);
  sfx("sfx_last_kill", LastKill, -14.0f, -3.0f);
  sfx("sfx_coin", Coin, -20.0f);
  sfx("sfx_heartbeat", Heartbeat, -22.0f);

  all.push_back(Asset{"tracks", "menu", nullptr, MenuTrack, -14.0f, -1.0f});
  all.push_back(Asset{"tracks", "stage", nullptr, StageTrack, -14.0f, -1.0f});
  return all;
}

}  // namespace synth
