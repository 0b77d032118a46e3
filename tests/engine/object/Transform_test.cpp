// Transforms through a hierarchy: world pose from parents, re-parenting with and without keeping
// the world pose, directions, LookAt and the Euler-degree helpers.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/app/World.h"

namespace lurk {
namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  // The tolerance applies to each component separately, not to the distance between the points.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct TransformTest : ::testing::Test {
  World world;
  // The scene owns the object, so the reference is good only while that object lives in this
  // test's world.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world.scene().CreateGameObject(name, parent)->transform();
  }
};

TEST_F(TransformTest, WorldPoseComesFromTheParents) {
  Transform& parent = Make("parent");
  parent.localPosition = {10, 0, 0};
  parent.SetLocalEulerAngles({0, 90, 0});  // turned to face +X
  parent.localScale = glm::vec3(2.0f);
  Transform& child = Make("child", &parent);
  child.localPosition = {0, 0, 1};

  // The child's (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
  // then moved by the parent's (10, 0, 0).
  EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.right(), {0, 0, -1}));
  EXPECT_TRUE(Near(child.up(), {0, 1, 0}));
  EXPECT_TRUE(Near(child.lossyScale(), glm::vec3(2.0f)));
  EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), child.localPosition));

  // The reverse way: the offset from the parent is (0, 4, 0), which the scale of 2 halves to a
  // local (0, 2, 0).
  child.SetPosition({10, 4, 0});
  EXPECT_TRUE(Near(child.localPosition, {0, 2, 0}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
  Transform& parent = Make("parent");
  parent.localPosition = {5, 0, 0};
  parent.SetLocalEulerAngles({0, 180, 0});
  parent.localScale = glm::vec3(0.5f);

  Transform& kept = Make("kept");
  kept.localPosition = {1, 2, 3};
  // To keep a world scale of 1 under a parent scaled by 0.5, the local values have to change; only
  // the world pose is compared.
  kept.SetParent(&parent, true);
  EXPECT_TRUE(Near(kept.position(), {1, 2, 3}));
  EXPECT_TRUE(Near(kept.lossyScale(), glm::vec3(1.0f)));
  EXPECT_TRUE(Near(kept.forward(), {0, 0, 1}));

  Transform& moved = Make("moved");
  moved.localPosition = {1, 2, 3};
  moved.SetParent(&parent, false);
  EXPECT_TRUE(Near(moved.localPosition, {1, 2, 3}));
  // Local (1, 2, 3) is halved to (0.5, 1, 1.5), the half turn flips x and z, and the parent's x of
  // 5 is added.
  EXPECT_TRUE(Near(moved.position(), {4.5f, 1, -1.5f}));

  // Back to the root keeps the world pose too, and a cycle is refused.
  kept.SetParent(nullptr);
  EXPECT_TRUE(Near(kept.position(), {1, 2, 3}));
  // moved is a child of parent, so this would close a loop. parent stays at the root, with moved
  // as its one child now that kept has left.
  parent.SetParent(&moved);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  Transform& t = Make("looker");
  t.localPosition = {1, 0, 1};
  const glm::vec3 targets[] = {{1, 0, 5}, {-3, 0, 1}, {4, 4, 4}, {1, 10, 1} /* straight up */};
  for (const glm::vec3& target : targets) {
    t.LookAt(target);
    // Compares the direction only; the roll around it is not pinned, not even for the target
    // straight up.
    EXPECT_TRUE(Near(t.forward(), glm::normalize(target - t.position()))) << target.x << "," << target.y;
  }
  // Still the rotation from the last target, so a reset to identity would be noticed. The
  // comparison is exact because nothing may be recomputed.
  const glm::quat before = t.rotation();
  t.LookAt(t.position());  // no direction: unchanged
  EXPECT_EQ(t.rotation(), before);
}

TEST_F(TransformTest, EulerDegreesRoundTrip) {
  // All angles lie within 0..360, the range they are read back in; a negative one would return as
  // its equivalent, as -90 does below.
  const glm::vec3 angles[] = {{0, 0, 0}, {30, 45, 60}, {10, 270, 5}, {0, 359, 0}, {80, 10, 0}};
  for (const glm::vec3& a : angles) {
    EXPECT_TRUE(Near(EulerDegreesFromQuat(QuatFromEulerDegrees(a)), a, 1e-2f))
        << a.x << "," << a.y << "," << a.z;
  }
  Transform& t = Make("t");
  t.SetEulerAngles({0, -90, 0});
  EXPECT_TRUE(Near(t.eulerAngles(), {0, 270, 0}, 1e-2f)) << "degrees read back in 0..360";
  EXPECT_TRUE(Near(t.forward(), {-1, 0, 0}));
}

}  // namespace
}  // namespace lurk
