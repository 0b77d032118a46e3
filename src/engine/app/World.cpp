#include "engine/app/World.h"

#include <algorithm>
#include <atomic>

namespace lurk {

namespace {
thread_local World* gCurrent = nullptr;
// The current world of the thread that runs worlds, for threads that run none (a network or
// platform callback arriving on its own thread).
std::atomic<World*> gCurrentWhereWorldsRun{nullptr};
// Every live world of this thread, oldest first: worlds may be destroyed in any order, and the
// current one must never be left pointing at a destroyed world.
thread_local std::vector<World*> gLive;

void SetCurrent(World* world) {
  gCurrent = world;
  gCurrentWhereWorldsRun.store(world, std::memory_order_release);
}

bool IsLive(const World* w) { return std::find(gLive.begin(), gLive.end(), w) != gLive.end(); }
}  // namespace

World* World::Current() { return gCurrent; }

World* World::CurrentOnAnyThread() {
  if (gCurrent != nullptr) return gCurrent;
  return gCurrentWhereWorldsRun.load(std::memory_order_acquire);
}

std::size_t World::NextLocalSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

World::World(WorldOptions options)
    : options_(options),
      random_(options.seed),
      tweens_(&random_),
      routines_(time_),
      scene_(std::make_unique<Scene>(*this)) {
  manualClock_ = options_.headless;
  drawing_ = options_.drawing;
  if (!manualClock_) clock_ = std::make_shared<SteadyWallClock>();
  SetCurrent(this);
  gLive.push_back(this);
}

World::~World() {
  World* const before = gCurrent;
  SetCurrent(this);
  routines_.StopAll();
  // Tweens go while the components their callbacks may touch still exist; whatever the scene's
  // OnDestroy calls start is dropped below.
  tweens_.KillAll(false);
  scene_.reset();
  routines_.StopAll();
  tweens_.KillAll(false);
  systems_.clear();
  services_.clear();
  while (!owned_.empty()) owned_.pop_back();  // last registered first
  // From the last slot down; a state made while another is destroyed goes too.
  while (!locals_.empty()) {
    std::shared_ptr<void> state = std::move(locals_.back());
    locals_.pop_back();
    state.reset();
  }
  std::erase(gLive, this);
  // Back to the world that was current before, if it still exists; otherwise the newest one left.
  if (before != this && IsLive(before)) {
    SetCurrent(before);
  } else {
    SetCurrent(gLive.empty() ? nullptr : gLive.back());
  }
}

void World::SetWallClock(std::shared_ptr<WallClock> clock) {
  clock_ = std::move(clock);
  manualClock_ = clock_ == nullptr;
  if (clock_) clockStart_ = clock_->Seconds() - time_.realtimeSinceStartup;
}

int World::AddSystem(FramePhase phase, System system, int order) {
  int id = nextSystemId_++;
  systems_.push_back({id, phase, order, std::move(system)});
  std::stable_sort(systems_.begin(), systems_.end(), [](const SystemEntry& a, const SystemEntry& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  return id;
}

void World::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const SystemEntry& e) { return e.id == id; });
}

void World::RunSystems(FramePhase phase) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase == phase) systems_[i].fn(*this);
  }
}

void World::Step(float unscaledDelta) {
  World* previous = gCurrent;
  SetCurrent(this);
  unscaledDelta = std::max(0.0f, unscaledDelta);
  routines_.BeginFrame();

  // Wall clock first, so every pass of this frame sees the same time.
  if (manualClock_) {
    manualRealtime_ += unscaledDelta;
    time_.realtimeSinceStartup = manualRealtime_;
  } else {
    time_.realtimeSinceStartup = clock_->Seconds() - clockStart_;
  }
  time_.unscaledDeltaTime = unscaledDelta;
  time_.unscaledTime += unscaledDelta;
  time_.deltaTime = std::min(unscaledDelta, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
  time_.time += time_.deltaTime;

  // 1. platform events and handed-over work
  RunSystems(FramePhase::Events);
  dispatcher_.Drain();

  // 2. fixed steps on scaled time
  scene_->RunStartPass();
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int guard = 0;
  while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-6f && time_.fixedDeltaTime > 0.0f && guard++ < 20) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    scene_->RunFixedUpdate();
    RunSystems(FramePhase::FixedStep);
    time_.inFixedTimeStep = false;
    time_.deltaTime = frameDelta;
  }
  if (guard >= 20) fixedAccumulator_ = 0.0f;  // spiral of death: drop the backlog

  // 3. Update and routines
  scene_->RunStartPass();
  scene_->RunUpdate();
  routines_.ResumeAfterUpdate();
  RunSystems(FramePhase::AfterUpdate);

  // 4. tweens
  tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);

  // 5. LateUpdate and rendering
  scene_->RunLateUpdate();
  RunSystems(FramePhase::Render);

  // 6. end of frame
  routines_.ResumeEndOfFrame();
  RunSystems(FramePhase::EndOfFrame);
  scene_->FlushDestroyed();
  ++time_.frameCount;
  routines_.EndFrame();
  SetCurrent(previous != nullptr ? previous : this);
}

void World::StepSeconds(float seconds, int maxFrames) {
  float end = time_.time + seconds;
  for (int i = 0; i < maxFrames && time_.time < end - 1e-6f; ++i) Step();
}

void World::SendApplicationPause(bool paused) { scene_->SendApplicationPause(paused); }
void World::SendApplicationQuit() { scene_->SendApplicationQuit(); }

}  // namespace lurk
