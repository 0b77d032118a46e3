#include "engine/audio/SilentAudioDevice.h"

#include <gtest/gtest.h>

namespace lurk {
namespace {

struct SilentDeviceTest : ::testing::Test {
  double now = 0;
  SilentAudioDevice device;
  void SetUp() override {
    device.SetClock([this] { return now; });
  }
};

// Voices and buffers are made and destroyed all through play; a destroyed id must never reach
// whatever takes its slot next, or a stale sound source would steer somebody else's voice.
TEST_F(SilentDeviceTest, ADestroyedIdNeverReachesWhatTakesItsSlot) {
  const AudioBufferId clip = device.CreateBufferOfLength(1, 100, 100);  // one second
  ASSERT_NE(clip, 0u);
  const AudioVoiceId first = device.CreateVoice();
  device.DestroyVoice(first);
  const AudioVoiceId second = device.CreateVoice();
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);

  device.SetBuffer(first, clip);  // the stale id: ignored
  device.Play(first);
  EXPECT_EQ(device.State(second), VoiceState::Stopped);
  EXPECT_EQ(device.State(first), VoiceState::Stopped);

  // A voice id is not a buffer id, and a destroyed buffer silences the voices that held it.
  device.SetBuffer(second, second);
  device.Play(second);
  EXPECT_EQ(device.State(second), VoiceState::Stopped);
  device.SetBuffer(second, clip);
  device.Play(second);
  EXPECT_EQ(device.State(second), VoiceState::Playing);
  device.DestroyBuffer(clip);
  EXPECT_EQ(device.State(second), VoiceState::Stopped);
  EXPECT_EQ(device.Offset(second), 0.0f);
}

TEST_F(SilentDeviceTest, APlayingVoiceFollowsTheClockAndStopsAtItsEnd) {
  const AudioBufferId clip = device.CreateBufferOfLength(1, 100, 100);
  const AudioVoiceId voice = device.CreateVoice();
  device.SetBuffer(voice, clip);
  device.SetPitch(voice, 2.0f);
  device.Play(voice);
  now = 0.25;
  device.Update();
  EXPECT_NEAR(device.Offset(voice), 0.5f, 1e-4f);
  now = 0.6;
  device.Update();
  EXPECT_EQ(device.State(voice), VoiceState::Stopped);
}

}  // namespace
}  // namespace lurk
