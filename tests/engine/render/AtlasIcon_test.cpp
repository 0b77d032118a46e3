#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProceduralSprites.h"

namespace lurk {
namespace {

using testing::RenderFixture;

struct IconButton {
  GameObject* button = nullptr;
  glm::vec2 centre{0.0f};
  float pxPerUnit = 0.0f;  // screen pixels per canvas unit
};

// A blue rounded button, 600 canvas units square, with a white play icon of 400 on it.
IconButton BuildButton(RenderFixture& f) {
  GameObject* canvasObject = f.world->scene().CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  IconButton b;
  b.button = f.world->scene().CreateGameObject("PlayButton", &canvasObject->transform());
  b.button->AddComponent<RectTransform>()->sizeDelta = {600, 600};
  auto* back = b.button->AddComponent<Image>();
  back->sprite = ProceduralSprites::RoundedRect(120);
  back->type = ImageType::Sliced;
  back->color = {0.1f, 0.3f, 0.9f, 1.0f};
  b.button->AddComponent<Button>();
  GameObject* icon = f.world->scene().CreateGameObject("Icon", &b.button->transform());
  icon->AddComponent<RectTransform>()->sizeDelta = {400, 400};
  icon->AddComponent<Image>()->sprite = ProceduralSprites::Icon("play");
  b.centre = glm::vec2(f.width() * 0.5f, f.height() * 0.5f);
  b.pxPerUnit = static_cast<float>(f.width()) / 1080.0f;
  return b;
}

int Blue(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Red(std::uint32_t p) { return static_cast<int>((p >> 24) & 0xFF); }

TEST(AtlasIconRenderTest, IconOnAButtonDrawsItsOwnShapeFromTheAtlas) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  const IconButton b = BuildButton(f);
  auto shot = f.Draw();
  const float u = b.pxPerUnit;
  // The triangle's middle is white; beside its point and in the icon's empty corner the button
  // shows blue (the whole atlas or a white square would cover those).
  const std::uint32_t middle = RenderFixture::At(*shot, b.centre + glm::vec2(-20, 0) * u);
  EXPECT_GT(Red(middle), 230);
  EXPECT_GT(Blue(middle), 230);
  for (glm::vec2 off : {glm::vec2(150, 150), glm::vec2(-170, 170), glm::vec2(170, -170)}) {
    const std::uint32_t p = RenderFixture::At(*shot, b.centre + off * u);
    EXPECT_LT(Red(p), 60) << off.x << "," << off.y;
    EXPECT_GT(Blue(p), 200) << off.x << "," << off.y;
  }
  // The button's rounded corner leaves the stage behind it; its straight edge is blue.
  // (The floor behind is a light grey, far redder than the button.)
  EXPECT_GT(Red(RenderFixture::At(*shot, b.centre + glm::vec2(296, 296) * u)), 120);
  const std::uint32_t edge = RenderFixture::At(*shot, b.centre + glm::vec2(0, 290) * u);
  EXPECT_LT(Red(edge), 60);
  EXPECT_GT(Blue(edge), 200);
  RenderFixture::KeepOnFailure(*shot, "atlas-icon-button");
}

TEST(AtlasIconRenderTest, WithoutTheAtlasTheButtonStillShowsAPlainIcon) {
  struct Restore {
    ~Restore() { ProceduralSprites::UseAtlas(nullptr); }
  } restore;
  ProceduralSprites::UseAtlas(UIAtlas::Fallback());
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  const IconButton b = BuildButton(f);
  auto shot = f.Draw();
  // The icon is a white square over the blue button.
  const std::uint32_t iconCorner = RenderFixture::At(*shot, b.centre + glm::vec2(150, 150) * b.pxPerUnit);
  EXPECT_GT(Red(iconCorner), 230);
  EXPECT_GT(Blue(RenderFixture::At(*shot, b.centre + glm::vec2(250, 0) * b.pxPerUnit)), 200);
  RenderFixture::KeepOnFailure(*shot, "atlas-fallback-button");
}

}  // namespace
}  // namespace lurk
