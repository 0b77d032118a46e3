// The two broadcasts every frame leans on: a bus post heard by 10 listeners and a game-state change
// heard by 12. Each reports its allocations per post, which must stay at zero.
#include <benchmark/benchmark.h>

#include "engine/app/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageAttack.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

struct BusListener {
  std::int64_t sum = 0;
  void OnAttack(const Payload& p) {
    if (const auto* m = p.Get<MessageAttack>()) sum += static_cast<int>(m->attackType);
  }
};

void BM_BusPost10Listeners(benchmark::State& state) {
  EventDispatcher& bus = EventDispatcher::Instance();
  bus.ClearAllListener();
  BusListener listeners[10];
  for (BusListener& l : listeners)
    bus.RegisterListener(EventID::OnAttackTarget, {&l, &BusListener::OnAttack});
  World world;
  GameObject* attacker = world.scene().CreateGameObject("player");
  GameObject* victim = world.scene().CreateGameObject("crew");
  bus.PostEvent(EventID::OnAttackTarget, MessageAttack{AttackType::Knife, attacker, victim});  // warm

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    // The poster builds the record for each post, as the player does.
    bus.PostEvent(EventID::OnAttackTarget, MessageAttack{AttackType::Knife, attacker, victim});
  }
  state.counters["allocs/post"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(listeners[9].sum);
  bus.ClearAllListener();
}
BENCHMARK(BM_BusPost10Listeners);

struct StateListener {
  int changes = 0;
  void OnStateChanged(GameState, GameState, const Payload&) { ++changes; }
};

void BM_StateBroadcast12Listeners(benchmark::State& state) {
  World world;
  world.scene().CreateGameObject("flow")->AddComponent<GameStateManager>();
  StateListener listeners[12];
  for (StateListener& l : listeners)
    GameStateManager::OnStateChanged.Add({&l, &StateListener::OnStateChanged});
  GameStateManager::Play();
  GameStateManager::Pause();

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    // Each request is a real change: Play and Pause in turn, as the pause button does.
    if (GameStateManager::CurrentState() == GameState::Play) {
      GameStateManager::Pause();
    } else {
      GameStateManager::Play();
    }
  }
  state.counters["allocs/broadcast"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(listeners[11].changes);
}
BENCHMARK(BM_StateBroadcast12Listeners);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
