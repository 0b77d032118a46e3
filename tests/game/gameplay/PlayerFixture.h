// A small stage for the impostor: physics, navigation, the state machine, the joystick, one room
// of 10 × 10 m with a wall along its north side (z = 5), and the impostor built from its template
// at the origin. A crew member is a bare scene object placed where a test wants it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StageFixture.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageAttack.h"
#include "game/data/DataManager.h"
#include "game/data/WeaponsAsset.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageLoader.h"

namespace lurk::testing {

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataManager::WeaponsAsset = std::make_shared<WeaponsAsset>();
    s.world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    joystick = s.world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
    const StageLoadResult r = StageLoader::LoadText(s.world.scene(), MiniStage(), "Mini");
    ASSERT_TRUE(r.ok()) << r.error;
    StageConfig* config = r.root->GetComponent<StageConfig>();
    config->StartRoutine(config->DoInit());
    s.world.StepSeconds(0.7f);
    ASSERT_TRUE(config->initDone());
    player = ImpostorTemplate::Build(s.world.scene());
    EventDispatcher::Instance().RegisterListener(EventID::OnAttackTarget,
                                                 EventCallback(this, [this](const Payload& p) {
                                                   if (const auto* m = p.Get<MessageAttack>())
                                                     blows.push_back(*m);
                                                 }));
  }
  void TearDown() override { DataManager::WeaponsAsset.reset(); }

  // Equips a weapon of the given attack and resets the impostor (a reset takes the weapon).
  void Equip(AttackType type, float circle = 1.0f, float timing = 0.25f) {
    auto weapon = std::make_shared<WeaponData>();
    weapon->name = "Test";
    weapon->isUnlocked = true;
    weapon->isSelected = true;
    weapon->attackData = {type, circle, timing};
    DataManager::WeaponsAsset->list = {weapon};
    DataManager::WeaponsAsset->Current(weapon);
    player->ResetAll();
    s.world.StepSeconds(1.1f);  // the reset's wait and its moves back to the origin
    player->transform()->SetPosition(glm::vec3(0.0f));
  }

  GameObject* Crew(glm::vec3 at) {
    GameObject* go = s.world.scene().CreateGameObject("Crew");
    go->transform().localPosition = at;
    return go;
  }
  void Press(GameObject* victim) {
    EventDispatcher::Instance().PostEvent(EventID::OnUIAttackClick, Ref<GameObject>(victim));
  }
  void Stick(float speed, glm::vec3 director = glm::vec3(0.0f)) {
    joystick->speed = speed;
    joystick->director = director;
  }
  glm::vec3 Where() const { return player->transform()->position(); }

  StageWorld s;
  InputManager* joystick = nullptr;
  PlayerController* player = nullptr;
  std::vector<MessageAttack> blows;
};

}  // namespace lurk::testing
