/*
 * Checks that a pool hands out ready copies before making new ones, and takes them back by
 * deactivating them. The fixture's factory counts what it makes, and a Life component on each copy
 * counts its callbacks, so a test can tell reuse from creation and deactivation from destruction.
 * Copies spawned under a stage have to survive it once despawned, and be forgotten if they die
 * with it.
 */
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/app/World.h"

namespace lurk {
namespace {

// Counts its activations, so a test sees that despawned copies are deactivated, not destroyed.
class Life : public Component {
 public:
  int enables = 0, disables = 0, destroys = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void OnDestroy() override { ++destroys; }
};

struct PoolTest : ::testing::Test {
  World world;
  int made = 0;
  // The pool is declared after world and made because it takes the scene when built and its
  // factory uses the counter. Names run Crew0, Crew1 and so on.
  ObjectPool pool{world.scene(), "Crew", [this](Scene& scene, Transform* holder) {
                    GameObject* o = scene.CreateGameObject("Crew" + std::to_string(made++), holder);
                    o->AddComponent<Life>();
                    return o;
                  }};
};

TEST_F(PoolTest, PrewarmSpawnDespawnReuseTheSameCopies) {
  pool.Prewarm(2);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool.readyCount(), 2);
  GameObject* stage = world.scene().CreateGameObject("Stage");

  GameObject* a = pool.Spawn(&stage->transform(), {1, 0, 2});
  GameObject* b = pool.Spawn(&stage->transform(), {3, 0, 4});
  GameObject* c = pool.Spawn(&stage->transform(), {5, 0, 6});  // none ready: a new one
  EXPECT_EQ(made, 3);
  for (GameObject* o : {a, b, c}) {
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(o->transform().parent(), &stage->transform());
    // The count is 1 for the prewarmed copies too, so preparing them must not have fired OnEnable.
    EXPECT_EQ(o->GetComponent<Life>()->enables, 1);
  }
  EXPECT_EQ(b->transform().position(), glm::vec3(3, 0, 4));

  EXPECT_TRUE(pool.Despawn(b));
  EXPECT_FALSE(pool.Despawn(b));      // already back
  EXPECT_FALSE(pool.Despawn(stage));  // not ours
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(b->GetComponent<Life>()->disables, 1);
  // Copies a and c are still out, so b is the one ready copy and has to come back.
  EXPECT_EQ(pool.Spawn(nullptr, {0, 0, 0}), b);  // reused

  pool.DespawnAll();
  EXPECT_EQ(pool.spawnedCount(), 0);
  EXPECT_EQ(pool.readyCount(), 3);
  for (GameObject* o : {a, b, c}) {
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(o->GetComponent<Life>()->destroys, 0);
  }
  // Destroying the stage later does not take pooled copies with it.
  world.scene().Destroy(stage);
  // The step lets the destruction run its course before the pool is asked again.
  world.Step();
  EXPECT_EQ(pool.readyCount(), 3);
}

TEST_F(PoolTest, CopiesDestroyedWithTheirParentAreForgotten) {
  GameObject* stage = world.scene().CreateGameObject("Stage");
  pool.Spawn(&stage->transform(), {0, 0, 0});
  pool.Spawn(&stage->transform(), {0, 0, 0});
  world.scene().Destroy(stage);
  world.Step();
  EXPECT_EQ(pool.spawnedCount(), 0);
  pool.DespawnAll();  // nothing left to touch
  EXPECT_NE(pool.Spawn(nullptr, {0, 0, 0}), nullptr);
  // Two copies died with the stage, so this spawn had to make the third.
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace lurk
