// The game-state machine as its callers see it: what is broadcast for each request, the repeated
// request, Idle with force, reads and writes before the state machine exists, and the order of
// nested broadcasts.
#include "game/core/GameStateManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/World.h"

namespace lurk {
namespace {

// One heard change: "<listener>:<current><-<last>(<payload>)".
using Heard = std::vector<std::string>;

// Turns a payload into text for the heard strings. Payload does not convert between types, so int
// and bool are asked for separately: 7 gives "7", false gives "false", no payload gives "-" and a
// value of another type gives "?".
std::string Describe(const Payload& p) {
  if (p.IsEmpty()) return "-";
  if (const int* i = p.Get<int>()) return std::to_string(*i);
  if (const bool* b = p.Get<bool>()) return *b ? "true" : "false";
  return "?";
}

// Records what it hears in a list that several listeners can share, so the order between them is
// visible too. It owns neither the list nor its place in the event, so it has to stay alive as
// long as a broadcast can reach it.
struct Listener {
  std::string name;
  Heard* heard;
  std::function<void(GameState)> react;
  void OnStateChanged(GameState current, GameState last, const Payload& data) {
    heard->push_back(name + ":" + GameStateName(current) + "<-" + GameStateName(last) + "(" + Describe(data) +
                     ")");
    // Runs after the entry is written, so a request made from `react` is recorded behind the
    // change that caused it. An exception thrown here leaves the entry in place.
    if (react) react(current);
  }
  // Two calls on the same listener give delegates that compare equal, which is what lets Remove
  // find an entry added earlier.
  StateDelegate Callback() { return {this, &Listener::OnStateChanged}; }
};

// No step is run after adding the component: the state machine accepts requests as soon as it
// exists, unlike the managers, which listen only after Start.
struct GameStateManagerTest : ::testing::Test {
  GameStateManagerTest() { world.scene().CreateGameObject("flow")->AddComponent<GameStateManager>(); }
  World world;
  Heard heard;
  Listener a{"a", &heard, {}};
  Listener b{"b", &heard, {}};
};

// Idle is not in the table because it takes an extra `force` argument and has its own test. The
// rows run one after another in the same machine, so each must name a different state from the row
// before it; a repeated state would not be broadcast.
TEST_F(GameStateManagerTest, EveryRequestBroadcastsItsStateWithTheStoredPayload) {
  GameStateManager::OnStateChanged.Add(a.Callback());
  struct Case {
    void (*request)(const Payload&);
    GameState state;
  };
  const Case cases[] = {
      {&GameStateManager::LoadMain, GameState::LoadMain},
      {&GameStateManager::LoadGame, GameState::LoadGame},
      {&GameStateManager::Init, GameState::Init},
      {&GameStateManager::Ready, GameState::Ready},
      {&GameStateManager::Play, GameState::Play},
      {&GameStateManager::Pause, GameState::Pause},
      {&GameStateManager::RebornContinue, GameState::RebornContinue},
      {&GameStateManager::RebornCheckPoint, GameState::RebornCheckPoint},
      {&GameStateManager::WaitGameOver, GameState::WaitGameOver},
      {&GameStateManager::GameOver, GameState::GameOver},
      {&GameStateManager::WaitComplete, GameState::WaitComplete},
      {&GameStateManager::Complete, GameState::Complete},
      {&GameStateManager::Restart, GameState::Restart},
      {&GameStateManager::Next, GameState::Next},
      {&GameStateManager::Tutorial, GameState::Tutorial},
      {&GameStateManager::Shop, GameState::InShop},
      {&GameStateManager::Chatting, GameState::Chatting},
      {&GameStateManager::Voting, GameState::Voting},
      {&GameStateManager::None, GameState::None},
  };
  // Carries the previous row's state into the next expectation. The first row must be heard as
  // "a:LoadMain<-None(1)", the second as "a:LoadGame<-LoadMain(2)".
  GameState last = GameState::None;
  int payload = 0;
  for (const Case& c : cases) {
    heard.clear();
    // A new number for each row shows that the payload belongs to this request and is not left
    // over from the one before.
    c.request(++payload);
    EXPECT_EQ(GameStateManager::CurrentState(), c.state);
    EXPECT_EQ(GameStateManager::LastState(), last);
    EXPECT_EQ(heard, (Heard{std::string("a:") + GameStateName(c.state) + "<-" + GameStateName(last) + "(" +
                            std::to_string(payload) + ")"}));
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(GameStateManager::stateChangedData.Get<int>(), nullptr);
    EXPECT_EQ(*GameStateManager::stateChangedData.Get<int>(), payload) << "the payload stays stored";
    last = c.state;
  }
}

// After Ready and Play the last state is Ready. The second Play changes no current state but still
// copies it into the last one, so code that looks at LastState afterwards sees Play and no longer
// Ready.
TEST_F(GameStateManagerTest, RepeatedRequestIsNotBroadcastButMovesLastState) {
  GameStateManager::Ready();
  GameStateManager::Play();
  GameStateManager::OnStateChanged.Add(a.Callback());
  ASSERT_EQ(GameStateManager::LastState(), GameState::Ready);
  GameStateManager::Play(5);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
  EXPECT_EQ(GameStateManager::LastState(), GameState::Play);
  EXPECT_EQ(Describe(GameStateManager::stateChangedData), "5") << "the payload is stored all the same";
}

// Force makes Idle pass through None first, so it is heard even when the machine is already Idle.
// The None broadcast goes out before the new payload is stored: it still carries 1, and only the
// Idle broadcast carries 9. When the state is None already, that first half is a repeated request
// and stays silent.
TEST_F(GameStateManagerTest, IdleWithAndWithoutForce) {
  struct Case {
    const char* what;
    void (*before)();
    bool force;
    Heard expected;
    GameState last;
  };
  const Case cases[] = {
      {"forced while Idle: None with the old payload, then Idle",
       [] { GameStateManager::Idle(1); },
       true,
       {"a:None<-Idle(1)", "a:Idle<-None(9)"},
       GameState::None},
      {"forced while None: only None -> Idle",
       [] { GameStateManager::None(1); },
       true,
       {"a:Idle<-None(9)"},
       GameState::None},
      {"forced while playing",
       [] { GameStateManager::Play(1); },
       true,
       {"a:None<-Play(1)", "a:Idle<-None(9)"},
       GameState::None},
      {"not forced while Idle: nothing", [] { GameStateManager::Idle(1); }, false, {}, GameState::Idle},
      {"not forced while playing",
       [] { GameStateManager::Play(1); },
       false,
       {"a:Idle<-Play(9)"},
       GameState::Play},
  };
  for (const Case& c : cases) {
    // Every round ends in Idle. Leaving it first gives `before` a real change to make, so in the
    // unforced Idle row the last state is LoadMain beforehand, and Idle afterwards can only come
    // from the repeated request.
    GameStateManager::LoadMain();
    c.before();
    // The event is static and would keep the listener from the previous round, which would then be
    // called twice. Adding it after `before` also keeps the preparation out of `heard`.
    GameStateManager::OnStateChanged.Clear();
    GameStateManager::OnStateChanged.Add(a.Callback());
    heard.clear();
    GameStateManager::Idle(9, c.force);
    EXPECT_EQ(heard, c.expected) << c.what;
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle) << c.what;
    EXPECT_EQ(GameStateManager::LastState(), c.last) << c.what;
  }
}

// The event and the stored payload are static and work without a component, while the state itself
// lives with the instance. That is why a request made too early stores its payload but changes and
// broadcasts nothing.
TEST(GameStateManagerNoInstanceTest, ReadsGiveNoneAndWritesAreIgnored) {
  World world;
  ASSERT_EQ(GameStateManager::instance, nullptr) << "a new world has no state machine yet";
  Heard heard;
  Listener a{"a", &heard, {}};
  GameStateManager::OnStateChanged.Add(a.Callback());
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
  GameStateManager::Play(3);
  // SetCurrentState carries no payload, so the 3 stored by Play is still there afterwards.
  GameStateManager::SetCurrentState(GameState::Pause);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Describe(GameStateManager::stateChangedData), "3") << "the request's payload is still stored";

  // Once the state machine exists, requests take effect.
  {
    GameObject* flow = world.scene().CreateGameObject("flow");
    flow->AddComponent<GameStateManager>();
    // Called without an argument, so it replaces the stored 3 with an empty payload and is heard
    // as "(-)". The last state is None because the earlier Play had no effect.
    GameStateManager::Play();  // the listener added before it existed hears this
    EXPECT_EQ(heard, (Heard{"a:Play<-None(-)"}));
    world.scene().Destroy(flow);
    // The instance is read only after a step, once the destruction has been carried out.
    world.Step();
  }
  EXPECT_EQ(GameStateManager::instance, nullptr) << "gone with its object";
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
}

// The event, the busy flag and the payload are static, yet must not leak from one world into the
// next. The listener and its list are declared outside the inner block so that a call left over
// from the first world would be counted instead of reaching a dead object.
TEST(GameStateManagerNoInstanceTest, EachWorldStartsWithItsOwnState) {
  Heard heard;
  Listener a{"a", &heard, {}};
  {
    World first;
    first.scene().CreateGameObject("flow")->AddComponent<GameStateManager>();
    GameStateManager::OnStateChanged.Add(a.Callback());
    GameStateManager::isBusy = true;
    GameStateManager::Play(4);
    EXPECT_EQ(heard, (Heard{"a:Play<-None(4)"}));
  }
  World second;
  second.scene().CreateGameObject("flow")->AddComponent<GameStateManager>();
  EXPECT_FALSE(GameStateManager::isBusy);
  EXPECT_TRUE(GameStateManager::OnStateChanged.Empty());
  EXPECT_TRUE(GameStateManager::stateChangedData.IsEmpty());
  GameStateManager::Play();
  // The one entry is the Play heard in the first world, so the second Play has added nothing.
  EXPECT_EQ(heard.size(), 1u) << "the first world's listener is not called from the second";
}

// The managers tell a resume from a fresh start by this last state alone, so it has to reach
// listeners as Pause.
TEST_F(GameStateManagerTest, PlayAfterPauseIsBroadcastWithLastPause) {
  GameStateManager::Play();
  GameStateManager::Pause();
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::Play();
  EXPECT_EQ(heard, (Heard{"a:Play<-Pause(-)"}));
}

TEST_F(GameStateManagerTest, ListenersRunInOrderAndTwiceWhenAddedTwice) {
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::OnStateChanged.Add(b.Callback());
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::LoadMain();
  EXPECT_EQ(heard, (Heard{"a:LoadMain<-None(-)", "b:LoadMain<-None(-)", "a:LoadMain<-None(-)"}));

  heard.clear();
  // The third entry is removed, which leaves a, b. Had the first been removed, the order heard
  // below would be b, a.
  GameStateManager::OnStateChanged.Remove(a.Callback());  // the last a goes
  GameStateManager::Idle();
  EXPECT_EQ(heard, (Heard{"a:Idle<-LoadMain(-)", "b:Idle<-LoadMain(-)"}));
}

// The flow controller answers Restart with LoadGame at once: listeners after it hear LoadGame first,
// then still hear Restart with the values it was broadcast with.
TEST_F(GameStateManagerTest, NestedRequestIsBroadcastBeforeTheRestOfTheOuterOne) {
  // Replies to Restart only. The LoadGame that it requests comes back to this same listener and
  // must not set off another request.
  a.react = [](GameState s) {
    if (s == GameState::Restart) GameStateManager::LoadGame(false);
  };
  // Requested before any listener is added, so it only sets the last state for the Restart and is
  // not heard.
  GameStateManager::GameOver();
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::OnStateChanged.Add(b.Callback());
  GameStateManager::Restart(7);
  EXPECT_EQ(heard, (Heard{"a:Restart<-GameOver(7)", "a:LoadGame<-Restart(false)",
                          "b:LoadGame<-Restart(false)", "b:Restart<-GameOver(7)"}));
  // Once everything has returned, the state, the last state and the payload are those of the inner
  // request. The outer broadcast finishes with its own values and does not write them back.
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::LoadGame);
  EXPECT_EQ(GameStateManager::LastState(), GameState::Restart);
  EXPECT_EQ(Describe(GameStateManager::stateChangedData), "false");
}

// The broadcast must not pick up entries added while it runs, so `late` misses LoadMain and is
// first called for Idle.
TEST_F(GameStateManagerTest, AListenerAddedDuringABroadcastHearsTheNextChange) {
  Listener late{"late", &heard, {}};
  a.react = [&late](GameState) { GameStateManager::OnStateChanged.Add(late.Callback()); };
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::LoadMain();
  EXPECT_EQ(heard, (Heard{"a:LoadMain<-None(-)"}));
  // Stops `a` from adding `late` again during the next broadcast.
  a.react = nullptr;
  heard.clear();
  GameStateManager::Idle();
  EXPECT_EQ(heard, (Heard{"a:Idle<-LoadMain(-)", "late:Idle<-LoadMain(-)"}));
}

// The new state is set before listeners are called and is not rolled back when one of them throws,
// so the requester gets the exception with the machine already in LoadMain.
TEST_F(GameStateManagerTest, AnErrorInAListenerReachesTheRequester) {
  a.react = [](GameState) { throw std::runtime_error("listener failed"); };
  GameStateManager::OnStateChanged.Add(a.Callback());
  GameStateManager::OnStateChanged.Add(b.Callback());
  EXPECT_THROW(GameStateManager::LoadMain(), std::runtime_error);
  EXPECT_EQ(heard, (Heard{"a:LoadMain<-None(-)"})) << "listeners after it are not called";
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::LoadMain);
}

// Going to the background sets the flag and coming back clears it. No state request is involved.
TEST_F(GameStateManagerTest, BusyFollowsTheBackground) {
  EXPECT_FALSE(GameStateManager::isBusy);
  world.SendApplicationPause(true);
  EXPECT_TRUE(GameStateManager::isBusy);
  world.SendApplicationPause(false);
  EXPECT_FALSE(GameStateManager::isBusy);
}

}  // namespace
}  // namespace lurk
