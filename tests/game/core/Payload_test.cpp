/*
 * Checks how a payload holds one value of any type and gives it back only when asked for exactly
 * that type. A wrong type or an empty payload reads as a null pointer, so callers test the pointer
 * before using it. Small values sit inside the payload and large ones on the heap, where copies
 * share them. A type that counts its live objects is used to show that neither way of storing
 * leaks or destroys twice.
 */
#include "game/core/Payload.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/core/EventID.h"
#include "game/core/MessageAttack.h"
#include "game/core/MessageFSMUpdate.h"
#include "game/core/MessageGSReady.h"
#include "game/core/MessageTeleport.h"

namespace lurk {
namespace {

// A payload built from nullptr counts as empty, not as a stored null pointer. ValueOr then falls
// back to its argument.
TEST(PayloadTest, EmptyAndNullReadAsNoPayloadForEveryType) {
  for (const Payload& p : {Payload{}, Payload{nullptr}}) {
    EXPECT_FALSE(p.HasValue());
    EXPECT_EQ(p.Get<bool>(), nullptr);
    EXPECT_EQ(p.Get<EventID>(), nullptr);
    EXPECT_EQ(p.Get<MessageAttack>(), nullptr);
    EXPECT_EQ(p.GetPointer<int>(), nullptr);
    EXPECT_EQ(p.ValueOr(EventID::None), EventID::None);
  }
}

// Each payload the game posts is read back only as its own type: an EventID is not an int, a
// bool is not an EventID, a record is not another record.
TEST(PayloadTest, ValuesComeBackOnlyAsTheirOwnType) {
  const Payload flag = true;
  const Payload cause = EventID::OnEnemyScanDie;
  const Payload ready = MessageGSReady{3, 7, 12};
  const Payload teleport = MessageTeleport{2, glm::vec3{1.0f, 0.0f, -4.0f}};
  const Payload fsm = MessageFSMUpdate{nullptr, 0.5f, 1.0f, 2.0f};

  ASSERT_NE(flag.Get<bool>(), nullptr);
  EXPECT_TRUE(*flag.Get<bool>());
  EXPECT_EQ(flag.Get<int>(), nullptr);
  EXPECT_EQ(flag.Get<EventID>(), nullptr);

  ASSERT_NE(cause.Get<EventID>(), nullptr);
  EXPECT_EQ(*cause.Get<EventID>(), EventID::OnEnemyScanDie);
  // The enum is not readable as a plain 32-bit integer either, so a handler that expects a number
  // cannot take an event for one.
  EXPECT_EQ(cause.Get<std::int32_t>(), nullptr);
  EXPECT_EQ(cause.Get<bool>(), nullptr);

  ASSERT_NE(ready.Get<MessageGSReady>(), nullptr);
  EXPECT_EQ(ready.Get<MessageGSReady>()->enemyTotal, 7);
  EXPECT_EQ(ready.Get<MessageGSReady>()->missionTotal, 12);
  EXPECT_EQ(ready.Get<MessageTeleport>(), nullptr);

  ASSERT_NE(teleport.Get<MessageTeleport>(), nullptr);
  EXPECT_EQ(teleport.Get<MessageTeleport>()->index, 2);
  EXPECT_FLOAT_EQ(teleport.Get<MessageTeleport>()->position.z, -4.0f);

  ASSERT_NE(fsm.Get<MessageFSMUpdate>(), nullptr);
  EXPECT_FLOAT_EQ(fsm.Get<MessageFSMUpdate>()->process, 0.5f);
  EXPECT_FLOAT_EQ(fsm.Get<MessageFSMUpdate>()->total, 2.0f);

  // The five values cover a flag, an enum and the message records, and none of them may need a
  // heap allocation.
  for (const Payload* p : {&flag, &cause, &ready, &teleport, &fsm}) EXPECT_TRUE(p->IsInline());
}

// GetPointer accepts both a stored `Item*` and a stored `const Item*`, so the reader need not know
// which one was posted. It gives null for another pointee type and for a plain value.
TEST(PayloadTest, PointersAreReadThroughGetPointer) {
  struct Item {
    int price = 250;
  };
  Item item;
  const Payload mutablePtr = &item;
  const Payload constPtr = static_cast<const Item*>(&item);
  EXPECT_EQ(mutablePtr.GetPointer<Item>(), &item);
  EXPECT_EQ(constPtr.GetPointer<Item>(), &item);
  EXPECT_EQ(mutablePtr.GetPointer<int>(), nullptr);
  EXPECT_EQ(Payload{7}.GetPointer<Item>(), nullptr);
}

// Copies, moves, reassignments and resets construct and destroy the held value exactly once each,
// inline or on the heap.
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  Counted(Counted&&) noexcept { ++live; }
  ~Counted() { --live; }
};
struct BigCounted : Counted {
  // Makes the object too large for inline storage, which sends the same lifetime test down the
  // heap path.
  std::array<char, 200> bytes{};
};

// Works on live objects only: each constructor adds one and the destructor takes one away, so a
// missed or doubled destruction leaves the count off zero when the block ends.
template <typename T>
void ExerciseLifetime() {
  Counted::live = 0;
  {
    Payload a = Payload::Of<T>();
    EXPECT_TRUE(a.Is<T>());
    Payload b = a;
    Payload c = std::move(b);
    EXPECT_FALSE(b.HasValue());  // NOLINT: moved-from reads as empty
    EXPECT_TRUE(c.Is<T>());
    b = c;
    b = true;  // overwriting a value destroys it
    EXPECT_TRUE(b.Is<bool>());
    c.Reset();
    // Goes through a reference so that the self-assignment is not written as `a = a`, which
    // compilers may warn about.
    Payload& same = a;
    a = same;  // self-assignment keeps the value
    EXPECT_TRUE(a.Is<T>());
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(PayloadTest, LifetimeIsBalancedInlineAndOnHeap) {
  ExerciseLifetime<Counted>();
  ExerciseLifetime<BigCounted>();
  EXPECT_TRUE(Payload::Of<Counted>().IsInline());
  EXPECT_FALSE(Payload::Of<BigCounted>().IsInline());
}

// Both payloads return the same address, so copying one does not copy the 64 integers.
TEST(PayloadTest, LargeValuesAreSharedByCopies) {
  using Big = std::array<int, 64>;
  const Payload a = Payload::Of<Big>();
  const Payload b = a;
  EXPECT_EQ(a.Get<Big>(), b.Get<Big>());
}

// A string owns memory of its own, so the copy must still read correctly and not merely duplicate
// bytes.
TEST(PayloadTest, StringsAndTextsKeepTheirValue) {
  const Payload text = std::string("GAME_TWEEN_ID");
  ASSERT_NE(text.Get<std::string>(), nullptr);
  EXPECT_EQ(*text.Get<std::string>(), "GAME_TWEEN_ID");
  const Payload copy = text;
  EXPECT_EQ(*copy.Get<std::string>(), "GAME_TWEEN_ID");
}

}  // namespace
}  // namespace lurk
