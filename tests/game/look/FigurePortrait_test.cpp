// The CPU pictures of the figure that shop cards, the special offer and the main screen show: every
// catalogue hat and outfit must show on the figure (a part left inside the broad head or under
// another part would sell the player something they cannot see), each weapon fills its card, and
// the pictures are drawn on a clear background with a dark outline. Writes sheet_wardrobe.png and
// sheet_weapon_cards.png for a person to look at (LURK_SCREENS_DIR, else screens/ in the build folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/look/FigureParts.h"
#include "game/look/FigurePortrait.h"
#include "support/ShotsFolder.h"

namespace lurk {
namespace {

using lurk::testing::ShotsFolder;

constexpr int kSize = 160;

int Differing(const Texture& a, const Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
  return n;
}

void Paste(Texture& sheet, const Texture& cell, int index, int columns) {
  const int ox = (index % columns) * cell.width(), oy = (index / columns) * cell.height();
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x) {
      const std::uint32_t p = cell.GetPixel(x, y);
      // Over a card's dark blue, as the shop shows it.
      sheet.SetPixel(ox + x, oy + y, (p & 0xFFu) != 0 ? p : 0x2A3042FFu);
    }
}

TEST(FigurePortrait, EveryHatAndOutfitShowsOnTheFigure) {
  FigureDress bare;  // a neutral grey body: a hat's own colour may match some skin on purpose
  bare.body = {0.55f, 0.57f, 0.6f, 1.0f};
  bare.outfit.clear();
  Texture plain(kSize, kSize);
  FigurePortrait::Draw(plain, bare);
  const auto& hats = FigureParts::HatIds();
  const auto& outfits = FigureParts::OutfitIds();
  constexpr int kColumns = 6;
  const int cells = static_cast<int>(hats.size() + outfits.size());
  Texture sheet(kSize * kColumns, kSize * ((cells + kColumns - 1) / kColumns));
  int index = 0;
  for (const std::string& hat : hats) {
    SCOPED_TRACE(hat);
    FigureDress dress = bare;
    dress.hat = hat;
    Texture picture(kSize, kSize);
    FigurePortrait::Draw(picture, dress);
    if (hat != "none") {
      EXPECT_GT(Differing(picture, plain), kSize * kSize / 100) << "the hat shows";
    }
    Paste(sheet, picture, index++, kColumns);
  }
  for (const std::string& outfit : outfits) {
    SCOPED_TRACE(outfit);
    FigureDress dress = bare;
    dress.outfit = outfit;
    Texture picture(kSize, kSize);
    FigurePortrait::Draw(picture, dress);
    EXPECT_GT(Differing(picture, plain), kSize * kSize / 100) << "the outfit shows";
    Paste(sheet, picture, index++, kColumns);
  }
  // The last row's empty cells as a card's blue too (the sheet starts white).
  for (; index % kColumns != 0; ++index) {
    const int ox = (index % kColumns) * kSize, oy = (index / kColumns) * kSize;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) sheet.SetPixel(ox + x, oy + y, 0x2A3042FFu);
  }
  Renderer::WritePng(sheet, ShotsFolder() + "/sheet_wardrobe.png");

  // The figure stands on a clear background, ringed by the dark outline.
  EXPECT_EQ(plain.GetPixel(0, 0) & 0xFFu, 0u);
  int outline = 0;
  for (int x = 0; x < kSize; ++x) outline += (plain.GetPixel(x, kSize / 2) >> 24) == 18 ? 1 : 0;
  EXPECT_GE(outline, 2) << "an outline on both sides of the body";
}

TEST(FigurePortrait, EachWeaponIsDrawnLargeOnItsCard) {
  const auto& weapons = FigureParts::WeaponIds();
  Texture sheet(kSize * static_cast<int>(weapons.size()), kSize);
  auto spread = [](const Texture& t) {
    int x0 = t.width(), x1 = -1;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if ((t.GetPixel(x, y) & 0xFFu) != 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
    return x1 - x0 + 1;
  };
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    SCOPED_TRACE(weapons[i]);
    Texture picture(kSize, kSize);
    FigurePortrait::DrawWeapon(picture, weapons[i]);
    const int width = spread(picture);
    EXPECT_GT(width, kSize / 3) << "the weapon is drawn large on its card";
    EXPECT_LT(width, kSize) << "and inside it";
    Paste(sheet, picture, static_cast<int>(i), static_cast<int>(weapons.size()));
  }
  Renderer::WritePng(sheet, ShotsFolder() + "/sheet_weapon_cards.png");
}

}  // namespace
}  // namespace lurk
