// Effects still running when the player leaves a stage for the main screen go back to their pools
// at once, and their old timers cannot take away an effect of the next stage.
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EffectManager.h"

namespace lurk {
namespace {

TEST(EffectsAtMainScreenTest, GoingIdleReturnsEveryRunningEffect) {
  {
    World world;
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    auto* manager = world.scene().CreateGameObject("EffectManager")->AddComponent<EffectManager>();
    GameStateManager::SetCurrentState(GameState::Play);
    GameObject* clean = EffectManager::SpawnCleanPortalEfxPrefab({1, 0, 1}, 1.5f);
    GameObject* vent = EffectManager::SpawnVentPortalEfxPrefab({2, 0, 2}, 2.25f);
    ASSERT_NE(clean, nullptr);
    ASSERT_NE(vent, nullptr);
    world.StepSeconds(0.5f);
    GameStateManager::SetCurrentState(GameState::Idle);
    EXPECT_FALSE(clean->activeInHierarchy());
    EXPECT_FALSE(vent->activeInHierarchy());
    EXPECT_EQ(manager->cleanPool()->spawnedCount(), 0);
    EXPECT_EQ(manager->ventPool()->spawnedCount(), 0);
    // The next stage's portal lives its whole time.
    GameStateManager::SetCurrentState(GameState::Init);
    GameStateManager::SetCurrentState(GameState::Ready);
    GameStateManager::SetCurrentState(GameState::Play);
    GameObject* next = EffectManager::SpawnVentPortalEfxPrefab({0, 0, 0}, 2.25f);
    world.StepSeconds(2.0f);
    EXPECT_TRUE(next->activeInHierarchy());
    world.StepSeconds(0.3f);
    EXPECT_FALSE(next->activeInHierarchy());
  }
}

}  // namespace
}  // namespace lurk
