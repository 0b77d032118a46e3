// Routines across frames: each kind of wait resumes when it should (scaled waits freeze at time
// scale 0, real-time waits do not), awaiting a routine runs it to its end, and a component's
// routines stop — their frames destroyed — when it is disabled, deactivated or destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/World.h"

namespace lurk {
namespace {

using Calls = std::vector<std::string>;

// Counts coroutine frames that are still alive: a local of this type dies with its frame.
struct FrameGuard {
  // Points to a counter outside the frame, so it can still be read once the frame is gone.
  int* live;
  explicit FrameGuard(int* l) : live(l) { ++*live; }
  ~FrameGuard() { --*live; }
  // A copy would count down at its end without ever having counted up.
  FrameGuard(const FrameGuard&) = delete;
  FrameGuard& operator=(const FrameGuard&) = delete;
};

// Logs its own frame callbacks into the list the routines write to, so one comparison shows where
// in the frame a routine resumed.
class Owner : public Component {
 public:
  Calls calls;
  void Update() override { calls.push_back("Update"); }
  void LateUpdate() override { calls.push_back("LateUpdate"); }
};

// Takes a function that makes the wait, not the wait itself, so the wait is created only when the
// body reaches it. The function is a by-value parameter and therefore lives in the coroutine frame
// across the suspension.
Routine Steps(Calls* calls, std::function<Routine()> wait, int* live) {
  FrameGuard guard(live);
  calls->push_back("before");
  co_await wait();
  calls->push_back("after");
}

// The wait under test, as a routine of its own so every kind fits one table.
Routine WaitNextFrame() { co_await NextFrame{}; }
Routine WaitSeconds(float s) { co_await Seconds{s}; }
Routine WaitRealSeconds(float s) { co_await RealSeconds{s}; }
Routine WaitEndOfFrame() { co_await EndOfFrame{}; }
Routine WaitUntil(const bool* flag) {
  // The pointer is captured, not the value, so a change made between frames is seen at the next
  // check. The flag has to outlive the wait.
  co_await Until{[flag] { return *flag; }};
}

struct RoutineFixture {
  RoutineFixture() {
    object = world.scene().CreateGameObject("owner");
    owner = object->AddComponent<Owner>();
    world.Step();  // started
    // The step above has already logged callbacks; the tests compare whole logs and need to begin
    // with an empty one.
    owner->calls.clear();
  }
  World world;
  GameObject* object;
  Owner* owner;
  int live = 0;

  RoutineHandle Start(std::function<Routine()> wait) {
    return owner->StartRoutine(Steps(&owner->calls, std::move(wait), &live));
  }
  // Frames stepped until "after" shows, or -1.
  int FramesUntilDone(int maxFrames) {
    // The whole log is searched after each step, so an "after" left from earlier would be reported
    // as frame 1.
    for (int i = 1; i <= maxFrames; ++i) {
      world.Step();
      for (const auto& c : owner->calls) {
        if (c == "after") return i;
      }
    }
    return -1;
  }
};

TEST(RoutineTest, EachWaitResumesWhenItShould) {
  struct Case {
    const char* what;
    float timeScale;
    std::function<Routine()> wait;
    int frames;  // frame in which the routine goes on (1 = the next one), -1 = not within 240
  };
  // Static, so the lambda in the table can use it without a capture.
  static bool flag = false;
  // The durations avoid whole numbers of frames, where rounding could shift the result by one:
  // 0.49 s is 29.4 frames, so it ends in the 30th, and at half speed 58.8 gives the 59th.
  const Case cases[] = {
      {"next frame", 1.0f, [] { return WaitNextFrame(); }, 1},
      {"0.49 s of game time: 30 frames of 1/60 s", 1.0f, [] { return WaitSeconds(0.49f); }, 30},
      {"game seconds at half speed take twice the frames", 0.5f, [] { return WaitSeconds(0.49f); }, 59},
      {"game seconds are frozen at time scale 0", 0.0f, [] { return WaitSeconds(0.5f); }, -1},
      {"real seconds at time scale 0", 0.0f, [] { return WaitRealSeconds(0.49f); }, 30},
      {"zero seconds still waits for the next frame", 1.0f, [] { return WaitSeconds(0.0f); }, 1},
      {"end of frame is in the next stepped frame", 1.0f, [] { return WaitEndOfFrame(); }, 1},
      {"until a predicate that stays false", 1.0f, [] { return WaitUntil(&flag); }, -1},
  };
  for (const Case& c : cases) {
    // A new world for each case, so no log, clock or unfinished routine carries over.
    RoutineFixture f;
    f.world.time().timeScale = c.timeScale;
    f.Start(c.wait);
    EXPECT_EQ(f.owner->calls, (Calls{"before"})) << c.what << ": runs to its first wait at once";
    EXPECT_EQ(f.FramesUntilDone(240), c.frames) << c.what;
  }
}

TEST(RoutineTest, ScaledWaitGoesOnOnceTheScaleComesBack) {
  RoutineFixture f;
  f.world.time().timeScale = 0.0f;
  f.Start([] { return WaitSeconds(0.24f); });
  // 120 frames are about 2 s of real time, far beyond 0.24 s, so a wait that counted real time
  // would have ended here.
  f.world.StepFrames(120);
  EXPECT_EQ(std::count(f.owner->calls.begin(), f.owner->calls.end(), "after"), 0)
      << "no progress while paused";
  f.owner->calls.clear();
  f.world.time().timeScale = 1.0f;
  // The full wait is still to come: 0.24 s is 14.4 frames, which ends in the 15th.
  EXPECT_EQ(f.FramesUntilDone(60), 15);
}

TEST(RoutineTest, UntilIsCheckedOnceAFrameAfterUpdate) {
  RoutineFixture f;
  bool ready = false;
  f.Start([&ready] { return WaitUntil(&ready); });
  f.world.StepFrames(3);
  // Set between two frames, after three checks that found it false. The next step must then show
  // exactly one resume, between the owner's two callbacks.
  ready = true;
  f.owner->calls.clear();
  f.world.Step();
  EXPECT_EQ(f.owner->calls, (Calls{"Update", "after", "LateUpdate"}));
}

Routine AfterUpdateThenEndOfFrame(Calls* calls) {
  co_await NextFrame{};
  calls->push_back("next frame");
  // Reached in the middle of a frame, this wait ends in that same frame, so a single step logs
  // both entries.
  co_await EndOfFrame{};
  calls->push_back("end of frame");
}

TEST(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
  RoutineFixture f;
  f.owner->StartRoutine(AfterUpdateThenEndOfFrame(&f.owner->calls));
  f.world.Step();
  EXPECT_EQ(f.owner->calls, (Calls{"Update", "next frame", "LateUpdate", "end of frame"}));
}

Routine Child(Calls* calls, int* live) {
  FrameGuard guard(live);
  calls->push_back("child 1");
  co_await NextFrame{};
  calls->push_back("child 2");
}

// Awaits two children in turn. While one is suspended, both its guard and the parent's are alive,
// so the live count is 2.
Routine Parent(Calls* calls, int* live) {
  FrameGuard guard(live);
  calls->push_back("parent 1");
  co_await Child(calls, live);
  calls->push_back("parent 2");
  co_await Child(calls, live);
  calls->push_back("parent 3");
}

TEST(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  RoutineFixture f;
  const RoutineHandle handle = f.owner->StartRoutine(Parent(&f.owner->calls, &f.live));
  EXPECT_EQ(f.owner->calls, (Calls{"parent 1", "child 1"}));
  EXPECT_EQ(f.live, 2);
  f.owner->calls.clear();
  f.world.Step();
  // The parent goes on in the same frame the child ends, and the next child starts right away.
  EXPECT_EQ(f.owner->calls, (Calls{"Update", "child 2", "parent 2", "child 1", "LateUpdate"}));
  // The second child ends in this step and lets the parent run out. The log was not cleared, so
  // only its last two entries are checked.
  f.world.Step();
  EXPECT_EQ(f.owner->calls.back(), "LateUpdate");
  EXPECT_EQ(f.owner->calls[f.owner->calls.size() - 2], "parent 3");
  EXPECT_FALSE(f.world.routines().IsRunning(handle));
  EXPECT_EQ(f.live, 0);
}

// Every way of stopping is tried on a parent suspended inside a child, so the inner frame has to
// go along with the outer one.
TEST(RoutineTest, StoppingEndsTheRoutineAndDestroysItsFrames) {
  struct Case {
    const char* what;
    std::function<void(RoutineFixture&, RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"by its handle", [](RoutineFixture& f, RoutineHandle& h) { f.owner->StopRoutine(h); }},
      {"all of the owner's", [](RoutineFixture& f, RoutineHandle&) { f.owner->StopAllRoutines(); }},
      {"owner disabled", [](RoutineFixture& f, RoutineHandle&) { f.owner->SetEnabled(false); }},
      {"object deactivated", [](RoutineFixture& f, RoutineHandle&) { f.object->SetActive(false); }},
      {"parent object deactivated",
       [](RoutineFixture& f, RoutineHandle&) {
         // The owner's own object is not switched off here; it becomes inactive only through its
         // new parent.
         GameObject* parent = f.world.scene().CreateGameObject("parent");
         f.object->transform().SetParent(&parent->transform());
         parent->SetActive(false);
       }},
      {"object destroyed", [](RoutineFixture& f, RoutineHandle&) { f.world.scene().Destroy(f.object); }},
      {"component destroyed", [](RoutineFixture& f, RoutineHandle&) { f.world.scene().Destroy(f.owner); }},
  };
  for (const Case& c : cases) {
    RoutineFixture f;
    RoutineHandle handle = f.owner->StartRoutine(Parent(&f.owner->calls, &f.live));
    ASSERT_EQ(f.live, 2);
    c.stop(f, handle);
    // Gives a stop that takes effect during a frame time to do so, and would let a routine that
    // survived go on.
    f.world.StepFrames(3);
    EXPECT_EQ(f.live, 0) << c.what << ": the routine and the one it awaits are gone";
    EXPECT_FALSE(f.world.routines().IsRunning(handle)) << c.what;
    EXPECT_EQ(f.world.routines().RunningCount(), 0u) << c.what;
  }
}

TEST(RoutineTest, AnInactiveComponentStartsNothingAndReactivationDoesNotResume) {
  RoutineFixture f;
  f.Start([] { return WaitNextFrame(); });
  // Off and on again with no step between, so the routine has to end at the deactivation itself; a
  // check made only in the next frame would find the object active.
  f.object->SetActive(false);
  f.object->SetActive(true);
  f.world.StepFrames(2);
  EXPECT_EQ(f.live, 0);
  EXPECT_EQ(std::count(f.owner->calls.begin(), f.owner->calls.end(), "after"), 0);

  f.object->SetActive(false);
  const RoutineHandle none = f.Start([] { return WaitNextFrame(); });
  // The refused start is reported by an empty handle. Had the body run to its wait, its guard
  // would have left the live count at 1.
  EXPECT_FALSE(none);
  EXPECT_EQ(f.live, 0) << "the routine is not even started";
}

// Receives a pointer to its handle, because the handle's value exists only once StartRoutine has
// returned. The first wait makes sure the caller has stored it before it is read.
Routine StopsItself(Component* self, RoutineHandle* handle, Calls* calls, int* live) {
  FrameGuard guard(live);
  co_await NextFrame{};
  calls->push_back("stopping");
  // The body is still running when it is stopped, so its frame must last until control leaves it
  // at the next wait, from which it is not resumed.
  self->StopRoutine(*handle);
  co_await NextFrame{};
  calls->push_back("never");
}

TEST(RoutineTest, ARoutineCanStopItselfFromInside) {
  RoutineFixture f;
  // Declared before the start because its address is passed into the routine.
  RoutineHandle handle;
  handle = f.owner->StartRoutine(StopsItself(f.owner, &handle, &f.owner->calls, &f.live));
  f.world.StepFrames(3);
  EXPECT_EQ(std::count(f.owner->calls.begin(), f.owner->calls.end(), "stopping"), 1);
  EXPECT_EQ(std::count(f.owner->calls.begin(), f.owner->calls.end(), "never"), 0);
  EXPECT_EQ(f.live, 0);
}

}  // namespace
}  // namespace lurk
