// The sounds and music the build synthesises: every id the game plays exists, decodes, sits at a
// sensible level without clipping, and the music loops without a click.
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lurk {
namespace {

struct Levels {
  double peakDb, rmsDb;
};

Levels Measure(const PcmData& pcm) {
  double peak = 0, sum = 0;
  for (std::int16_t s : pcm.samples) {
    const double v = s / 32768.0;
    peak = std::max(peak, std::fabs(v));
    sum += v * v;
  }
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, pcm.samples.size())));
  return {20 * std::log10(std::max(peak, 1e-9)), 20 * std::log10(std::max(rms, 1e-9))};
}

// Share of the energy above 8 kHz, in dB below the whole (a fourth-order high-pass at 8 kHz).
double HighBandDb(const PcmData& pcm) {
  const double w = 2 * 3.14159265358979 * 8000.0 / pcm.sampleRate, c = std::cos(w),
               alpha = std::sin(w) / (2 * 0.7071);
  const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0,
               a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  double z[2][2] = {{0, 0}, {0, 0}}, high = 0, all = 0;
  for (std::int16_t s : pcm.samples) {
    double x = s / 32768.0;
    all += x * x;
    for (auto& st : z) {
      const double y = b0 * x + st[0];
      st[0] = b1 * x - a1 * y + st[1];
      st[1] = b2 * x - a2 * y;
      x = y;
    }
    high += x * x;
  }
  return 10 * std::log10(std::max(high, 1e-12) / std::max(all, 1e-12));
}

TEST(SoundAssets, EveryEffectTheGamePlaysIsThereAtASensibleLevel) {
  if (!AudioAssets::ListFolder("Sounds")) GTEST_SKIP() << "the build's sounds are not found";
  std::vector<std::string> ids = {"sfx_intro",       "sfx_click",          "sfx_timer_0",
                                  "sfx_timer_1",     "sfx_timer_-1",       "sfx_unlock",
                                  "sfx_score_count", "sfx_score_complete", "sfx_score_best",
                                  "sfx_score_loop",  "sfx_score_stop",     "sfx_toast_notification",
                                  "sfx_toast_error", "sfx_toast_unlock"};
  for (int n = 1; n <= 5; ++n) ids.push_back("sfx_crowd_oohs_0" + std::to_string(n));
  for (int n = 1; n <= 3; ++n) ids.push_back("sfx_crowd_applause_0" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) ids.push_back("sfx_step_0" + std::to_string(n));
  for (const char* id :
       {"sfx_blow_swish", "sfx_blow_stab", "sfx_blow_shot", "sfx_blow_blast", "sfx_body_fall", "sfx_clean",
        "sfx_vent_in", "sfx_vent_out", "sfx_lights_off", "sfx_lights_on", "sfx_alarm", "sfx_task_done",
        "sfx_last_kill", "sfx_coin", "sfx_heartbeat"})
    ids.emplace_back(id);
  for (const std::string& id : ids) {
    auto clip = AudioClip::Load("Sounds/" + id);
    ASSERT_TRUE(clip) << id;
    EXPECT_EQ(clip->name, id);
    EXPECT_GT(clip->length(), 0.03f) << id;
    EXPECT_LT(clip->length(), 5.0f) << id;
    const Levels l = Measure(clip->pcm());
    EXPECT_LE(l.peakDb, -0.9) << id << " clips";
    EXPECT_GT(l.peakDb, -20.0) << id << " is too quiet";
    EXPECT_GT(l.rmsDb, -35.0) << id;
    EXPECT_LT(HighBandDb(clip->pcm()), -20.0) << id << " is harsh above 8 kHz";
  }
}

// The tracks' loudness itself (-14 LUFS, true peak under -1 dBTP) is measured by the synthesiser
// when it makes them; here: stereo, at a level near that, and seamless.
TEST(SoundAssets, MusicLoopsAreStereoLoudAndLoopWithoutAClick) {
  if (!AudioAssets::ListFolder("tracks")) GTEST_SKIP() << "the build's music is not found";
  for (const char* id : {"tracks/menu", "tracks/stage"}) {
    auto clip = AudioClip::Load(id);
    ASSERT_TRUE(clip) << id;
    EXPECT_GE(clip->length(), 30.0f) << id;
    EXPECT_LE(clip->length(), 60.0f) << id;
    const PcmData& pcm = clip->pcm();
    ASSERT_EQ(pcm.channels, 2) << id;
    const Levels l = Measure(pcm);
    EXPECT_LE(l.peakDb, -0.9) << id;
    EXPECT_GT(l.rmsDb, -20.0) << id;
    EXPECT_LT(l.rmsDb, -12.0) << id;
    // The two sides differ: the track is really stereo.
    double side = 0, all = 0;
    for (std::size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
      const double d = pcm.samples[i] - pcm.samples[i + 1], s = pcm.samples[i] + pcm.samples[i + 1];
      side += d * d;
      all += s * s;
    }
    EXPECT_GT(side, all * 0.01) << id << " is mono";
    // On each side, the jump from the last sample to the first is no bigger than the usual step.
    const std::size_t n = pcm.samples.size();
    for (std::size_t c = 0; c < 2; ++c) {
      double typical = 0;
      for (std::size_t i = c + 2; i < n; i += 2) typical += std::abs(pcm.samples[i] - pcm.samples[i - 2]);
      typical /= static_cast<double>(n / 2 - 1);
      const double seam = std::abs(pcm.samples[c] - pcm.samples[n - 2 + c]);
      EXPECT_LT(seam, 6 * typical + 64) << id << " clicks at the loop point";
    }
  }
}

}  // namespace
}  // namespace lurk
