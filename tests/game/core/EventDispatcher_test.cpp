// The event bus: groups run Early, Normal, Late; each group's list is taken when its turn comes;
// removal takes the last registered occurrence; empty entries go on the next post; unknown
// groups register nothing; nested posts finish before the outer one goes on.
#include "game/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"

namespace lurk {
namespace {

using Heard = std::vector<std::string>;

struct Listener {
  std::string name;
  Heard* heard;
  std::function<void(const Payload&)> react;
  void OnEvent(const Payload& p) {
    std::string what = name;
    if (const int* i = p.Get<int>()) what += "(" + std::to_string(*i) + ")";
    heard->push_back(what);
    if (react) react(p);
  }
  EventCallback Callback() { return {this, &Listener::OnEvent}; }
};

constexpr EventID kId = EventID::OnEnemyDie;

struct EventDispatcherTest : ::testing::Test {
  EventDispatcherTest() { bus().ClearAllListener(); }
  ~EventDispatcherTest() override { bus().ClearAllListener(); }
  static EventDispatcher& bus() { return EventDispatcher::Instance(); }
  Heard heard;
  Listener a{"a", &heard, {}};
  Listener b{"b", &heard, {}};
  Listener c{"c", &heard, {}};
};

TEST_F(EventDispatcherTest, GroupsRunEarlyNormalLateAndInRegistrationOrderWithin) {
  bus().RegisterListener(kId, a.Callback(), DispatcherType::Late);
  bus().RegisterListener(kId, b.Callback(), DispatcherType::Normal);
  bus().RegisterListener(kId, c.Callback(), DispatcherType::Early);
  bus().RegisterListener(kId, a.Callback(), DispatcherType::Normal);
  bus().PostEvent(kId, 4);
  EXPECT_EQ(heard, (Heard{"c(4)", "b(4)", "a(4)", "a(4)"}));
  heard.clear();
  bus().PostEvent(EventID::OnEnemyScanDie, 1);
  EXPECT_TRUE(heard.empty()) << "other ids are not heard";
}

TEST_F(EventDispatcherTest, PostingAnIdNobodyRegisteredCreatesNothing) {
  bus().PostEvent(EventID::OnTeleport);
  for (auto group : {DispatcherType::Early, DispatcherType::Normal, DispatcherType::Late}) {
    EXPECT_FALSE(bus().HasEntry(EventID::OnTeleport, group));
  }
}

TEST_F(EventDispatcherTest, AnEntryEmptiedByRemovalIsDroppedOnTheNextPost) {
  bus().RegisterListener(kId, a.Callback());
  bus().RemoveListener(kId, a.Callback());  // a fresh delegate for the same object and method
  EXPECT_TRUE(bus().HasEntry(kId, DispatcherType::Normal)) << "the entry stays until posted";
  EXPECT_EQ(bus().ListenerCount(kId, DispatcherType::Normal), 0u);
  bus().PostEvent(kId);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(bus().HasEntry(kId, DispatcherType::Normal));
}

TEST_F(EventDispatcherTest, RemovalTakesTheLastOccurrenceInEveryGroup) {
  bus().RegisterListener(kId, a.Callback());
  bus().RegisterListener(kId, b.Callback());
  bus().RegisterListener(kId, a.Callback());
  bus().RegisterListener(kId, a.Callback(), DispatcherType::Late);
  bus().RegisterListener(kId, b.Callback(), DispatcherType::Late);
  bus().RemoveListener(kId, a.Callback());
  bus().PostEvent(kId);
  EXPECT_EQ(heard, (Heard{"a", "b", "b"})) << "one a stays in Normal, before b; Late lost its only a";

  heard.clear();
  bus().RemoveListener(kId, c.Callback());                  // not there: no change
  bus().RemoveListener(EventID::OnTeleport, a.Callback());  // no entry: no change
  bus().PostEvent(kId);
  EXPECT_EQ(heard, (Heard{"a", "b", "b"}));
}

TEST_F(EventDispatcherTest, RegisteredTwiceRemovedOnceLeavesOneCall) {
  bus().RegisterListener(kId, a.Callback());
  bus().RegisterListener(kId, a.Callback());
  bus().PostEvent(kId);
  EXPECT_EQ(heard.size(), 2u);
  heard.clear();
  bus().RemoveListener(kId, a.Callback());
  bus().PostEvent(kId);
  EXPECT_EQ(heard, (Heard{"a"}));
}

TEST_F(EventDispatcherTest, AGroupOutsideTheThreeRegistersNothing) {
  for (int group : {3, -1, 100}) {
    bus().RegisterListener(kId, a.Callback(), static_cast<DispatcherType>(group));
  }
  bus().PostEvent(kId);
  EXPECT_TRUE(heard.empty());
  for (auto group : {DispatcherType::Early, DispatcherType::Normal, DispatcherType::Late}) {
    EXPECT_FALSE(bus().HasEntry(kId, group));
  }
}

// Each group's list is taken when that group's turn comes: a change made while a group runs
// shows in the later groups of the same post, never in the group that is running.
TEST_F(EventDispatcherTest, ChangesDuringAPostShowInLaterGroupsOnly) {
  struct Case {
    const char* what;
    DispatcherType reactorGroup;
    std::function<void(Listener&)> change;  // done by the reactor on its first call
    DispatcherType otherGroup;              // where b was registered beforehand (if used)
    bool registerOther;
    Heard firstPost;
    Heard secondPost;
  };
  const Case cases[] = {
      {"Early adds a Normal listener: heard in the same post",
       DispatcherType::Early,
       [](Listener& b) {
         EventDispatcher::Instance().RegisterListener(kId, b.Callback(), DispatcherType::Normal);
       },
       DispatcherType::Normal,
       false,
       {"a", "b"},
       {"a", "b"}},
      {"Normal adds a Normal listener: not until the next post",
       DispatcherType::Normal,
       [](Listener& b) {
         EventDispatcher::Instance().RegisterListener(kId, b.Callback(), DispatcherType::Normal);
       },
       DispatcherType::Normal,
       false,
       {"a"},
       {"a", "b"}},
      {"Normal removes a later Normal listener: it still runs in this post",
       DispatcherType::Normal,
       [](Listener& b) { EventDispatcher::Instance().RemoveListener(kId, b.Callback()); },
       DispatcherType::Normal,
       true,
       {"a", "b"},
       {"a"}},
      {"Normal removes a Late listener: skipped in the same post",
       DispatcherType::Normal,
       [](Listener& b) { EventDispatcher::Instance().RemoveListener(kId, b.Callback()); },
       DispatcherType::Late,
       true,
       {"a"},
       {"a"}},
      {"Late adds an Early listener: heard from the next post",
       DispatcherType::Late,
       [](Listener& b) {
         EventDispatcher::Instance().RegisterListener(kId, b.Callback(), DispatcherType::Early);
       },
       DispatcherType::Early,
       false,
       {"a"},
       {"b", "a"}},
  };
  for (const Case& k : cases) {
    bus().ClearAllListener();
    heard.clear();
    bool done = false;
    a.react = [&](const Payload&) {
      if (!done) k.change(b);
      done = true;
    };
    bus().RegisterListener(kId, a.Callback(), k.reactorGroup);
    if (k.registerOther) bus().RegisterListener(kId, b.Callback(), k.otherGroup);
    bus().PostEvent(kId);
    EXPECT_EQ(heard, k.firstPost) << k.what;
    heard.clear();
    bus().PostEvent(kId);
    EXPECT_EQ(heard, k.secondPost) << k.what;
  }
}

TEST_F(EventDispatcherTest, NestedPostsAreDeliveredBeforeTheOuterGoesOn) {
  a.react = [](const Payload& p) {
    if (p.Get<int>() != nullptr && *p.Get<int>() == 1) EventDispatcher::Instance().PostEvent(kId, 2);
  };
  bus().RegisterListener(kId, a.Callback());
  bus().RegisterListener(kId, b.Callback());
  bus().RegisterListener(kId, c.Callback(), DispatcherType::Late);
  bus().PostEvent(kId, 1);
  EXPECT_EQ(heard, (Heard{"a(1)", "a(2)", "b(2)", "c(2)", "b(1)", "c(1)"}));
}

TEST_F(EventDispatcherTest, AnErrorInACallbackReachesThePoster) {
  a.react = [](const Payload&) { throw std::runtime_error("listener failed"); };
  bus().RegisterListener(kId, a.Callback());
  bus().RegisterListener(kId, b.Callback());
  EXPECT_THROW(bus().PostEvent(kId), std::runtime_error);
  EXPECT_EQ(heard, (Heard{"a"}));
}

// Addressed posts reach the listeners of their address and every plain listener, nobody else;
// an unaddressed post still reaches everyone; removal and empty entries work as for plain ones.
TEST_F(EventDispatcherTest, AnAddressedPostReachesItsAddressAndThePlainListenersOnly) {
  int first = 0, second = 0;
  Listener d{"d", &heard, {}};
  bus().RegisterListenerFor(kId, &first, a.Callback());
  bus().RegisterListenerFor(kId, &second, b.Callback());
  bus().RegisterListener(kId, c.Callback());
  bus().RegisterListenerFor(kId, &first, d.Callback(), DispatcherType::Early);
  bus().PostEventTo(kId, &first, 1);
  EXPECT_EQ(heard, (Heard{"d(1)", "c(1)", "a(1)"})) << "groups in order, plain before addressed";
  heard.clear();
  bus().PostEventTo(kId, &second, 2);
  EXPECT_EQ(heard, (Heard{"c(2)", "b(2)"}));
  heard.clear();
  bus().PostEventTo(EventID::OnTeleport, &first, 3);
  EXPECT_TRUE(heard.empty()) << "another id at the same address";
  bus().PostEvent(kId, 4);
  std::sort(heard.begin() + 2, heard.end());  // addresses among themselves in no set order
  EXPECT_EQ(heard, (Heard{"d(4)", "c(4)", "a(4)", "b(4)"}));
  heard.clear();
  bus().RemoveListenerFor(kId, &first, a.Callback());
  bus().RemoveListener(kId, b.Callback());  // a plain removal leaves addressed listeners alone
  bus().PostEventTo(kId, &first, 5);
  bus().PostEventTo(kId, &second, 6);
  EXPECT_EQ(heard, (Heard{"d(5)", "c(5)", "c(6)", "b(6)"}));
  heard.clear();
  bus().RemoveAllListenersOf(&b);
  bus().RemoveListenerFor(kId, &first, d.Callback());
  bus().PostEvent(kId, 7);
  bus().PostEventTo(kId, &second, 8);
  EXPECT_EQ(heard, (Heard{"c(7)", "c(8)"}));
}

TEST_F(EventDispatcherTest, ComponentShorthandsReachTheirWorldsBus) {
  World world;
  Component* owner = world.scene().CreateGameObject("o")->AddComponent<Component>();
  RegisterListener(owner, kId, a.Callback());
  PostEvent(owner, kId, 3);
  PostEvent(owner, kId);
  EXPECT_EQ(heard, (Heard{"a(3)", "a"}));
  RemoveListener(owner, kId, a.Callback());
  PostEvent(owner, kId);
  EXPECT_EQ(heard.size(), 2u);
}

// Each world has its own bus: a listener hears its own world's posts only, a component's
// shorthands reach its world's bus whichever world is current, a component going with its world
// can still take itself out, and nothing of a destroyed world's bus is reachable.
TEST_F(EventDispatcherTest, EachWorldHasItsOwnBus) {
  struct Leaver : Component {
    bool* busFound = nullptr;
    void OnDestroy() override { *busFound = EventDispatcher::TryOf(world()) != nullptr; }
  };
  auto first = std::make_unique<World>();
  Component* inFirst = first->scene().CreateGameObject("o")->AddComponent<Component>();
  bool busFound = false;
  first->scene().CreateGameObject("leaver")->AddComponent<Leaver>()->busFound = &busFound;
  RegisterListener(inFirst, kId, a.Callback());
  World second;  // the current world from here on
  EXPECT_EQ(EventDispatcher::TryInstance(), nullptr) << "a world's bus is made on first use";
  bus().RegisterListener(kId, b.Callback());
  bus().PostEvent(kId, 1);
  PostEvent(inFirst, kId, 2);
  EXPECT_EQ(heard, (Heard{"b(1)", "a(2)"}));
  EXPECT_EQ(EventDispatcher::TryOf(*first), &EventDispatcher::Of(*first));
  first.reset();
  EXPECT_TRUE(busFound) << "the bus outlives the scene of its world";
  EXPECT_EQ(EventDispatcher::TryInstance(), &EventDispatcher::Of(second));
  heard.clear();
  bus().PostEvent(kId, 3);
  EXPECT_EQ(heard, (Heard{"b(3)"}));
}

// A component that listens and is destroyed without removing itself is no longer called.
TEST_F(EventDispatcherTest, ADestroyedComponentListenerIsNotCalled) {
  struct Hearer : Component {
    int* calls = nullptr;
    void OnEvent(const Payload&) { ++*calls; }
  };
  World world;
  int calls = 0;
  Hearer* h = world.scene().CreateGameObject("o")->AddComponent<Hearer>();
  h->calls = &calls;
  bus().RegisterListener(kId, EventCallback(h, &Hearer::OnEvent));
  bus().PostEvent(kId);
  world.scene().Destroy(h->gameObject());
  world.Step();
  bus().PostEvent(kId);
  EXPECT_EQ(calls, 1);
}

// Listeners that never remove themselves outlive their World: the bus must neither call them nor
// trip over them once that World is gone — even when a new World takes the old one's place.
TEST_F(EventDispatcherTest, ListenersOfADestroyedWorldAreSkippedSafely) {
  struct Hearer : Component {
    int* calls = nullptr;
    void OnEvent(const Payload&) { ++*calls; }
  };
  int oldCalls = 0;
  int newCalls = 0;
  for (int round = 0; round < 3; ++round) {
    auto world = std::make_unique<World>();
    Hearer* h = world->scene().CreateGameObject("o")->AddComponent<Hearer>();
    h->calls = round == 0 ? &oldCalls : &newCalls;
    bus().RegisterListener(kId, EventCallback(h, &Hearer::OnEvent));
    if (round == 0) continue;  // the first world goes without removing its listener
    bus().PostEvent(kId);
  }
  bus().RegisterListener(kId, a.Callback());  // adding walks the list, dead entries included
  bus().PostEvent(kId);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newCalls, 2) << "each later world's listener heard its own post only";
  EXPECT_EQ(heard, (Heard{"a"}));
}

}  // namespace
}  // namespace lurk
