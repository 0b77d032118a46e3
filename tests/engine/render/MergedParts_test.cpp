// A mesh merged from parts that fade on their own (how a stage's walls are drawn in one call): a
// faded part shows what stands behind it, drawn once over it as a single see-through layer, while
// the other parts stay solid.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"

namespace lurk {
namespace {

using testing::RenderFixture;

struct Channel {
  std::uint32_t r, g, b;
};
Channel Rgb(std::uint32_t px) { return {(px >> 24) & 0xFF, (px >> 16) & 0xFF, (px >> 8) & 0xFF}; }

MaterialPtr Unlit(glm::vec4 color) {
  auto m = Material::Make(color);
  m->unlit = true;
  return m;
}

TEST(MergedPartsTest, AFadedPartIsOneLayerOverEverythingBehindItAndTheOthersStaySolid) {
  RenderFixture f;
  ASSERT_TRUE(f.ok()) << "no GL context on the offscreen driver";
  GameObject* cam = f.world->scene().CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 5, -9};
  cam->transform().LookAt({0, 0.5f, 0});
  f.camera = cam->AddComponent<Camera>();
  f.camera->fieldOfView = 55;
  // A grey floor with a half see-through red overlay lying on it (like the crew's sight).
  f.world->scene().CreateGameObject("Floor")->AddComponent<MeshRenderer>(ProceduralMesh::Plane({30, 30}),
                                                                         Unlit({0.5f, 0.5f, 0.5f, 1}));
  GameObject* overlay = f.world->scene().CreateGameObject("Overlay");
  overlay->transform().localPosition = {0, 0.03f, 0};
  overlay->AddComponent<MeshRenderer>(ProceduralMesh::Plane({30, 30}), Unlit({1, 0, 0, 0.5f}));
  // Two blue walls with a trim band round their tops, merged into one mesh as parts 0 and 1.
  auto walls = std::make_shared<Mesh>();
  for (std::uint32_t part : {0u, 1u}) {
    const glm::vec3 at(part == 0 ? -1.3f : 1.3f, 1.0f, -2.0f);
    walls->Append(*ProceduralMesh::Box({2, 2, 0.4f}), glm::translate(glm::mat4(1.0f), at), {0, 0, 1, 1},
                  part);
    walls->Append(*ProceduralMesh::Box({2.1f, 0.2f, 0.5f}),
                  glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.95f, 0)), {0, 1, 1, 1}, part);
  }
  float alpha[2] = {1.0f, 1.0f};
  auto* merged =
      f.world->scene().CreateGameObject("Walls")->AddComponent<MeshRenderer>(walls, Unlit({1, 1, 1, 1}));
  merged->partAlpha = alpha;
  merged->partCount = 2;

  auto solid = f.Draw();
  EXPECT_EQ(f.renderer->stats().drawCalls, 3) << "floor, overlay, and both walls in one call";
  const glm::vec2 faded = f.Project({-1.3f, 0.7f, -2.21f});
  const glm::vec2 kept = f.Project({1.3f, 0.7f, -2.21f});
  EXPECT_LT(Rgb(RenderFixture::At(*solid, faded)).r, 10u) << "a solid wall hides the red floor";

  alpha[0] = 0.22f;
  auto shot = f.Draw();
  EXPECT_EQ(f.renderer->stats().drawCalls, 5) << "the faded part adds its depth and its colour";
  // Behind it: the floor under its overlay, (0.75, 0.25, 0.25); over that one layer of blue at 22 %.
  // Two layers (its far side too) would give red 0.46; the overlay drawn over it, red 0.79.
  const Channel c = Rgb(RenderFixture::At(*shot, faded));
  EXPECT_NEAR(static_cast<float>(c.r), 0.75f * 0.78f * 255.0f, 8.0f);
  EXPECT_NEAR(static_cast<float>(c.g), 0.25f * 0.78f * 255.0f, 8.0f);
  EXPECT_NEAR(static_cast<float>(c.b), (0.25f * 0.78f + 0.22f) * 255.0f, 8.0f);
  const Channel k = Rgb(RenderFixture::At(*shot, kept));
  EXPECT_LT(k.r, 10u);
  EXPECT_GT(k.b, 245u) << "the other part stays solid";
  RenderFixture::KeepOnFailure(*shot, "merged-parts-faded");
}

}  // namespace
}  // namespace lurk
