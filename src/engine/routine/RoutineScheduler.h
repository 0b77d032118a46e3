// Runs the routines of one World: resumes them after Update (next frame, seconds, predicates) and
// at the end of the frame. Owned by the World.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace lurk {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(&time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Routine routine, const void* owner = nullptr);
  void Stop(RoutineHandle handle);
  void StopAllFor(const void* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  // The World brackets each frame with these, so a wait begun between frames (a routine started
  // while the scene is being built) counts the coming frame as its next one.
  void BeginFrame() { inFrame_ = true; }
  void EndFrame() { inFrame_ = false; }
  // The first frame a wait begun now may resume in.
  std::int64_t NextFrameIndex() const { return time_->frameCount + (inFrame_ ? 1 : 0); }

  void ResumeAfterUpdate();  // NextFrame, Seconds, RealSeconds, Until
  void ResumeEndOfFrame();

  const Time& time() const { return *time_; }

 private:
  void Resume(RoutineEntry& e);
  void Collect();

  const Time* time_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::vector<std::unique_ptr<RoutineEntry>> spare_;  // recycled entries: starting allocates only the frame
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
  bool inFrame_ = false;
};

}  // namespace lurk
