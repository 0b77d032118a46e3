#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/UIAtlas.h"

namespace lurk {
namespace {

// The build's asset folder holding the atlas, found the way the game finds it.
std::string BuildAssets() {
  for (const std::string& folder : Font::AssetFolders()) {
    if (std::filesystem::exists(std::filesystem::path(folder) / "ui" / "atlas.json")) return folder;
  }
  return "";
}

// Every picture the screens, the HUDs and the joystick ask for.
const char* const kGameNames[] = {"coin",         "lock",   "unlock", "play",    "star",    "tip",
                                  "notification", "error",  "scare",  "work",    "attack",  "white",
                                  "work-0",       "work-1", "work-2", "work-3",  "work-4",  "work-5",
                                  "clock",        "crew",   "disc",   "ring-10", "ring-14", "rounded"};

std::vector<std::uint8_t> Png(int w, int h) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 255);
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

// Restores the default atlas after a test swaps one in.
struct AtlasSwap {
  ~AtlasSwap() { ProceduralSprites::UseAtlas(nullptr); }
};

TEST(UIAtlasTest, BuiltAtlasHoldsEveryPictureTheGameAsksForWithoutOverlaps) {
  std::string error;
  auto atlas = UIAtlas::LoadFolder(BuildAssets(), error);
  ASSERT_NE(atlas, nullptr) << error;
  EXPECT_FALSE(atlas->IsFallback());
  const Texture& t = *atlas->texture();
  for (const char* name : kGameNames) {
    const UIAtlas::Entry* e = atlas->Find(name);
    ASSERT_NE(e, nullptr) << name;
    // Something is drawn, and white: an Image tints it.
    int solid = 0;
    int coloured = 0;
    for (int y = e->rect.y; y < e->rect.y + e->rect.w; ++y) {
      for (int x = e->rect.x; x < e->rect.x + e->rect.z; ++x) {
        const std::uint32_t p = t.GetPixel(x, y);
        solid += (p & 0xFF) > 200 ? 1 : 0;
        coloured += (p & 0xFF) > 0 && (p >> 8) != 0xFFFFFFu ? 1 : 0;
      }
    }
    EXPECT_GT(solid, e->rect.z * e->rect.w / 10) << name << " is nearly empty";
    EXPECT_EQ(coloured, 0) << name << " has pixels that are not white";
  }
  const std::vector<std::string> names = atlas->Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const glm::ivec4 a = atlas->Find(names[i])->rect;
      const glm::ivec4 b = atlas->Find(names[j])->rect;
      const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
      EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
    }
  }
  EXPECT_EQ(atlas->Find("rounded")->border, glm::vec4(64.0f));
}

TEST(UIAtlasTest, SpritesShareTheAtlasTextureAndScaleTheirBorders) {
  AtlasSwap restore;
  std::string error;
  auto atlas = UIAtlas::LoadFolder(BuildAssets(), error);
  ASSERT_NE(atlas, nullptr) << error;
  ProceduralSprites::UseAtlas(atlas);

  const auto coin = ProceduralSprites::Icon("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin, ProceduralSprites::Icon("coin")) << "made once and kept";
  for (const auto& s : {ProceduralSprites::Icon("lock", 256), ProceduralSprites::Disc(64),
                        ProceduralSprites::Ring(256, 0.14f), ProceduralSprites::RoundedRect(20)}) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture, atlas->texture());
  }
  // The coin's own rectangle of the atlas, not the whole picture.
  const glm::ivec4 r = atlas->Find("coin")->rect;
  const float w = static_cast<float>(atlas->texture()->width());
  const float h = static_cast<float>(atlas->texture()->height());
  EXPECT_FLOAT_EQ(coin->uv.x, static_cast<float>(r.x) / w);
  EXPECT_FLOAT_EQ(coin->uv.w, static_cast<float>(r.y + r.w) / h);
  EXPECT_EQ(coin->size, glm::vec2(128.0f));
  EXPECT_EQ(ProceduralSprites::Icon("star", 256)->size, glm::vec2(256.0f));

  // A panel of radius 20 draws corners of 20 canvas units, cut at the atlas's corner.
  const auto panel = ProceduralSprites::RoundedRect(20);
  EXPECT_EQ(panel->border, glm::vec4(20.0f));
  EXPECT_FLOAT_EQ(panel->border.x / panel->size.x,
                  64.0f / static_cast<float>(atlas->Find("rounded")->rect.z));
  EXPECT_EQ(ProceduralSprites::Ring(256, 0.1f)->name, "ring-10");
  EXPECT_EQ(ProceduralSprites::Ring(256, 0.13f)->name, "ring-14");

  LogCapture log;
  EXPECT_EQ(ProceduralSprites::Icon("no-such-icon"), nullptr);
  EXPECT_TRUE(log.Contains("no-such-icon"));
}

TEST(UIAtlasTest, BrokenIndexOrPictureIsRefusedWithAReason) {
  const auto png = Png(32, 32);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> png;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"picture is not a PNG", {'n', 'o', 't'}, R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8}}})"},
      {"index is not JSON", png, "{\"sprites\": "},
      {"index has no sprites", png, R"({"image": "atlas.png"})"},
      {"no entries", png, R"({"sprites": {}})"},
      {"entry outside the picture", png, R"({"sprites": {"a": {"x": 30, "y": 0, "w": 8, "h": 8}}})"},
      {"negative position", png, R"({"sprites": {"a": {"x": -1, "y": 0, "w": 8, "h": 8}}})"},
      {"empty rectangle", png, R"({"sprites": {"a": {"x": 0, "y": 0, "w": 0, "h": 8}}})"},
      {"rectangle not numbers", png, R"({"sprites": {"a": {"x": "0", "y": 0, "w": 8, "h": 8}}})"},
      {"border wider than the entry", png,
       R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 1, 5, 1]}}})"},
      {"border not four numbers", png,
       R"({"sprites": {"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 1]}}})"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(UIAtlas::FromBytes(c.png, c.json, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  auto ok = UIAtlas::FromBytes(
      png, R"({"sprites": {"a": {"x": 24, "y": 24, "w": 8, "h": 8, "border": [2, 2, 2, 2]}}})", error);
  ASSERT_NE(ok, nullptr) << error;
  EXPECT_EQ(ok->Find("a")->border, glm::vec4(2.0f));
}

TEST(UIAtlasTest, MissingOrCorruptAtlasLogsOneErrorAndFallsBackToWhiteSquares) {
  AtlasSwap restore;
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lurk-atlas-test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "empty");
  std::filesystem::create_directories(root / "corrupt" / "ui");
  std::ofstream(root / "corrupt" / "ui" / "atlas.png", std::ios::binary) << "\x89PNG broken";
  std::ofstream(root / "corrupt" / "ui" / "atlas.json")
      << R"({"sprites": {"coin": {"x": 0, "y": 0, "w": 8, "h": 8}}})";

  for (const char* folder : {"empty", "corrupt"}) {
    LogCapture log;
    auto atlas = UIAtlas::LoadFirst({(root / folder).string()});
    ASSERT_NE(atlas, nullptr) << folder;
    EXPECT_TRUE(atlas->IsFallback()) << folder;
    int errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1) << folder;
    EXPECT_TRUE(log.Contains("[UIAtlas]")) << folder;

    ProceduralSprites::UseAtlas(atlas);
    for (const auto& s :
         {ProceduralSprites::Icon("coin"), ProceduralSprites::Icon("play", 256), ProceduralSprites::Disc(128),
          ProceduralSprites::Ring(), ProceduralSprites::RoundedRect(32)}) {
      ASSERT_NE(s, nullptr) << folder;
      EXPECT_EQ(s->texture, Texture::White());
      EXPECT_FALSE(s->HasBorder()) << "a plain square, not a slice of nothing";
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace lurk
