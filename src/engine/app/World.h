// One game world: the scene and every engine service a frame needs (time, routines, tweens, the
// random generator, the main-thread dispatcher, plus services registered by type such as physics,
// navigation, input, rendering and audio). Tests create a World, step it and destroy it, many
// times per process. The frame order is fixed:
//   1. Events systems (platform events, input) and the main-thread dispatcher queue
//   2. fixed steps of fixedDeltaTime scaled seconds: FixedUpdate, then FixedStep systems (physics,
//      triggers)
//   3. Start pass, Update, routines waiting for a frame, seconds or a predicate
//   4. tweens (scaled by deltaTime, unscaled by unscaledDeltaTime)
//   5. LateUpdate, then Render systems
//   6. routines waiting for the end of the frame, EndOfFrame systems, deferred destruction
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Tween.h"

namespace lurk {

enum class FramePhase : std::uint8_t { Events, FixedStep, AfterUpdate, Render, EndOfFrame };

struct WorldOptions {
  std::uint64_t seed = 1;
  bool headless = true;
  float fixedFrameTime = 1.0f / 60.0f;  // Step() without an argument advances this much
  bool drawing = true;                  // see World::drawing()
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (or the most recently created one): for services reached
  // through static operations.
  static World* Current();
  // The same, and on a thread that runs no world (a network or platform callback on its own
  // thread) the world current on the thread that runs them.
  static World* CurrentOnAnyThread();

  const WorldOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }
  // Whether anything may draw this world's frames (a window, a picture to take, a test that
  // renders). When nothing does, work done only for the picture (figure poses, faded walls) is
  // skipped; nothing the game decides may depend on it. A headless run without pictures turns it off.
  bool drawing() const { return drawing_; }
  void SetDrawing(bool on) { drawing_ = on; }
  ObjectRegistry& registry() { return ObjectRegistry::Shared(); }
  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Random& random() { return random_; }
  MainThreadDispatcher& dispatcher() { return dispatcher_; }

  // Wall clock used for realtimeSinceStartup; by default the steady clock in a window and a clock
  // that advances by each frame's unscaled delta when headless (so runs repeat exactly).
  void SetWallClock(std::shared_ptr<WallClock> clock);

  // One frame of `unscaledDelta` seconds.
  void Step(float unscaledDelta);
  void Step() { Step(options_.fixedFrameTime); }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Steps until `seconds` of scaled game time have passed (at most `maxFrames`).
  void StepSeconds(float seconds, int maxFrames = 1000000);

  // Systems: engine services hook into the frame; lower order runs first within a phase.
  using System = std::function<void(World&)>;
  int AddSystem(FramePhase phase, System system, int order = 0);
  void RemoveSystem(int id);

  // Services by type, owned elsewhere (usually by the World through AddOwnedService).
  template <typename T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <typename T>
  T* GetService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it != services_.end() ? static_cast<T*>(it->second) : nullptr;
  }
  // The World keeps the service alive until it is destroyed (after the scene).
  template <typename T>
  T* AddOwnedService(std::unique_ptr<T> service) {
    T* raw = service.get();
    owned_.push_back(std::shared_ptr<void>(std::move(service)));
    SetService<T>(raw);
    return raw;
  }

  // State the world keeps for one type, made (value-initialised) on first use and destroyed with
  // the world after the scene and the owned services, so a component's OnDestroy still reaches it.
  // Each type gets a slot number once per process; a lookup is an index, not a hash.
  template <typename T>
  T& Local() {
    const std::size_t slot = LocalSlot<T>();
    if (slot >= locals_.size()) locals_.resize(slot + 1);
    std::shared_ptr<void>& state = locals_[slot];
    if (!state) state = std::make_shared<T>();
    return *static_cast<T*>(state.get());
  }

  // The state of type T if this world has made it; null otherwise, and once the world has begun
  // destroying its state (for code that must not make it just to take something out of it).
  template <typename T>
  T* FindLocal() {
    const std::size_t slot = LocalSlot<T>();
    return slot < locals_.size() ? static_cast<T*>(locals_[slot].get()) : nullptr;
  }

  // Application notifications reach every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  struct SystemEntry {
    int id;
    FramePhase phase;
    int order;
    System fn;
  };
  void RunSystems(FramePhase phase);
  static std::size_t NextLocalSlot();
  template <typename T>
  static std::size_t LocalSlot() {
    static const std::size_t slot = NextLocalSlot();
    return slot;
  }

  WorldOptions options_;
  Time time_;
  std::shared_ptr<WallClock> clock_;
  double clockStart_ = 0.0;
  double manualRealtime_ = 0.0;
  bool manualClock_ = false;
  Random random_;
  MainThreadDispatcher dispatcher_;
  TweenManager tweens_;
  RoutineScheduler routines_;
  std::vector<std::shared_ptr<void>> owned_;   // destroyed after the scene (declared before it)
  std::vector<std::shared_ptr<void>> locals_;  // by LocalSlot; destroyed after the owned services
  std::unordered_map<std::type_index, void*> services_;
  std::vector<SystemEntry> systems_;
  int nextSystemId_ = 1;
  float fixedAccumulator_ = 0.0f;
  bool quitRequested_ = false;
  bool drawing_ = true;
  std::unique_ptr<Scene> scene_;
};

}  // namespace lurk
