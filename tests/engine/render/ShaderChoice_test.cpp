// Surfaces without a texture, and unlit ones, are drawn by cheaper programs than the textured lit
// one; the picture must not change for it: every material drawn with a plain white texture (which
// takes the full program) gives the same pixels, lit or unlit, see-through or solid, lights on or off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"

namespace lurk {
namespace {

using testing::RenderFixture;

int LargestDifference(const Texture& a, const Texture& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels().size(); ++i) {
    const int d = std::abs(static_cast<int>(a.pixels()[i]) - static_cast<int>(b.pixels()[i]));
    worst = std::max(worst, d);
  }
  return worst;
}

TEST(ShaderChoiceTest, SurfacesLookTheSameWhicheverProgramDrawsThem) {
  RenderFixture f;
  ASSERT_TRUE(f.ok()) << "no GL context on the offscreen driver";
  f.BuildStage(3);
  // Markers on the floor: an unlit see-through disc with vertex colours (like the crew's sight) and
  // an unlit solid one that glows.
  auto disc = std::make_shared<Mesh>();
  disc->Append(*ProceduralMesh::Cylinder(2.0f, 0.01f, 24), glm::mat4(1.0f), {0.3f, 0.7f, 1.0f, 0.5f});
  GameObject* sight = f.Object("Sight", disc, {1, 1, 1, 1}, {-2, 0.03f, -1});
  sight->GetComponent<MeshRenderer>()->material->unlit = true;
  sight->GetComponent<MeshRenderer>()->material->transparent = true;
  GameObject* mark =
      f.Object("Mark", ProceduralMesh::Box({0.8f, 0.05f, 0.8f}), {0.4f, 0.2f, 0.1f, 1}, {2, 0, -1});
  mark->GetComponent<MeshRenderer>()->material->unlit = true;
  mark->GetComponent<MeshRenderer>()->material->emission = {0.3f, 0.3f, 0.0f};
  std::vector<MeshRenderer*> renderers;
  f.world->scene().FindObjectsOfType<MeshRenderer>(renderers);
  ASSERT_GE(renderers.size(), 10u);
  f.Draw();  // the HUDs laid out

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "lights off" : "lights on");
    f.SetLightsOff(dark);
    for (MeshRenderer* r : renderers) r->material->texture = nullptr;
    const auto plain = f.Draw();
    for (MeshRenderer* r : renderers) r->material->texture = Texture::White();
    const auto white = f.Draw();
    EXPECT_LE(LargestDifference(*plain, *white), 1);
    // The markers are really there, over the floor they lie on.
    const float floorLuma = RenderFixture::AreaLuma(*white, f.Project({-4.5f, 0, -1}));
    EXPECT_GT(std::abs(RenderFixture::AreaLuma(*white, f.Project({-2, 0.03f, -1})) - floorLuma), 10.0f);
    RenderFixture::KeepOnFailure(*plain, dark ? "shader-choice-dark" : "shader-choice-light");
  }
}

}  // namespace
}  // namespace lurk
