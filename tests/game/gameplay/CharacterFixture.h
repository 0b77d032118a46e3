// A small world for character tests: the game-state machine, a character with a body (outside any
// physics world, so its velocity is just stored) and the
// crew animation graph, and a log of the state events the character posts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageFSMUpdate.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAnimators.h"
#include "game/gameplay/InputManager.h"

namespace lurk::testing {

// A character that notes what its states ask of it, so a test can check the requests rather than
// the movement they lead to.
class TestCharacter : public Character {
 public:
  // Leaves out the base class, so walking orders do not shift the character; tests place it by
  // hand.
  void Move(float speed, const glm::vec3& director) override {
    ++moves;
    lastSpeed = speed;
    lastDirector = director;
  }
  // The base version runs as well, as it does in ResetMoveParams, so the real effect is kept and
  // merely counted.
  void GoToPoint(const glm::vec3& destination) override {
    Character::GoToPoint(destination);
    ++goToCalls;
    lastDestination = destination;
  }
  void ResetMoveParams() override {
    Character::ResetMoveParams();
    ++resets;
  }
  int moves = 0, goToCalls = 0, resets = 0;
  // Starts at -1, so a test can tell a request for speed 0 from no request.
  float lastSpeed = -1.0f;
  glm::vec3 lastDirector{0.0f}, lastDestination{0.0f};
};

// One logged event. The state is a plain pointer that keeps nothing alive, so a test that compares
// it must hold the state itself. A process of -1 means that the event carried no number.
struct StateEvent {
  EventID id;
  FiniteState* state;
  float process;
};

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    for (EventID id : {EventID::OnFSMStateEnter, EventID::OnFSMStateExit, EventID::OnFSMStateUpdate,
                       EventID::OnMeshTurn}) {
      // One callback serves four events whose payloads differ: a state, an update message with
      // state and progress, or a flag. Each form is tried in turn, and a flag is stored as 1 or 0
      // in process.
      EventDispatcher::Instance().RegisterListener(id, EventCallback(this, [this, id](const Payload& p) {
                                                     StateEvent e{id, p.GetPointer<FiniteState>(), -1.0f};
                                                     if (const auto* m = p.Get<MessageFSMUpdate>()) {
                                                       e.state = m->state;
                                                       e.process = m->process;
                                                     }
                                                     if (const auto* on = p.Get<bool>())
                                                       e.process = *on ? 1.0f : 0.0f;
                                                     events.push_back(e);
                                                   }));
    }
  }

  // The animator and the rigid body are added before the character, because it looks for its
  // animator as soon as it is added.
  TestCharacter* MakeCharacter(const char* name = "Crew") {
    GameObject* root = world.scene().CreateGameObject(name);
    GameObject* model = world.scene().CreateGameObject("Model", &root->transform());
    model->AddComponent<Animator>(CrewAnimatorController());
    root->AddComponent<Rigidbody>();
    return root->AddComponent<TestCharacter>();
  }

  // The joystick, for states that read it.
  InputManager* MakeJoystick() {
    return world.scene().CreateGameObject("InputManager")->AddComponent<InputManager>();
  }

  // Counts from the start of the test, since the log is not emptied in between.
  int Count(EventID id) const {
    int n = 0;
    for (const StateEvent& e : events) n += e.id == id ? 1 : 0;
    return n;
  }

  World world;
  std::vector<StateEvent> events;
};

}  // namespace lurk::testing
