// Per-frame costs of the engine's animation machinery: 1,000 running tweens updated once a frame and
// 1,000 routines resumed once a frame, with allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/World.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

void BM_Tweens1000PerFrame(benchmark::State& state) {
  TweenManager tweens;
  std::vector<float> values(1000, 0.0f);
  for (std::size_t i = 0; i < values.size(); ++i) {
    float* v = &values[i];
    // Long yoyo loops so every tween stays running for the whole measurement.
    tweens.To(0.0f, 1.0f, 2.0f + 0.001f * static_cast<float>(i), [v](float x) { *v = x; })
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);

  const bench::AllocationScope allocations;
  for (auto _ : state) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
  benchmark::DoNotOptimize(values.back());
}
BENCHMARK(BM_Tweens1000PerFrame);

Routine Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

void BM_Routines1000PerFrame(benchmark::State& state) {
  Time time;
  RoutineScheduler routines(time);
  int ticks = 0;
  for (int i = 0; i < 1000; ++i) routines.Start(Ticker(&ticks));

  const bench::AllocationScope allocations;
  for (auto _ : state) {
    // The scheduler's part of a frame: begin, resume after Update, end of frame, next frame.
    routines.BeginFrame();
    routines.ResumeAfterUpdate();
    routines.ResumeEndOfFrame();
    ++time.frameCount;
    routines.EndFrame();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
  state.counters["resumed/frame"] =
      static_cast<double>(ticks - 1000) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Routines1000PerFrame);

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
