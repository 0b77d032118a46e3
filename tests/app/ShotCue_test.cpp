// The run's end a set time after something happens in play (the last frame is the picture): it
// waits for the first occurrence only, counts game seconds (a frozen blow does not count) and
// leaves the run alone when the event never comes.
#include "app/ShotCue.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "game/core/EventDispatcher.h"

namespace lurk {
namespace {

struct CueWorld {
  CueWorld() {
    WorldOptions o;
    o.headless = true;
    world = std::make_unique<World>(o);
    cue = world->scene().CreateGameObject("ShotCue")->AddComponent<ShotCue>();
    ShotCue::Parse("vent:0.5", cue->event, cue->seconds);
    world->Step();
  }
  ~CueWorld() { world.reset(); }
  std::unique_ptr<World> world;
  ShotCue* cue = nullptr;
};

TEST(ShotCue, EndsTheRunHalfAGameSecondAfterTheFirstVentAndNotBefore) {
  CueWorld w;
  w.world->StepFrames(120);
  EXPECT_FALSE(w.cue->fired());
  EXPECT_FALSE(w.world->quitRequested()) << "nothing happened yet";
  EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
  w.world->StepFrames(60);
  EXPECT_FALSE(w.cue->fired()) << "another event is not the cue";
  EventDispatcher::Instance().PostEvent(EventID::OnUIVentClick);
  EXPECT_TRUE(w.cue->fired());
  // Frozen time (a blow's hit-stop) does not count towards the wait.
  w.world->time().timeScale = 0.0f;
  w.world->StepFrames(60);
  EXPECT_FALSE(w.world->quitRequested());
  w.world->time().timeScale = 1.0f;
  w.world->StepFrames(25);
  EXPECT_FALSE(w.world->quitRequested());
  EventDispatcher::Instance().PostEvent(EventID::OnUIVentClick);  // a second vent does not restart it
  w.world->StepFrames(10);
  EXPECT_TRUE(w.world->quitRequested());
}

TEST(ShotCue, ReadsItsSpecification) {
  struct Case {
    const char* spec;
    bool ok;
    EventID event;
    float seconds;
  };
  const Case cases[] = {
      {"kill", true, EventID::OnEnemyDie, 0.0f},
      {"discovery:0.25", true, EventID::OnEnemyScanDie, 0.25f},
      {"vent:2", true, EventID::OnUIVentClick, 2.0f},
      {"lights:1.5", true, EventID::OnUILightOffClick, 1.5f},
      {"Kill", false, EventID::None, 0.0f},
      {"kill:", false, EventID::None, 0.0f},
      {"kill:-0.5", false, EventID::None, 0.0f},
      {"kill:0.5:1", false, EventID::None, 0.0f},
      {"", false, EventID::None, 0.0f},
  };
  for (const Case& c : cases) {
    EventID event = EventID::None;
    float seconds = -1.0f;
    EXPECT_EQ(ShotCue::Parse(c.spec, event, seconds), c.ok) << c.spec;
    if (!c.ok) continue;
    EXPECT_EQ(event, c.event) << c.spec;
    EXPECT_FLOAT_EQ(seconds, c.seconds) << c.spec;
  }
}

}  // namespace
}  // namespace lurk
