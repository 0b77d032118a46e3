// The KILL button as a person's thumb meets it: the impostor walks at a walking crew member by a
// finger on the joystick (the touch layer, in pixels); when the member's KILL button shows, the
// finger stays on the joystick for another 0.25 s (a person's reaction), then lifts and taps the
// pixel where the button was seen when it appeared. A tap that lands starts the strike on that
// member. Twenty such first tries on the six largest stages; at least 19 must land. (When the
// member steps behind a wall during the reaction the offer is withdrawn and there is nothing to
// tap: such a meeting is counted apart, not as a try.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UISystem.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/PlayerController.h"
#include "game/look/KillButton.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

constexpr std::int64_t kStick = 1;
constexpr std::int64_t kThumb = 2;
constexpr float kReaction = 0.25f;
const glm::vec2 kAnchor(270.0f, 300.0f);

struct Thumb {
  World* world;
  bool down = false;
  void Steer(glm::vec3 direction) {
    TouchInput& touch = TouchInput::Of(*world);
    const glm::vec2 d(direction.x, direction.z);
    const glm::vec2 at = kAnchor + (glm::length(d) > 1e-4f ? glm::normalize(d) * 60.0f : glm::vec2(0.0f));
    if (!down) touch.BeginFinger(kStick, kAnchor);
    down = true;
    touch.MoveFinger(kStick, at);
  }
  void Lift() {
    if (down) TouchInput::Of(*world).EndFinger(kStick);
    down = false;
  }
};

bool StepUntil(World& world, GameState wanted, int frames) {
  for (int i = 0; i < frames && GameStateManager::CurrentState() != wanted; ++i) world.Step();
  return GameStateManager::CurrentState() == wanted;
}

TEST(KillButtonReach, NineteenFirstTapsInTwentyLandOnAWalkingCrewMember) {
  test::ScratchFolder folder;
  DataFolder::SetPathForTests(folder.Path());
  Settings::Main().DeleteAll();
  Log::SetLevel(LogLevel::Warning);
  std::unique_ptr<World> world;
  EnemiesManager* enemies = nullptr;
  PlayerController* player = nullptr;
  const GameObject* struck = nullptr;
  int seed = 3;
  int played = 0;
  // The large stages from the main screen, as their buttons open them; a fresh run each time one
  // is played out, the next stage down.
  auto start = [&] {
    if (world) EventDispatcher::Instance().RemoveAllListenersOf(&struck);
    world.reset();
    WorldOptions o;
    o.headless = true;
    o.seed = static_cast<std::uint32_t>(seed++);
    world = std::make_unique<World>(o);
    BuildMainScene(*world);
    world->Step();
    if (!StepUntil(*world, GameState::Idle, 60 * 30)) return false;
    const std::string id = "Stage_" + std::to_string(12 - played++ % 6);
    for (const auto& s : DataManager::StagesAsset->list) {
      if (s && s->id == id) DataManager::CurrentStage(s);
    }
    GameStateManager::LoadGame(false);
    if (!StepUntil(*world, GameState::Play, 60 * 30)) return false;
    enemies = world->scene().FindObjectOfType<EnemiesManager>(true);
    player = world->scene().FindObjectOfType<PlayerController>(true);
    EventDispatcher::Instance().RegisterListener(EventID::OnUIAttackClick,
                                                 EventCallback(&struck, [&struck](const Payload& p) {
                                                   if (const auto* ref = p.Get<Ref<GameObject>>())
                                                     struck = ref->Get();
                                                 }));
    return enemies != nullptr && player != nullptr;
  };
  ASSERT_TRUE(start());

  Thumb thumb{world.get()};
  int tries = 0, hits = 0, buttonMoves = 0, withdrawn = 0;
  int frames = 0;
  while (tries < 20 && frames < 60 * 600) {
    if (GameStateManager::CurrentState() != GameState::Play) {
      // A stage played out (all struck, or the crew's work done): the same stage again.
      thumb.down = false;
      ASSERT_TRUE(start());
      thumb.world = world.get();
      continue;
    }
    const PhysicsWorld* physics = world->GetService<PhysicsWorld>();
    // The tries measure the thumb, not stealth: nobody reports a body.
    for (EnemyController* e : enemies->enemies) {
      if (auto* eyes = e->gameObject()->GetComponentInChildren<InteractRadaEnemy>(true))
        eyes->ignoreScan = true;
    }
    // The nearest living member that walks, in plain view of the impostor.
    const glm::vec3 me = player->transform()->position();
    EnemyController* victim = nullptr;
    float best = 1e9f;
    for (EnemyController* e : enemies->enemies) {
      if (e->isDead || e->agent == nullptr || glm::length(e->agent->velocity()) < 0.5f) continue;
      const glm::vec3 to = e->transform()->position() - me;
      const float d = glm::length(glm::vec2(to.x, to.z));
      RaycastHit hit;
      if (d < 0.1f || physics->Raycast(me, to, d, GameLayers::Mask({GameLayers::Wall}), hit)) continue;
      if (d < best) {
        best = d;
        victim = e;
      }
    }
    if (victim == nullptr) {
      thumb.Lift();
      world->Step();
      ++frames;
      continue;
    }
    KillButtonPlacer* placer = victim->gameObject()->GetComponentInChildren<KillButtonPlacer>(true);
    ASSERT_NE(placer, nullptr);
    // Walk at it until its button shows (or give up on it after a few seconds).
    int walked = 0;
    while (!placer->shown() && walked < 60 * 5 && !victim->isDead &&
           GameStateManager::CurrentState() == GameState::Play) {
      thumb.Steer(victim->transform()->position() - player->transform()->position());
      world->Step();
      ++walked;
    }
    frames += walked;
    if (!placer->shown()) continue;
    // Seen: the thumb keeps walking for the reaction time, then taps where the button appeared.
    const glm::vec2 seen = placer->ScreenPosition();
    const int movesBefore = placer->moves();
    for (int i = 0; i < static_cast<int>(kReaction * 60.0f); ++i) {
      thumb.Steer(victim->transform()->position() - player->transform()->position());
      world->Step();
    }
    // The stage ended meanwhile (its last task done): no try. The member stepped behind a wall
    // and the offer went: nothing to tap, counted apart.
    if (GameStateManager::CurrentState() != GameState::Play) continue;
    if (!placer->shown()) {
      ++withdrawn;
      continue;
    }
    buttonMoves += placer->moves() - movesBefore;
    struck = nullptr;
    const GameObject* over = UISystem::For(*world).Raycast(seen);
    const bool stillShown = placer->shown();
    thumb.Lift();
    TouchInput::Of(*world).BeginFinger(kThumb, seen);
    world->Step();
    TouchInput::Of(*world).EndFinger(kThumb, seen);
    world->Step();
    world->Step();
    ++tries;
    const bool landed = struck == victim->gameObject();
    hits += landed ? 1 : 0;
    if (!landed) {
      std::printf("[KillReach] miss %d: seen at (%.0f, %.0f), now at (%.0f, %.0f), %s, under the thumb: %s\n",
                  tries, seen.x, seen.y, placer->ScreenPosition().x, placer->ScreenPosition().y,
                  stillShown ? "shown" : "gone", over != nullptr ? over->name.c_str() : "nothing");
    }
    // The strike plays out; then the next.
    for (int i = 0; i < 75; ++i) world->Step();
    frames += 80;
  }
  EventDispatcher::Instance().RemoveAllListenersOf(&struck);
  std::printf(
      "[KillReach] first taps landed: %d of %d (button moves during reactions: %d; offers withdrawn before "
      "the tap: %d)\n",
      hits, tries, buttonMoves, withdrawn);
  EXPECT_EQ(tries, 20) << "not enough walking crew met";
  EXPECT_GE(hits * 20, 19 * tries) << hits << " of " << tries;
  world.reset();
  Settings::Main().DeleteAll();
}

}  // namespace
}  // namespace lurk
