// The main scene as the binary builds it: the menu track really plays through OpenAL (mixed into
// memory here) once it has decoded beside the first frames, and the intro effect sounds on the pool.
#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lurk {
namespace {

TEST(MainSceneAudio, TheMenuTrackPlaysAtItsVolume) {
  if (!Resources::Resolve("tracks/menu", ResourceKind::AudioClip))
    GTEST_SKIP() << "the build's music is not found";
  auto device = OpenAlAudioDevice::OpenRendered();
  if (!device) GTEST_SKIP() << "OpenAL cannot render into memory here";
  Settings::Main().DeleteAll();
  World world;
  AudioSystem* system = AudioSystem::Install(world, std::move(device));
  BuildMainScene(world);
  // The loop decodes on a worker beside the first frames and starts once it is ready.
  for (int i = 0; i < 5000 && !MusicManager::IsPlaying(); ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  float loudest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    world.Step();
    loudest = std::max(loudest, system->device().LastRms());
  }
  ASSERT_TRUE(MusicManager::AudioClip());
  EXPECT_EQ(MusicManager::AudioClip()->name, "menu");
  EXPECT_TRUE(MusicManager::IsPlaying());
  EXPECT_FLOAT_EQ(MusicManager::AudioSourceReal()->volume(), MusicManager::MaxVolume());
  EXPECT_FLOAT_EQ(MusicManager::MaxVolume(), 0.38f) << "the loud masters play 8.4 dB down";
  EXPECT_GT(MusicManager::AudioSourceReal()->time(), 1.0f);
  EXPECT_GT(loudest, 0.02f) << "the mix carries the music";
  EXPECT_LT(system->device().LastPeak(), 1.0f) << "nothing clips in the mix";
  EXPECT_EQ(SoundManager::soundObjList.size(), 10u);
}

}  // namespace
}  // namespace lurk
