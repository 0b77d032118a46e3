// The sound manager over the sounds the build synthesises (found through LURK_BUILD_ASSETS_DIR).
#include "AudioFixture.h"

#include "engine/audio/AudioAssets.h"

#include <gtest/gtest.h>

namespace lurk {
namespace {

using testing::AudioWorld;

// Counts only sources in the shared static pool, so a sound playing on a temporary object adds
// nothing here. An entry without a source or a clip is skipped before its name is read.
int PlayingPooled(const std::string& clipName) {
  int n = 0;
  for (const auto& s : SoundManager::soundObjList)
    if (s.aSource && s.aSource->isPlaying() && s.aSource->clip() && s.aSource->clip()->name == clipName) ++n;
  return n;
}

// Relies on the manager naming a temporary object after its clip behind a fixed prefix. A null
// result is meaningful, because tests use it to show that the object is absent or already gone.
GameObject* FindTemp(World& world, const std::string& name) {
  return world.scene().Find("TempAudio - " + name);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!AudioAssets::ListFolder("Sounds")) GTEST_SKIP() << "the build's sounds are not found";
    // A switch stores its state under its own name, so a value left by an earlier test could
    // otherwise carry over into this one.
    Settings::Main().DeleteAll();
  }
  // Tests call this themselves, because the starting states differ from test to test. Both
  // switches get their state without notifying and before their manager is made, so setting them
  // up does not count as a user's change. The single Step at the end comes before any check of the
  // pool or the intro.
  void Build(bool musicOn = true, bool soundOn = true, bool loadAll = true) {
    musicToggle = audio.MakeToggle("MusicToggle");
    musicToggle->SetIsOnWithoutNotify(musicOn);
    audio.MakeMusic(musicToggle);
    soundToggle = audio.MakeToggle("SoundToggle");
    soundToggle->SetIsOnWithoutNotify(soundOn);
    sound = audio.MakeSound(soundToggle, loadAll);
    audio.world.Step();
  }
  AudioWorld audio;
  // These stay null until Build fills them, so a test must call it before touching a switch or the
  // manager.
  OnOffToggle* musicToggle = nullptr;
  OnOffToggle* soundToggle = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundTest, StartLoadsTheFolderBuildsThePoolAndPlaysTheIntro) {
  Build();
  for (const char* id : {"sfx_intro", "sfx_click", "sfx_crowd_oohs_05", "sfx_timer_1", "sfx_score_best"})
    EXPECT_EQ(SoundManager::allSounds.count(id), 1u) << id;
  // Must be an ASSERT: with an empty pool the test stops here and never calls front() on it.
  ASSERT_EQ(SoundManager::soundObjList.size(), 10u);
  EXPECT_EQ(SoundManager::soundObjList.front().gameObject->name, "SoundObj");
  EXPECT_EQ(PlayingPooled("sfx_intro"), 1);
}

TEST_F(SoundTest, TheIntroNeedsBothSwitchesOn) {
  struct Case {
    bool music, sound;
  };
  // The case with both on is covered by the test above. Each case starts in a fresh world of its
  // own, and the fixture's audio is left without managers.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    AudioWorld local;
    OnOffToggle* m = local.MakeToggle("MusicToggle");
    m->SetIsOnWithoutNotify(c.music);
    local.MakeMusic(m);
    OnOffToggle* s = local.MakeToggle("SoundToggle");
    s->SetIsOnWithoutNotify(c.sound);
    local.MakeSound(s);
    local.world.Step();
    EXPECT_EQ(PlayingPooled("sfx_intro"), 0) << "music " << c.music << " sound " << c.sound;
  }
}

TEST_F(SoundTest, TheSoundSwitchSilencesEverythingAndClicksWhenTurnedOn) {
  Build(true, false);
  SoundManager::Play("sfx_unlock");
  EXPECT_EQ(PlayingPooled("sfx_unlock"), 0);
  // Unlike the silent setter in Build, this one notifies, and the click expected next comes from
  // that change.
  soundToggle->SetIsOn(true);
  EXPECT_EQ(PlayingPooled("sfx_click"), 1);
  SoundManager::Play("sfx_unlock");
  EXPECT_EQ(PlayingPooled("sfx_unlock"), 1);
  // The default of -1 tells a missing entry apart from a stored 0 or 1.
  EXPECT_EQ(Settings::Main().GetInt("SoundToggle", -1), 1) << "the switch is stored under its name";
}

TEST_F(SoundTest, ADestroyedSwitchCountsAsOff) {
  Build();
  // The switch was on when destroyed, so the silence below comes from its absence and not from an
  // off state.
  audio.world.scene().Destroy(soundToggle->gameObject());
  audio.world.Step();
  SoundManager::Play("sfx_unlock");
  EXPECT_EQ(PlayingPooled("sfx_unlock"), 0);
}

TEST_F(SoundTest, BusyPoolOverflowsToATemporarySourceThatGoesAfterTheClip) {
  Build();
  audio.Seconds(2.0f);  // the intro is over
  // Ten different long sounds (one sound does not stack on itself that often) take the pool.
  const char* ids[] = {"sfx_crowd_applause_01", "sfx_crowd_applause_02", "sfx_crowd_applause_03",
                       "sfx_crowd_oohs_01",     "sfx_crowd_oohs_02",     "sfx_crowd_oohs_03",
                       "sfx_crowd_oohs_04",     "sfx_crowd_oohs_05",     "sfx_score_best",
                       "sfx_last_kill"};
  int pooled = 0;
  // No time passes between these calls, so all the sounds overlap. Each id is counted right after
  // its own Play; ten ids at one pooled source each give 10, which leaves no source free for the
  // click.
  for (const char* id : ids) {
    SoundManager::Play(id);
    pooled += PlayingPooled(id);
  }
  EXPECT_EQ(pooled, 10);
  // Checked beforehand so that the object found after Play is known to come from that call.
  EXPECT_EQ(FindTemp(audio.world, "sfx_click"), nullptr);
  SoundManager::Play("sfx_click");
  GameObject* temp = FindTemp(audio.world, "sfx_click");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->transform().parent(), &sound->gameObject()->transform());
  EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
  // The extra 0.05 s carries the clock just past the clip's end, after which the temporary object
  // must be gone.
  audio.Seconds(SoundManager::allSounds["sfx_click"]->length() + 0.05f);
  EXPECT_EQ(FindTemp(audio.world, "sfx_click"), nullptr);
}

// A score counting up asks for its tick every frame: the ticks must not pile up into a roar
// (dozens at once clipped the mix at a stage's end).
TEST_F(SoundTest, OneSoundDoesNotPileUpOnItself) {
  Build();
  audio.Seconds(2.0f);
  auto sounding = [] { return PlayingPooled("sfx_score_count"); };  // each on a free source of its own
  SoundManager::Play("sfx_score_count");
  SoundManager::Play("sfx_score_count");
  EXPECT_EQ(sounding(), 1) << "not again at the same moment";
  // Thirty frames at 1/60 s make half a second of requests, one per frame. The equality below
  // checks both sides: later requests do get through, and they stop at the limit.
  for (int frame = 0; frame < 30; ++frame) {
    audio.Seconds(1.0f / 60.0f);
    SoundManager::Play("sfx_score_count");
  }
  EXPECT_EQ(sounding(), SoundManager::kMaxInstances);
  // Nothing is requested during this wait, so even the instance started last has run its full
  // length by the end of it.
  audio.Seconds(SoundManager::allSounds["sfx_score_count"]->length() + 0.05f);
  EXPECT_EQ(sounding(), 0);
  SoundManager::Play("sfx_score_count");
  EXPECT_EQ(sounding(), 1) << "and as soon as the others end, it plays again";
}

TEST_F(SoundTest, APooledSourceThatPlayedTheClipIsPickedFirst) {
  Build();
  audio.Seconds(2.0f);
  SoundManager::Play("sfx_timer_0");
  SoundManager::Play("sfx_timer_1");
  // Holding the source itself lets the last check ask about this very one. PlayingPooled would be
  // satisfied by any source playing the clip.
  AudioSource* first = nullptr;
  for (const auto& s : SoundManager::soundObjList)
    if (s.aSource->clip() && s.aSource->clip()->name == "sfx_timer_1") first = s.aSource.Get();
  ASSERT_NE(first, nullptr);
  audio.Seconds(0.5f);
  SoundManager::Play("sfx_timer_1");
  EXPECT_TRUE(first->isPlaying());
}

TEST_F(SoundTest, UnknownIdsAndFoldersAreReported) {
  Build();
  LogCapture log;
  SoundManager::Play("sfx_nope");
  EXPECT_TRUE(
      log.Contains("[SoundManager]  There is no sound file with the name [sfx_nope] in any of the Resources "
                   "folders.\n Check that "
                   "the spelling of the fileName (without the extension) is correct or if the file exists in "
                   "under a Resources "
                   "folder"));
  SoundManager::LoadAllSounds("NoSuchFolder");
  EXPECT_TRUE(log.Contains("[LoadAllSounds] NoSuchFolder is not correct!?"));
  // A path that steps upwards gets the same message as a folder that does not exist.
  SoundManager::LoadAllSounds("../Sounds");
  EXPECT_TRUE(log.Contains("[LoadAllSounds] ../Sounds is not correct!?"));
}

TEST_F(SoundTest, WithoutLoadingAtStartEffectsLoadOnFirstUseOnTemporarySources) {
  // The map is static and can still hold clips from earlier tests. Without clearing it, the count
  // checks below could pass with nothing loaded on first use.
  SoundManager::allSounds.clear();
  Build(true, true, false);
  // With no pool there is no source to reuse, so the sounds below are looked up as temporary
  // objects instead.
  EXPECT_TRUE(SoundManager::soundObjList.empty());
  EXPECT_EQ(SoundManager::allSounds.count("sfx_intro"), 1u) << "the intro was loaded when first played";
  EXPECT_NE(FindTemp(audio.world, "sfx_intro"), nullptr);
  SoundManager::Play("sfx_score_stop");
  EXPECT_EQ(SoundManager::allSounds.count("sfx_score_stop"), 1u);
  EXPECT_NE(FindTemp(audio.world, "sfx_score_stop"), nullptr);
}

// Uses no fixture, so no manager is built here. The first check also requires that earlier tests
// left no instance behind; Play must then return without even logging.
TEST(SoundWithoutInstance, PlayDoesNothing) {
  ASSERT_EQ(SoundManager::instance, nullptr);
  LogCapture log;
  SoundManager::Play("sfx_click");
  EXPECT_EQ(SoundManager::TAG(), "");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace lurk
