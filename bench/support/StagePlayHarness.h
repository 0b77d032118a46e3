// Stage play for the frame-cost benchmarks: a headless world with the main scene, a stage opened
// through the loading screen as the play button does, and the frames of play measured (time and
// heap allocations), leaving out the frames between an ending and the next play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace lurk {
class World;
}

namespace lurk::bench {

// Points the data folder at a scratch folder in the temp directory (one per program).
void UseScratchFolder();

// A headless world with the main scene, `id` loaded and one second into play; null (with the
// reason in `error`) when the stage did not reach play. Stages outside the catalogue (the bench
// stages) are added to it for the run.
std::unique_ptr<World> StartStagePlay(const std::string& id, std::string& error);

// After an ending: the stage again as the restart button does, one second into play.
bool ReplayStage(World& world);

struct PlayFrameStats {
  std::vector<double> micros;         // one per measured frame
  std::uint64_t playAllocations = 0;  // made in frames that began and ended in play
  std::uint64_t endAllocations = 0;   // made in the frames in which a stage ended (or began)
  int replays = 0;

  double Median() const;
  double P99() const;
};

// The whole measurement of one benchmark run on stage `id`: one frame of play per iteration
// (replaying the stage when it ends), reported as counters median_us, p99_us, allocs_play,
// allocs_at_end and replays. LURK_ALLOC_TRACE=1 prints the stack of every allocation in play.
// The world is handed back (when `keep` is given) for measurements that follow on the same stage.
void MeasurePlayFrames(benchmark::State& state, const std::string& id,
                       std::unique_ptr<World>* keep = nullptr);

// Steady play allocates nothing: a run that saw any allocation in play says so on stderr, and
// the program's exit code (StagePlayMain) is then 1.
bool SteadyPlayAllocated();
int StagePlayMain(int argc, char** argv);

}  // namespace lurk::bench
