// Tweens as callers use them: kill with and without completing, ids and targets, unscaled time
// while the game is paused, delays, sequences, and killing or completing from inside callbacks.
// Steps are exact binary fractions (0.25 s) so no value sits on a rounding edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/tween/Tween.h"

namespace lurk {
namespace {

// Tallies of how often each callback ran. Linear's callbacks keep a plain pointer to it, so it has
// to outlive the tween.
struct Counters {
  int start = 0;
  int update = 0;
  int complete = 0;
  int kill = 0;
};

// Runs from 0 to 1 without easing, so the value equals the fraction of the duration played: 0.5 s
// of a 1 s tween gives 0.5. The setter writes through the raw pointer, which must stay valid as
// long as the tween can run. A test that later calls OnUpdate or OnComplete on the handle replaces
// the counting callback set here.
TweenHandle Linear(TweenManager& m, float* value, float duration, Counters* counts = nullptr) {
  TweenHandle h = m.To(0.0f, 1.0f, duration, [value](float v) { *value = v; }).SetEase(Ease::Linear);
  if (counts != nullptr) {
    h.OnStart([counts] { ++counts->start; })
        .OnUpdate([counts] { ++counts->update; })
        .OnComplete([counts] { ++counts->complete; })
        .OnKill([counts] { ++counts->kill; });
  }
  return h;
}

// Each way of ending a tween runs against the same half-played tween. Ending without completing
// leaves 0.5 and no OnComplete; ending with it writes 1.0 and fires OnComplete once. OnKill fires
// exactly once either way, also for Complete().
TEST(TweenTest, KillLeavesTheValueAndKillWithCompleteJumpsToTheEnd) {
  struct Case {
    const char* what;
    std::function<void(TweenManager&, TweenHandle&)> kill;
    float value;
    int completes;
  };
  const Case cases[] = {
      {"handle Kill()", [](TweenManager&, TweenHandle& h) { h.Kill(); }, 0.5f, 0},
      {"handle Kill(true)", [](TweenManager&, TweenHandle& h) { h.Kill(true); }, 1.0f, 1},
      {"handle Complete()", [](TweenManager&, TweenHandle& h) { h.Complete(); }, 1.0f, 1},
      {"Kill(id)", [](TweenManager& m, TweenHandle&) { EXPECT_EQ(m.Kill(TweenId("t")), 1); }, 0.5f, 0},
      {"Kill(id, true)", [](TweenManager& m, TweenHandle&) { EXPECT_EQ(m.Kill(TweenId("t"), true), 1); },
       1.0f, 1},
      {"Complete(target)", [](TweenManager& m, TweenHandle&) { EXPECT_EQ(m.Complete(&m), 1); }, 1.0f, 1},
  };
  for (const Case& c : cases) {
    TweenManager m;
    float value = -1.0f;
    Counters counts;
    // The manager's address serves as the target merely because it is at hand; a target is matched
    // by address, as Complete(&m) does above.
    TweenHandle h = Linear(m, &value, 1.0f, &counts).SetId("t").SetTarget(&m);
    m.Update(0.5f, 0.5f);
    ASSERT_FLOAT_EQ(value, 0.5f);
    c.kill(m, h);
    EXPECT_FLOAT_EQ(value, c.value) << c.what;
    EXPECT_EQ(counts.complete, c.completes) << c.what;
    EXPECT_EQ(counts.kill, 1) << c.what;
    EXPECT_FALSE(h.IsActive()) << c.what;
    // A further full second would carry a surviving tween to 1.0, so the plain Kill cases would
    // show it here.
    m.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(value, c.value) << c.what << ": a dead tween stays dead";
    EXPECT_EQ(counts.complete, c.completes) << c.what;
    EXPECT_EQ(m.ActiveCount(), 0) << c.what;
    h.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(counts.kill, 1) << c.what;
  }
}

// Complete() skips the five-second delay without any Update, yet OnStart still runs first, so a
// callback that sets something up in OnStart can be relied on.
TEST(TweenTest, CompletingATweenThatNeverStartedRunsStartThenComplete) {
  TweenManager m;
  float value = -1.0f;
  Counters counts;
  TweenHandle h = Linear(m, &value, 1.0f, &counts).SetDelay(5.0f);
  h.Complete();
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(counts.start, 1);
  EXPECT_EQ(counts.complete, 1);
}

TEST(TweenTest, IdsAndTargetsSelectWhatIsKilled) {
  TweenManager m;
  int a = 0;
  int b = 0;
  float v[4] = {};
  // Two tweens share the id "fade" but differ in target, and two share target a but differ in id,
  // so neither key can stand in for the other. The last one has no target.
  Linear(m, &v[0], 1.0f).SetId("fade").SetTarget(&a);
  Linear(m, &v[1], 1.0f).SetId("fade").SetTarget(&b);
  Linear(m, &v[2], 1.0f).SetId(7).SetTarget(&a);
  Linear(m, &v[3], 1.0f).SetId("7");  // a text id is not the number
  EXPECT_TRUE(m.IsTweening(TweenId("fade")));
  EXPECT_EQ(m.Kill(TweenId("")), 0) << "an empty id names nothing";
  // The cast picks the overload that takes a target. The fourth tween has none, and a null target
  // must not match it.
  EXPECT_EQ(m.Kill(static_cast<const void*>(nullptr)), 0);

  EXPECT_EQ(m.Kill(TweenId("fade")), 2);
  EXPECT_FALSE(m.IsTweening(TweenId("fade")));
  EXPECT_TRUE(m.IsTweening(&a)) << "the id-7 tween of a is still running";
  // Killing "fade" already removed the first tween of a, so just the one with the number 7 is left
  // to complete. After that the tween with the text id "7" is the sole survivor.
  EXPECT_EQ(m.Complete(&a), 1);
  EXPECT_FLOAT_EQ(v[2], 1.0f);
  EXPECT_TRUE(m.IsTweening(TweenId("7")));
  EXPECT_FALSE(m.IsTweening(TweenId(7)));
  EXPECT_EQ(m.ActiveCount(), 1);
}

// SetUpdate(true) puts a tween or delayed call on unscaled time. The values begin at -1, which no
// tween here writes, so the check for 0 on the scaled tween proves its setter ran with the start
// value even though its time stood still.
TEST(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  World world;
  world.time().timeScale = 0.0f;
  float scaled = -1.0f;
  float unscaled = -1.0f;
  bool called = false;
  Linear(world.tweens(), &scaled, 0.5f);
  Linear(world.tweens(), &unscaled, 0.5f).SetUpdate(true);
  world.tweens().DelayedCall(0.5f, [&called] { called = true; }).SetUpdate(true);
  world.StepFrames(31);  // a little past half a second of real time
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(scaled, 0.0f) << "a scaled tween holds its start value at time scale 0";

  // The paused tween was held, not dropped: once time flows again the same number of frames
  // carries it to its end.
  world.time().timeScale = 1.0f;
  world.StepFrames(31);
  EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItEnds) {
  TweenManager m;
  float value = 10.0f;
  int setterCalls = 0;
  Counters counts;
  // This form of To takes a getter in place of a fixed start value. When the getter is called
  // decides where the tween begins, which is what the test pins down.
  TweenHandle h = m.To([&value] { return value; },
                       [&](float v) {
                         value = v;
                         ++setterCalls;
                       },
                       20.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f)
                      .OnStart([&counts] { ++counts.start; });
  m.Update(0.25f, 0.25f);
  value = 12.0f;  // changed during the delay: the tween starts from here
  // The two quarter seconds use up the 0.5 s delay exactly. The tween starts at this step with no
  // time of its own played, so it writes back the 12 it has just read.
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(counts.start, 1) << "started when the delay ended";
  EXPECT_FLOAT_EQ(value, 12.0f);
  m.Update(0.5f, 0.5f);
  // Halfway from 12 to 20 is 16; had the start been read at creation, it would be 15. Elapsed()
  // likewise counts 0.5 s, leaving the delay out.
  EXPECT_FLOAT_EQ(value, 16.0f);
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(counts.start, 1);
}

TEST(TweenTest, SequencesAppendJoinAndInsertOnOneTimeline) {
  TweenManager m;
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
  std::vector<std::string> events;
  TweenHandle seq = m.Sequence();
  // Append places a child at the current end, Join starts it together with the child appended
  // before it, and Insert takes an absolute time. Thus x and y fill 0 to 1, z fills 1 to 2, and w,
  // ending at 1.0, adds nothing to the total of 2.
  seq.Append(Linear(m, &x, 1.0f))
      .Join(Linear(m, &y, 1.0f))          // with x
      .Append(Linear(m, &z, 1.0f))        // after x and y
      .Insert(0.5f, Linear(m, &w, 0.5f))  // from 0.5 to 1.0
      .AppendCallback([&events] { events.push_back("callback"); })
      .OnComplete([&events] { events.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  EXPECT_EQ(m.ActiveCount(), 1) << "children play inside the sequence only";

  struct Point {
    float at;
    float x, y, z, w;
  };
  // Expected values at each moment. At 0.75, for example, w has played 0.25 of its 0.5 seconds and
  // reads 0.5, while z has not begun.
  const Point timeline[] = {
      {0.25f, 0.25f, 0.25f, 0.0f, 0.0f},
      {0.75f, 0.75f, 0.75f, 0.0f, 0.5f},
      {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
      {1.5f, 1.0f, 1.0f, 0.5f, 1.0f},
  };
  float now = 0.0f;
  for (const Point& p : timeline) {
    // The table holds absolute times but Update takes a step, so the difference is passed: 0.25,
    // 0.5, 0.25, 0.5.
    m.Update(p.at - now, p.at - now);
    now = p.at;
    EXPECT_FLOAT_EQ(x, p.x) << "at " << p.at;
    EXPECT_FLOAT_EQ(y, p.y) << "at " << p.at;
    EXPECT_FLOAT_EQ(z, p.z) << "at " << p.at;
    EXPECT_FLOAT_EQ(w, p.w) << "at " << p.at;
  }
  EXPECT_TRUE(events.empty());
  // This step reaches 2.0, where z, the appended callback and the sequence itself all end. The
  // callback belongs to the timeline and so must come before OnComplete.
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(z, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"callback", "complete"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(TweenTest, KillingASequenceMidwayStopsItsChildren) {
  TweenManager m;
  float x = 0;
  float z = 0;
  TweenHandle seq = m.Sequence();
  seq.Append(Linear(m, &x, 1.0f)).Append(Linear(m, &z, 1.0f));
  // At 1.5 s the first child is done and the second is halfway. The later Update would finish z if
  // it could still run apart from its killed sequence.
  m.Update(1.5f, 1.5f);
  seq.Kill();
  m.Update(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(z, 0.5f);

  TweenHandle done = m.Sequence();
  float a = 0;
  done.Append(Linear(m, &a, 1.0f)).Append(Linear(m, &z, 1.0f));
  // No Update has run, so neither child has begun; completing the sequence must still take both to
  // their end values.
  done.Complete();
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(z, 1.0f);
}

// Callbacks may change the manager while it is walking its tweens or completing one. Each case
// plays such a scene inside run and returns the checks as a closure. State the checks read is held
// by shared_ptr because it must outlive run, while locals such as dummy die there, so a case has
// to do its updates before returning.
TEST(TweenTest, KillOrCompleteFromInsideCallbacksIsSafe) {
  struct Case {
    const char* what;
    // Sets the scene up on the manager; returns what the case checks afterwards.
    std::function<std::function<void()>(TweenManager&)> run;
  };
  const Case cases[] = {
      {"a tween kills itself from OnUpdate",
       [](TweenManager& m) -> std::function<void()> {
         auto counts = std::make_shared<Counters>();
         auto value = std::make_shared<float>(0.0f);
         auto h = std::make_shared<TweenHandle>(Linear(m, value.get(), 1.0f, counts.get()));
         // This replaces the counter Linear installed, so update counts just the calls of this
         // callback. The setter has already written 0.25 when it runs, and the second Update must
         // change nothing.
         h->OnUpdate([h, counts] {
           ++counts->update;
           h->Kill();
         });
         m.Update(0.25f, 0.25f);
         m.Update(0.25f, 0.25f);
         return [counts, value] {
           EXPECT_EQ(counts->update, 1);
           EXPECT_EQ(counts->complete, 0);
           EXPECT_FLOAT_EQ(*value, 0.25f);
         };
       }},
      {"OnComplete of one completes another",
       [](TweenManager& m) -> std::function<void()> {
         auto other = std::make_shared<Counters>();
         auto value = std::make_shared<float>(0.0f);
         TweenHandle b = Linear(m, value.get(), 10.0f, other.get());
         float dummy = 0;
         // The short tween ends on the first step, when b has played 0.25 of its 10 seconds. Its
         // value still jumps to 1, and the second Update must not complete it again.
         Linear(m, &dummy, 0.25f).OnComplete([b]() mutable { b.Complete(); });
         m.Update(0.25f, 0.25f);
         m.Update(0.25f, 0.25f);
         return [other, value] {
           EXPECT_EQ(other->complete, 1);
           EXPECT_FLOAT_EQ(*value, 1.0f);
         };
       }},
      {"a callback kills every tween, itself included",
       [](TweenManager& m) -> std::function<void()> {
         auto values = std::make_shared<std::vector<float>>(3, 0.0f);
         Linear(m, &(*values)[0], 1.0f);
         // Tweens update in the order they were made, so the third is killed in the same step
         // before its setter was called.
         Linear(m, &(*values)[1], 1.0f).OnUpdate([&m] { m.KillAll(); });
         Linear(m, &(*values)[2], 1.0f);
         m.Update(0.25f, 0.25f);
         m.Update(0.25f, 0.25f);
         return [&m, values] {
           EXPECT_EQ(m.ActiveCount(), 0);
           EXPECT_FLOAT_EQ((*values)[2], 0.0f) << "killed before its turn";
         };
       }},
      {"Complete() whose OnComplete kills it again and starts a new tween",
       [](TweenManager& m) -> std::function<void()> {
         auto fresh = std::make_shared<TweenHandle>();
         auto value = std::make_shared<float>(0.0f);
         auto h = std::make_shared<TweenHandle>();
         float dummy = 0;
         *h = Linear(m, &dummy, 1.0f).OnComplete([&m, h, fresh, value] {
           h->Kill();
           *fresh = Linear(m, value.get(), 1.0f);
         });
         h->Complete();
         m.Update(0.5f, 0.5f);
         return [fresh, value] {
           EXPECT_TRUE(fresh->IsActive()) << "the tween started in the callback survives";
           EXPECT_FLOAT_EQ(*value, 0.5f);
         };
       }},
      {"an OnUpdate that hands over to another keeps the new one; one left alone runs every frame",
       [](TweenManager& m) -> std::function<void()> {
         auto first = std::make_shared<int>(0), second = std::make_shared<int>(0),
              steady = std::make_shared<int>(0);
         auto h = std::make_shared<TweenHandle>();
         float a = 0, b = 0;
         *h = Linear(m, &a, 1.0f).OnUpdate([h, first, second] {
           // The callback swaps itself out while it is running. The new one takes over from the
           // next step, so three steps give one call of the first and two of the second.
           ++*first;
           h->OnUpdate([second] { ++*second; });
         });
         Linear(m, &b, 1.0f).OnUpdate([steady] { ++*steady; });
         // Three steps of 0.1 s stay well inside the one-second duration, so neither tween ends
         // and disturbs the counts.
         for (int i = 0; i < 3; ++i) m.Update(0.1f, 0.1f);
         return [first, second, steady] {
           EXPECT_EQ(*first, 1);
           EXPECT_EQ(*second, 2);
           EXPECT_EQ(*steady, 3);
         };
       }},
      {"a setter that kills its own tween while it is being completed",
       [](TweenManager& m) -> std::function<void()> {
         auto h = std::make_shared<TweenHandle>();
         auto counts = std::make_shared<Counters>();
         *h = m.To(0.0f, 1.0f, 1.0f, [h](float) { h->Kill(); }).OnComplete([counts] { ++counts->complete; });
         h->Complete();
         return [counts] { EXPECT_EQ(counts->complete, 0) << "killed before it could complete"; };
       }},
  };
  for (const Case& c : cases) {
    // A new manager for each case keeps tweens left running by one from reaching the next. The
    // trace puts the case's name on failures raised inside its check.
    TweenManager m;
    auto check = c.run(m);
    SCOPED_TRACE(c.what);
    check();
  }
}

TEST(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtRest) {
  // The seeded generator is handed to the manager, so the shake follows the same path in each run.
  Random random(3);
  TweenManager m(&random);
  glm::vec3 offset{0.0f};
  float largest = 0.0f;
  m.Shake(
      [&](glm::vec3 v) {
        offset = v;
        largest = std::max(largest, glm::length(v));
      },
      1.0f, glm::vec3(0.5f), 10, 90.0f, false, true);
  // Eight steps of 0.125 s add up to exactly the one-second duration, so the last one ends the
  // shake.
  for (int i = 0; i < 8; ++i) m.Update(0.125f, 0.125f);
  EXPECT_GT(largest, 0.0f);
  // The bound is the length of the whole strength vector, about 0.866, not 0.5 for each axis. The
  // rest position is compared exactly, since any leftover would displace what was shaken for good.
  EXPECT_LE(largest, glm::length(glm::vec3(0.5f)) + 1e-4f);
  EXPECT_EQ(offset, glm::vec3(0.0f));
}

}  // namespace
}  // namespace lurk
