/*
 * Drives the static music calls against one AudioSource on a silent device, then reads its volume,
 * pitch, position and clip after a stretch of stepped frames. Fades, delays and timeouts thus run
 * on simulated time at 60 frames a second, while the packaged track also needs real time for its
 * worker thread. The stored settings, the latency and the event handlers outlive a single test, so
 * they are reset or removed around each use. The full volume throughout is 0.75, the level to
 * which each completed fade returns.
 */
#include "AudioFixture.h"

#include "engine/platform/Resources.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameStateManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lurk {
namespace {

using testing::AudioWorld;
using testing::Tone;

// Gives each test a switch, a music manager wired to it and the source it plays through. The raw
// pointers refer to objects in the world held by audio, so they are good only as long as the
// fixture.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch is stored under its object name, so a value left at off by an earlier test would
    // start this one silent. Clearing has to come before the switch is made.
    Settings::Main().DeleteAll();
    // A static value: tests set it to 0.3 and 20, which would otherwise delay or fail later plays.
    MusicManager::latency = 0.0f;
    toggle = audio.MakeToggle("MusicToggle");
    music = audio.MakeMusic(toggle);
    audio.world.Step();
    source = MusicManager::AudioSourceReal();
    ASSERT_NE(source, nullptr);
  }

  // Starts a 10 s track and lets the fade finish.
  void StartTrack() {
    // The clip is named menu, which matters to the tests that call Init again with the same or
    // another name.
    MusicManager::Init(nullptr, Tone("menu", 10.0f), true, 0.0f);
    audio.Seconds(1.0f);
  }

  AudioWorld audio;
  OnOffToggle* toggle = nullptr;
  MusicManager* music = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(MusicTest, PlayWaitsForPlaybackThenFadesInWhenTheSwitchIsOn) {
  source->SetClip(Tone("menu", 10.0f));
  int reports = 0;
  bool result = false;
  MusicManager::latency = 0.3f;
  MusicManager::Play([&](bool ok) { ++reports, result = ok; }, 0.0f, true, 0.5f, 0.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.0f);
  audio.Seconds(0.25f);
  EXPECT_EQ(reports, 0) << "reported before the position passed the latency";
  audio.Seconds(0.1f);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(result);
  audio.Seconds(0.25f);
  EXPECT_GT(source->volume(), 0.2f);
  EXPECT_LT(source->volume(), 0.7f);
  audio.Seconds(0.5f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

// The report tells whether playback started, not whether it can be heard, so a switched-off play
// still succeeds and the track runs on at volume zero.
TEST_F(MusicTest, PlayWithTheSwitchOffReportsButStaysSilent) {
  toggle->SetIsOn(false);
  source->SetClip(Tone("menu", 10.0f));
  bool result = false;
  MusicManager::Play([&](bool ok) { result = ok; }, 0.0f, true, 0.5f, 0.0f);
  audio.Seconds(2.0f);
  EXPECT_TRUE(result);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.0f);
}

// The wait is bounded: nothing is reported at 4.9 s, and a single failure has arrived by 5.2 s.
// Callers can therefore count on an answer even if the clip has no data.
TEST_F(MusicTest, ASourceThatNeverStartsFailsAfterFiveSeconds) {
  LogCapture log;
  auto broken = Tone("broken", 10.0f);
  broken->UnloadAudioData();  // nothing to play: the source never starts
  source->SetClip(broken);
  int reports = 0;
  bool result = true;
  MusicManager::Play([&](bool ok) { ++reports, result = ok; }, 0.0f, true, 0.5f, 0.0f);
  audio.Seconds(4.9f);
  EXPECT_EQ(reports, 0);
  audio.Seconds(0.3f);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(result);
  EXPECT_TRUE(log.Contains("Play Music failed!"));
  EXPECT_EQ(source->volume(), 0.0f);
}

// Here the source does play, so the first wait passes and the second one times out, which the
// different log text shows. A 3 s clip cannot reach position 20.
TEST_F(MusicTest, APositionThatNeverPassesTheLatencyFailsAfterFiveSeconds) {
  LogCapture log;
  source->SetClip(Tone("menu", 3.0f));
  MusicManager::latency = 20.0f;  // beyond the clip: the position wraps before it gets there
  bool result = true;
  MusicManager::Play([&](bool ok) { result = ok; }, 0.0f, true, 0.5f, 0.0f);
  audio.Seconds(5.2f);
  EXPECT_FALSE(result);
  EXPECT_TRUE(log.Contains("Play Music -> wait latency failed!"));
}

// A new play replaces the pending wait of the one before, and the dropped callback is not called,
// not even with false. Code that waits on the first report must allow for this.
TEST_F(MusicTest, TwoPlaysLeaveOneWaitForTheSecond) {
  source->SetClip(Tone("menu", 10.0f));
  int first = 0, second = 0;
  MusicManager::Play([&](bool) { ++first; }, 0.0f, true, 0.5f, 0.0f);
  MusicManager::Play([&](bool) { ++second; }, 0.0f, true, 0.5f, 0.0f);
  audio.Seconds(1.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The last argument is the delay and the second the start position: silent at 0.4 s, playing at
// 0.6 s, from 2.0 s into the clip.
TEST_F(MusicTest, PlayAfterADelayWaitsInRealTime) {
  source->SetClip(Tone("menu", 10.0f));
  audio.world.time().timeScale = 0.0f;  // a paused game: the delay still runs out
  MusicManager::Play(nullptr, 2.0f, true, 0.5f, 0.5f);
  audio.Seconds(0.4f);
  EXPECT_FALSE(source->isPlaying());
  audio.Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(source->time(), 2.0f);
}

// Halfway through the 1.5 s fade, pitch and volume hold the same value. Once stopped, both go back
// to their normal levels, so the next play does not begin slow or silent.
TEST_F(MusicTest, StopWithPitchSlowsDownAsItFadesThenResets) {
  StartTrack();
  ASSERT_FLOAT_EQ(source->volume(), 0.75f);
  int done = 0;
  MusicManager::Stop([&] { ++done; }, true, 1.5f);
  audio.Seconds(0.75f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->volume(), 0.1f);
  EXPECT_LT(source->volume(), 0.6f);
  EXPECT_FLOAT_EQ(source->pitch(), source->volume()) << "the music slows down with the fade";
  audio.Seconds(0.8f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

// With nothing to fade, the callback runs inside the call, before any frame is stepped. StartTrack
// in each pass also shows that a stopped track can be started again.
TEST_F(MusicTest, StopAtOnceWhenSilentOrWithoutFade) {
  struct Case {
    const char* what;
    float volume, fade;
  };
  for (const Case c : {Case{"silent source", 0.0f, 1.5f}, Case{"no fade", 0.75f, 0.0f}}) {
    StartTrack();
    // The first case needs this zero, since its 1.5 s fade would otherwise take frames to finish.
    source->SetVolume(c.volume);
    int done = 0;
    MusicManager::Stop([&] { ++done; }, true, c.fade);
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_FALSE(source->isPlaying()) << c.what;
  }
}

// Clips are compared by name, not by object. A second menu clip of 5 s is ignored and reported as
// success, while a clip called stage replaces the first after a short fade-out.
TEST_F(MusicTest, InitKeepsAClipOfTheSameNameAndSwapsAnother) {
  int changes = 0;
  MusicManager::OnClipChanged.Add(
      Delegate<void(const std::string&)>(this, [&](const std::string&) { ++changes; }));
  StartTrack();
  auto first = MusicManager::AudioClip();
  ASSERT_TRUE(first);
  EXPECT_EQ(changes, 1);

  bool reported = false;
  MusicManager::Init([&](bool ok) { reported = ok; }, Tone("menu", 5.0f), true, 0.0f);
  EXPECT_TRUE(reported);
  EXPECT_EQ(MusicManager::AudioClip(), first) << "same name: not reloaded";
  EXPECT_EQ(changes, 1);

  auto next = Tone("stage", 10.0f);
  // The swap falls between 0.1 s and 0.4 s after this call, so AudioClip still returns the old
  // track just after Init.
  MusicManager::Init(nullptr, next, true, 0.0f);
  audio.Seconds(0.1f);
  EXPECT_EQ(MusicManager::AudioClip(), first) << "the old track fades out first";
  audio.Seconds(0.3f);
  EXPECT_EQ(MusicManager::AudioClip(), next);
  EXPECT_EQ(source->clip(), next);
  EXPECT_FALSE(first->loaded()) << "only one track is held in memory";
  EXPECT_EQ(changes, 2);
  audio.Seconds(1.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
  // The event outlives the test and the handler refers to the local counter, so it is removed by
  // its owner.
  MusicManager::OnClipChanged.RemoveAllOf(this);
}

// The switch changes only the volume; the source keeps running, so the track goes on from where it
// has got to and not from its start.
TEST_F(MusicTest, TheSwitchFadesTheMusicOutAndBackIn) {
  StartTrack();
  toggle->SetIsOn(false);
  audio.Seconds(0.6f);
  EXPECT_EQ(source->volume(), 0.0f);
  EXPECT_TRUE(source->isPlaying());
  toggle->SetIsOn(true);
  audio.Seconds(0.2f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

// Resuming sets the volume to zero first and then fades in over the given second, but only with
// the switch on.
TEST_F(MusicTest, PauseAndUnPauseFollowTheSwitch) {
  StartTrack();
  MusicManager::Pause();
  EXPECT_FALSE(source->isPlaying());
  MusicManager::UnPause(1.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.0f);
  audio.Seconds(1.1f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);

  toggle->SetIsOn(false);
  audio.Seconds(0.6f);
  MusicManager::Pause();
  MusicManager::UnPause(1.0f);
  audio.Seconds(1.1f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.0f) << "switched off: resumes silently";
}

// A stopped source has no pause to resume from, so UnPause has to start it anew and then fade in
// as usual.
TEST_F(MusicTest, UnPauseAfterAStopStartsTheTrackAgain) {
  StartTrack();
  MusicManager::Stop(nullptr, false, 0.25f);  // before a stage is prepared
  audio.Seconds(0.5f);
  ASSERT_FALSE(source->isPlaying());
  MusicManager::UnPause(1.0f);  // the stage starts playing
  EXPECT_TRUE(source->isPlaying());
  audio.Seconds(1.1f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

// With the time scale at zero the change still advances: at half of the 1 s the pitch is between
// its ends, 1.0 and 0.5.
TEST_F(MusicTest, SetPitchRunsOnRealTime) {
  StartTrack();
  audio.world.time().timeScale = 0.0f;
  std::vector<float> updates;
  int done = 0;
  MusicManager::SetPitch(
      0.5f, 1.0f, [&] { ++done; }, [&](float v) { updates.push_back(v); });
  audio.Seconds(0.5f);
  EXPECT_GT(source->pitch(), 0.55f);
  EXPECT_LT(source->pitch(), 0.9f);
  audio.Seconds(0.6f);
  EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
  EXPECT_EQ(done, 1);
  ASSERT_FALSE(updates.empty());
  EXPECT_FLOAT_EQ(updates.back(), 0.75f) << "updates carry the volume";

  // A duration of zero sets the pitch within the call, and both callbacks may be null.
  MusicManager::SetPitch(1.0f, 0.0f, nullptr, nullptr);
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
}

// Covers three answers from Load: a packaged track decoded over several frames, the track that is
// already current, and a name that is not found.
TEST_F(MusicTest, LoadMakesAPackagedTrackCurrentAndAnswersItsStatus) {
  if (!Resources::Resolve("tracks/stage", ResourceKind::AudioClip))
    GTEST_SKIP() << "the build's music is not found";
  audio.world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  GameStateManager::Idle();
  std::vector<std::pair<std::string, FileStatus>> answers;
  auto answer = [&](MusicManager::Clip clip, FileStatus status) {
    answers.emplace_back(clip ? clip->name : "none", status);
  };
  // The track decodes on a worker thread: step frames until it has answered.
  auto stepUntilAnswers = [&](std::size_t n) {
    // The limit makes a missing answer fail the size check that follows instead of hanging the
    // run.
    for (int i = 0; i < 5000 && answers.size() < n; ++i) {
      audio.world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  music->StartRoutine(MusicManager::Load(answer, "stage", "", true, false));
  stepUntilAnswers(1);
  // The extra second would expose a second answer to the same load.
  audio.Seconds(1.0f);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(std::string("stage"), FileStatus::Success));
  EXPECT_EQ(MusicManager::AudioClip()->name, "stage");
  EXPECT_TRUE(source->isPlaying());

  music->StartRoutine(MusicManager::Load(answer, "stage", "", true, false));
  // No frame is stepped before this check, so the answer must come while the routine is being
  // started.
  ASSERT_EQ(answers.size(), 2u) << "the current track answers at once";
  EXPECT_EQ(answers[1].first, "stage");

  music->StartRoutine(MusicManager::Load(answer, "no_such_track", "", true, false));
  stepUntilAnswers(3);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], std::make_pair(std::string("none"), FileStatus::NotFound));
  EXPECT_EQ(MusicManager::AudioClip()->name, "stage") << "a failed load leaves the track in place";
}

// The inner block destroys the first world before the second is built, so only the stored setting
// can carry the value over.
TEST(MusicSwitch, IsStoredUnderItsObjectNameAcrossLaunches) {
  Settings::Main().DeleteAll();
  {
    AudioWorld audio;
    OnOffToggle* toggle = audio.MakeToggle("MusicToggle");
    audio.MakeMusic(toggle);
    audio.world.Step();
    EXPECT_TRUE(MusicManager::IsOn());
    toggle->SetIsOn(false);
  }
  // The default of -1 tells a stored off, 0, from a key that was not written.
  EXPECT_EQ(Settings::Main().GetInt("MusicToggle", -1), 0);
  AudioWorld relaunch;
  relaunch.MakeMusic(relaunch.MakeToggle("MusicToggle"));
  relaunch.world.Step();
  EXPECT_FALSE(MusicManager::IsOn());
}

// With no manager in place, Stop still runs its callback, so a caller that waits for the music to
// end is not left hanging. The other calls do nothing and the getters give fixed defaults.
TEST(MusicWithoutInstance, AnswersDefaultsAndDoesNothing) {
  ASSERT_EQ(MusicManager::instance, nullptr);
  EXPECT_EQ(MusicManager::AudioSourceReal(), nullptr);
  EXPECT_EQ(MusicManager::MaxVolume(), 1.0f);
  EXPECT_TRUE(MusicManager::IsOn());
  EXPECT_FALSE(MusicManager::IsPlaying());
  int done = 0;
  MusicManager::Stop([&] { ++done; }, true, 1.0f);
  MusicManager::Play(nullptr, 0.0f, true, 0.5f, 0.0f);
  MusicManager::UnPause(1.0f);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace lurk

namespace lurk {
namespace {

// The setting and the visible control share one object and follow each other in both directions;
// the value stored beforehand wins over the control's own state at start.
TEST(MusicSwitch, AToggleControlOnTheSwitchShowsAndChangesTheStoredValue) {
  Settings::Main().DeleteAll();
  Settings::Main().SetInt("MusicToggle", 0);
  testing::AudioWorld audio;
  GameObject* go = audio.world.scene().CreateGameObject("MusicToggle");
  // Kept inactive until both components are added, so that neither wakes without the other.
  go->SetActive(false);
  OnOffToggle* setting = go->AddComponent<OnOffToggle>();
  Toggle* control = go->AddComponent<Toggle>();
  go->SetActive(true);
  audio.MakeMusic(setting);
  audio.world.Step();
  EXPECT_FALSE(control->isOn()) << "the control shows the stored value";
  control->SetIsOn(true);  // the player taps it
  EXPECT_TRUE(setting->isOn());
  EXPECT_TRUE(MusicManager::IsOn());
  EXPECT_EQ(Settings::Main().GetInt("MusicToggle", -1), 1);
  setting->SetIsOn(false);
  EXPECT_FALSE(control->isOn());
}

}  // namespace
}  // namespace lurk
