#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Sprite.h"

namespace lurk {
namespace {

using testing::RenderFixture;

// A picture painted in one flat colour, counting how often it is painted.
struct CountedPicture {
  std::shared_ptr<Texture> texture;
  int paints = 0;
  std::uint32_t colour = 0xFF0000FFu;

  CountedPicture() {
    texture = Texture::Painted(8, 8, [this](Texture& t) {
      ++paints;
      for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, colour);
    });
  }
};

int Red(std::uint32_t p) { return static_cast<int>((p >> 24) & 0xFF); }
int Green(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

TEST(PaintedTextureTest, PaintsOnlyWhenShownAndAgainOnlyAfterRepaint) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  CountedPicture picture;
  GameObject* canvas = f.world->scene().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = f.world->scene().CreateGameObject("Portrait", &canvas->transform());
  go->AddComponent<RectTransform>()->sizeDelta = {600, 600};
  go->AddComponent<Image>()->sprite = Sprite::FromTexture(picture.texture, "Portrait");
  go->SetActive(false);

  // Built but hidden: frames pass and the renderer draws without painting it.
  for (int i = 0; i < 3; ++i) f.Draw();
  EXPECT_EQ(picture.paints, 0);
  EXPECT_TRUE(picture.texture->waitingToPaint());

  go->SetActive(true);
  const glm::vec2 centre(f.width() * 0.5f, f.height() * 0.5f);
  auto shot = f.Draw();
  EXPECT_EQ(picture.paints, 1);
  EXPECT_GT(Red(RenderFixture::At(*shot, centre)), 200);
  // Shown again unchanged: the uploaded picture is reused.
  f.Draw();
  f.Draw();
  EXPECT_EQ(picture.paints, 1);

  // A repaint asked for twice before the next frame paints once, with what it shows now.
  picture.colour = 0x00FF00FFu;
  picture.texture->Repaint();
  picture.texture->Repaint();
  EXPECT_EQ(picture.paints, 1);
  shot = f.Draw();
  EXPECT_EQ(picture.paints, 2);
  EXPECT_GT(Green(RenderFixture::At(*shot, centre)), 200);
  EXPECT_LT(Red(RenderFixture::At(*shot, centre)), 60);
  RenderFixture::KeepOnFailure(*shot, "painted-texture");
}

TEST(PaintedTextureTest, ReadingThePixelsPaintsThemFirst) {
  CountedPicture picture;
  EXPECT_EQ(picture.paints, 0);
  EXPECT_EQ(picture.texture->GetPixel(3, 3), 0xFF0000FFu);
  EXPECT_EQ(picture.paints, 1);
  const std::uint32_t version = picture.texture->version();
  picture.colour = 0x0000FFFFu;
  picture.texture->Repaint();
  EXPECT_GT(picture.texture->version(), version);  // the renderer uploads it again
  const auto& pixels = std::as_const(*picture.texture).pixels();
  EXPECT_EQ(picture.paints, 2);
  EXPECT_EQ(pixels[2], 0xFF);
  EXPECT_EQ(pixels[0], 0x00);
}

}  // namespace
}  // namespace lurk
