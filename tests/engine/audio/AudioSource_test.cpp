// Sources, one-shots and the voice pool, on both headless devices: the silent one and OpenAL
// mixing into memory. Both follow the World's clock, so stepping the World moves playback.
#include "engine/audio/AudioSource.h"
#include "engine/app/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace lurk {
namespace {

// A sine of 0.06 radians per sample, so its pitch goes with the rate: about 211 Hz at 22050 and
// 421 Hz at 44100. The peak of 12000 is some 37% of full scale, which leaves the mix headroom.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds, int rate = 22050) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = rate;
  pcm.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(i) * 0.06));
  return std::make_shared<AudioClip>(name, std::move(pcm));
}

enum class Device { Silent, Rendered };

// Runs every test body once per device, so the expectations must hold for both. A skip in SetUp
// also skips the body, which is why the tests use the pointers without checking them.
class AudioSourceTest : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    std::unique_ptr<AudioDevice> device =
        GetParam() == Device::Silent ? AudioDevice::CreateSilent() : AudioDevice::CreateRendered();
    if (!device) GTEST_SKIP() << "OpenAL cannot render into memory here";
    system = AudioSystem::Install(world, std::move(device));
    GameObject* go = world.scene().CreateGameObject("Speaker");
    source = go->AddComponent<AudioSource>();
    world.Step();
  }
  // Steps in frames of 1/60 s and rounds the count, so a product that lands just under a whole
  // number does not lose a frame: 0.75 s is 45 steps.
  void Seconds(float s) {
    const int frames = static_cast<int>(std::lround(s * 60.0f));
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }

  World world;
  AudioSystem* system = nullptr;
  AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PositionFollowsTheClockTimesPitch) {
  source->SetClip(Tone("tone", 4.0f));
  source->Play();
  Seconds(1.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 1.0f, 0.05f);
  source->SetPitch(0.5f);
  Seconds(1.0f);
  // One second at normal pitch plus one at half pitch: 1.0 + 0.5 = 1.5. The new pitch does not
  // rescale what was already played.
  EXPECT_NEAR(source->time(), 1.5f, 0.06f);
}

TEST_P(AudioSourceTest, PlayStartsAtTheTimeSetBefore) {
  source->SetClip(Tone("tone", 4.0f));
  source->SetTime(2.0f);
  source->Play();
  Seconds(0.5f);
  EXPECT_NEAR(source->time(), 2.5f, 0.05f);
}

TEST_P(AudioSourceTest, EndsOrLoopsAtTheEndOfTheClip) {
  source->SetClip(Tone("tone", 0.5f));
  source->Play();
  // 45 frames run past the 0.5 s clip, so the source ends by itself without a Stop.
  Seconds(0.75f);
  EXPECT_FALSE(source->isPlaying());

  source->SetLoop(true);
  source->Play();
  Seconds(0.75f);
  EXPECT_TRUE(source->isPlaying());
  // The second play starts from zero and wraps once: 0.75 - 0.5 = 0.25.
  EXPECT_NEAR(source->time(), 0.25f, 0.05f);
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseResumes) {
  source->SetClip(Tone("tone", 4.0f));
  source->Play();
  Seconds(1.0f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Seconds(1.0f);
  // A second passed while paused, yet the time stays at 1.0. The half second after UnPause then
  // gives 1.5.
  EXPECT_NEAR(source->time(), 1.0f, 0.05f);
  source->UnPause();
  Seconds(0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 1.5f, 0.05f);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndGiveTheirVoicesBack) {
  auto clip = Tone("blip", 0.3f);
  source->PlayOneShot(clip);
  source->PlayOneShot(clip);
  source->PlayOneShot(clip);
  EXPECT_EQ(source->oneShotCount(), 3);
  // No clip was set, so the one-shots alone make the source count as playing.
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.5f);
  EXPECT_EQ(source->oneShotCount(), 0);
  EXPECT_FALSE(source->isPlaying());

  // Replaying many times reuses the same few voices.
  const int voices = system->voiceCount();
  // Each wait of 0.4 s outlasts the 0.3 s blip, so its voice is free before the next shot. A voice
  // that was not given back would make the pool grow over the 50 rounds.
  for (int i = 0; i < 50; ++i) {
    source->PlayOneShot(clip);
    Seconds(0.4f);
  }
  EXPECT_EQ(system->voiceCount(), voices);
}

TEST_P(AudioSourceTest, StopSilencesOneShotsAndAnInactiveSourcePlaysNothing) {
  source->SetClip(Tone("tone", 4.0f));
  source->Play();
  source->PlayOneShot(Tone("blip", 2.0f));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0);

  // An inactive object ignores the request itself, so isPlaying is false straight away, without a
  // step.
  source->gameObject()->SetActive(false);
  source->Play();
  source->PlayOneShot(Tone("blip", 2.0f));
  EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, UnloadedClipStopsTheSourceAndCannotPlay) {
  auto clip = Tone("tone", 4.0f);
  source->SetClip(clip);
  source->Play();
  Seconds(0.2f);
  clip->UnloadAudioData();
  // The source notices the unloaded clip during a step, not inside the unload call. The clip still
  // reports its length after its samples are gone.
  world.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(clip->length(), 4.0f, 1e-3f);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(Device::Silent, Device::Rendered),
                         [](const auto& info) {
                           // Puts the device's name in the test name in place of an index, so a
                           // failure shows which one it was on.
                           return info.param == Device::Silent ? "Silent" : "Rendered";
                         });

// On the OpenAL device the mix really carries the sound, at the source's volume.
// The music of the main screen is opened, not decoded, when the screen is built: a play asked
// before its decode is done starts by itself once it is (the frames never wait), and a device that
// mixes nothing plays it without decoding at all.
TEST_P(AudioSourceTest, APlayAskedWhileTheClipDecodesStartsWhenItIsReady) {
  auto clip = AudioClip::OpenResource("tracks/menu");
  if (!clip) GTEST_SKIP() << "the build's music is not found";
  auto stopped = AudioClip::OpenResource("tracks/stage");
  ASSERT_TRUE(stopped);
  GameObject* other = world.scene().CreateGameObject("Other");
  // The cancelled play needs a source and a clip of its own, so that its Stop cannot touch the
  // play expected to start.
  AudioSource* cancelled = other->AddComponent<AudioSource>();
  clip->Prefetch();
  stopped->Prefetch();
  source->SetClip(clip);
  source->Play();
  cancelled->SetClip(stopped);
  cancelled->Play();
  cancelled->Stop();
  // The silent device plays at once. On the rendered one a fast decode may already be over, so the
  // waiting state is checked only while the clip still decodes.
  if (GetParam() == Device::Silent) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isWaitingForClip());
  } else if (clip->decoding()) {
    EXPECT_TRUE(source->isWaitingForClip());
    EXPECT_FALSE(source->isPlaying());
  }
  // Keeps stepping while the decodes run, as a game's frames would. The cap of 5000 rounds turns a
  // decode that never ends into a failed test instead of a hang.
  for (int i = 0; i < 5000 && (clip->decoding() || stopped->decoding()); ++i) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The decode may finish after the loop's last step, so one more step lets the waiting source
  // start.
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->isWaitingForClip());
  EXPECT_FALSE(cancelled->isPlaying()) << "a stop cancels the play that waited";
}

TEST(RenderedMix, LoudnessFollowsVolume) {
  auto device = OpenAlAudioDevice::OpenRendered();
  if (!device) GTEST_SKIP() << "OpenAL cannot render into memory here";
  World world;
  AudioSystem* system = AudioSystem::Install(world, std::move(device));
  AudioSource* source = world.scene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone("tone", 2.0f, 44100));
  // Looping keeps the tone sounding, so a quiet reading can only come from the volume.
  source->SetLoop(true);
  source->Play();
  world.StepFrames(3);
  const float full = system->device().LastRms();
  EXPECT_GT(full, 0.05f);
  source->SetVolume(0.0f);
  world.StepFrames(3);
  // Measured against the full reading rather than zero, so the check does not depend on the
  // device's overall gain.
  EXPECT_LT(system->device().LastRms(), full * 0.01f);
  EXPECT_LE(system->device().LastPeak(), 1.0f);
}

// A spatial source is heard from its side of the listener (the scene's +x is on the right) and
// fades with distance; one that is not spatial plays in the middle wherever it stands.
TEST(RenderedMix, SpatialSoundsComeFromTheirSideAndFadeWithDistance) {
  auto owned = OpenAlAudioDevice::OpenRendered();
  if (!owned) GTEST_SKIP() << "OpenAL cannot render into memory here";
  // Taken before the move below, which leaves the unique_ptr empty.
  OpenAlAudioDevice* device = owned.get();
  World world;
  AudioSystem::Install(world, std::move(owned));
  world.scene().CreateGameObject("Ears")->AddComponent<AudioListener>();
  GameObject* speaker = world.scene().CreateGameObject("Speaker");
  AudioSource* source = speaker->AddComponent<AudioSource>();
  source->SetClip(Tone("tone", 2.0f, 44100));
  source->SetLoop(true);
  source->spatial = true;
  source->distance = AudioDistance{5.0f, 60.0f, 2.5f};
  struct Heard {
    float left, right;
  };
  // Moves the speaker, restarts the clip so that each reading begins from the same point of the
  // tone, and returns the loudness of the left (0) and right (1) channels after four frames.
  auto hear = [&](glm::vec3 at, bool spatial) {
    speaker->transform().SetPosition(at);
    source->spatial = spatial;
    source->Stop();
    source->Play();
    world.StepFrames(4);
    return Heard{device->LastSideRms(0), device->LastSideRms(1)};
  };
  const Heard right = hear({5, 0, 0}, true), left = hear({-5, 0, 0}, true);
  EXPECT_GT(right.right, right.left * 2.0f);
  EXPECT_GT(left.left, left.right * 2.0f);
  const Heard ahead = hear({0, 0, 5}, true), far = hear({0, 0, 40}, true);
  // Straight ahead favours neither ear; the 10% tolerance scales with the loudness itself.
  EXPECT_NEAR(ahead.left, ahead.right, ahead.left * 0.1f);
  EXPECT_LT(far.left, ahead.left * 0.25f) << "40 m away is much quieter than 5 m";
  // Placed 30 m to the left, where a spatial sound would be lopsided and faint. Equal sides, and
  // more than twice the level heard at 40 m, show that the position is ignored.
  const Heard flat = hear({-30, 0, 0}, false);
  EXPECT_NEAR(flat.left, flat.right, flat.left * 0.1f);
  EXPECT_GT(flat.left, far.left * 2.0f);
}

// A World without an AudioSystem: sources are inert, never crash.
TEST(NoAudioSystem, SourcesStaySilent) {
  World world;
  AudioSource* source = world.scene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
  source->SetClip(Tone("tone", 1.0f));
  source->Play();
  source->PlayOneShot(Tone("blip", 1.0f));
  // Steps the world as well, so the source's per-frame work also runs without a system to serve
  // it.
  world.StepFrames(2);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace lurk
