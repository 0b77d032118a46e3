/*
 * Checks when two delegates count as the same listener, that a call reaches the bound target, and
 * how a callback list behaves when it is changed between calls or during one. The delegate tests
 * bind methods of a small class pair, free functions and lambdas, then compare the delegates or
 * the totals they leave. The list tests have each listener append to a shared vector, so one
 * comparison covers who was called, how often and in what order.
 */
#include "game/core/Delegate.h"

#include <gtest/gtest.h>

#include "game/core/CallbackList.h"

namespace lurk {
namespace {

using IntCallback = Delegate<void(int)>;

struct Base {
  virtual ~Base() = default;
  void OnHit(int v) { sum += v; }
  virtual void OnVirtual(int v) { sum += v; }
  int sum = 0;
};
// Each method scales its argument differently (1, 100 or 1000), so the total in sum shows which
// ones ran.
struct Listener : Base {
  void OnOther(int v) { sum += 100 * v; }
  void OnConst(int v) const { seen = v; }
  void OnVirtual(int v) override { sum += 1000 * v; }
  mutable int seen = 0;
};
void FreeA(int) {}
void FreeB(int) {}

// Removing a listener names the object and method again with a fresh delegate; these are the pairs
// that must (and must not) be taken for the same listener.
TEST(DelegateTest, IdentityIsTargetAndMethod) {
  Listener a;
  Listener b;
  struct Case {
    const char* what;
    IntCallback x;
    IntCallback y;
    bool same;
  };
  // Listener inherits OnHit, so &Listener::OnHit already names Base's method, and the second row
  // differs only in the type of the object pointer.
  const Case cases[] = {
      {"same object, same method", {&a, &Listener::OnHit}, {&a, &Listener::OnHit}, true},
      {"derived and base pointer", {&a, &Listener::OnHit}, {static_cast<Base*>(&a), &Base::OnHit}, true},
      {"same object, other method", {&a, &Listener::OnHit}, {&a, &Listener::OnOther}, false},
      {"other object, same method", {&a, &Listener::OnHit}, {&b, &Listener::OnHit}, false},
      {"const method", {&a, &Listener::OnConst}, {&a, &Listener::OnConst}, true},
      {"virtual method", {&a, &Base::OnVirtual}, {&a, &Base::OnVirtual}, true},
      {"free function", {&FreeA}, {&FreeA}, true},
      {"other free function", {&FreeA}, {&FreeB}, false},
      {"member and free function", {&a, &Listener::OnHit}, {&FreeA}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.same) << c.what;
}

TEST(DelegateTest, CallsReachTheBoundTarget) {
  Listener a;
  IntCallback{&a, &Listener::OnHit}(2);
  IntCallback{&a, &Listener::OnOther}(1);
  IntCallback{&a, &Base::OnVirtual}(3);  // dispatched virtually
  IntCallback{&a, &Listener::OnConst}(9);
  // OnHit(2) adds 2, OnOther(1) adds 100 and the override adds 3 * 1000. Base's own OnVirtual
  // would have added just 3.
  EXPECT_EQ(a.sum, 2 + 100 + 3000);
  EXPECT_EQ(a.seen, 9);
}

TEST(DelegateTest, FunctorsAreOneListenerPerOwnerAndExpression) {
  int calls = 0;
  Listener owner;
  // Every call evaluates the same lambda expression, so the functors share one closure type and
  // compare equal when the owner matches. A lambda written elsewhere has a type of its own, even
  // with the same captures.
  auto make = [&](const void* o) { return IntCallback(o, [&calls](int v) { calls += v; }); };
  const IntCallback first = make(&owner);
  EXPECT_TRUE(first == make(&owner));
  EXPECT_FALSE(first == make(nullptr));
  EXPECT_FALSE(first == IntCallback(&owner, [&calls](int v) { calls -= v; }));
  first(4);
  EXPECT_EQ(calls, 4);

  // A functor too big to sit inline still works and copies share it.
  std::array<int, 32> big{};
  // Only the last element is set, so the result depends on the far end of the captured array: 5 *
  // 2 added to the earlier 4 gives 14.
  big[31] = 5;
  const IntCallback heavy(&owner, [big, &calls](int v) { calls += big[31] * v; });
  const IntCallback copy = heavy;
  EXPECT_TRUE(copy == heavy);
  copy(2);
  EXPECT_EQ(calls, 14);
}

TEST(CallbackListTest, RemovesTheLastAddedOccurrenceAndKeepsOrder) {
  std::vector<int> order;
  struct Tagged {
    std::vector<int>* out;
    int tag;
    // Tens give the listener and units the argument, so 21 means b was called with 1.
    void Call(int v) { out->push_back(tag * 10 + v); }
  };
  Tagged a{&order, 1};
  Tagged b{&order, 2};
  CallbackList<void(int)> list;
  list += {&a, &Tagged::Call};
  list += {&b, &Tagged::Call};
  list += {&a, &Tagged::Call};
  list.Invoke(0);
  EXPECT_EQ(order, (std::vector<int>{10, 20, 10}));

  order.clear();
  list -= {&a, &Tagged::Call};  // the trailing a goes; the first stays before b
  list.Invoke(1);
  EXPECT_EQ(order, (std::vector<int>{11, 21}));

  order.clear();
  list -= {&a, &Tagged::Call};
  list -= {&a, &Tagged::Call};  // absent: no change
  list.Invoke(2);
  EXPECT_EQ(order, (std::vector<int>{22}));
}

TEST(CallbackListTest, ChangesDuringACallWaitForTheNextCall) {
  CallbackList<void(int)> list;
  std::vector<int> order;
  struct Late {
    std::vector<int>* out;
    void Call(int v) { out->push_back(v); }
  } late{&order};
  struct Mutator {
    CallbackList<void(int)>* list;
    Late* late;
    std::vector<int>* out;
    void Call(int v) {
      // The negated value marks the mutator's own entry, setting it apart from late's.
      out->push_back(-v);
      list->Remove({late, &Late::Call});
      list->Add({late, &Late::Call});
    }
  } mutator{&list, &late, &order};
  list += {&mutator, &Mutator::Call};
  list += {&late, &Late::Call};
  list.Invoke(1);  // late is still in the running list even though it was removed and re-added
  EXPECT_EQ(order, (std::vector<int>{-1, 1}));
  order.clear();
  // Each call takes late out once and puts it back once, so it stays registered a single time,
  // behind the mutator. A leftover duplicate would show here as a second 2.
  list.Invoke(2);
  EXPECT_EQ(order, (std::vector<int>{-2, 2}));
}

}  // namespace
}  // namespace lurk
