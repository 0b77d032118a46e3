/*
 * Checks the picture atlas from its files up to the sprites cut from it. The atlas loads either
 * from a PNG with a JSON index or from one binary file, and the tests compare the two, feed both
 * damaged input and expect a null result with a reason. Further up, LoadFolder turns from a bad
 * binary file to the picture, and LoadFirst ends in a fallback atlas of white squares.
 * ProceduralSprites draws from one shared current atlas, so tests that replace it hold an
 * AtlasSwap to put the default back.
 */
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
  // Folders are tried in the order AssetFolders gives them and the first one with an index wins;
  // an empty string means none had it.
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

// Encodes a w × h picture in memory with every byte 255, so it is opaque white. The callback
// appends to the vector passed as context, so the result is right whether the bytes arrive in one
// piece or several.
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
  // Being a destructor, this also runs when a failed ASSERT leaves the test early, so a swapped
  // atlas cannot leak into the next test.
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
    // In an entry's rectangle z is the width and w the height, so the loops end at x + z and y +
    // w.
    for (int y = e->rect.y; y < e->rect.y + e->rect.w; ++y) {
      for (int x = e->rect.x; x < e->rect.x + e->rect.z; ++x) {
        const std::uint32_t p = t.GetPixel(x, y);
        // The low byte of a pixel is its alpha and the upper three are its colour. Above 200
        // counts as solid, while the colour is checked wherever alpha is not zero, since a fully
        // transparent pixel shows none.
        solid += (p & 0xFF) > 200 ? 1 : 0;
        coloured += (p & 0xFF) > 0 && (p >> 8) != 0xFFFFFFu ? 1 : 0;
      }
    }
    // More than a tenth of the area must be solid: a 100 × 100 entry needs at least 1001 such
    // pixels.
    EXPECT_GT(solid, e->rect.z * e->rect.w / 10) << name << " is nearly empty";
    EXPECT_EQ(coloured, 0) << name << " has pixels that are not white";
  }
  const std::vector<std::string> names = atlas->Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Starting at i + 1 visits each pair once and keeps an entry from being compared with itself.
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const glm::ivec4 a = atlas->Find(names[i])->rect;
      const glm::ivec4 b = atlas->Find(names[j])->rect;
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching is allowed: x = 0 with width 8 beside x = 8 passes.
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
  // This compares pointers, so a second request has to return the very same sprite object.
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
  // The uv rectangle holds edges as fractions of the texture, not a start and a size: x is the
  // left edge and w is the far edge, y plus height.
  EXPECT_FLOAT_EQ(coin->uv.x, static_cast<float>(r.x) / w);
  EXPECT_FLOAT_EQ(coin->uv.w, static_cast<float>(r.y + r.w) / h);
  EXPECT_EQ(coin->size, glm::vec2(128.0f));
  EXPECT_EQ(ProceduralSprites::Icon("star", 256)->size, glm::vec2(256.0f));

  // A panel of radius 20 draws corners of 20 canvas units, cut at the atlas's corner.
  const auto panel = ProceduralSprites::RoundedRect(20);
  EXPECT_EQ(panel->border, glm::vec4(20.0f));
  // Border and size shrink by the same factor, so the corner cut falls on the same texels. For an
  // entry 192 wide, a border of 20 would go with a size of 20 × 192 / 64 = 60.
  EXPECT_FLOAT_EQ(panel->border.x / panel->size.x,
                  64.0f / static_cast<float>(atlas->Find("rounded")->rect.z));
  EXPECT_EQ(ProceduralSprites::Ring(256, 0.1f)->name, "ring-10");
  // A thickness of 0.13 lies nearer to 0.14 than to 0.10, so it gets ring-14.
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
  // The numbers just break a limit of the 32 × 32 picture or the 8 × 8 entry: x = 30 plus 8 is 38,
  // and borders of 5 and 5 need 10 of 8.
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
    // A fresh string per case keeps the reason of an earlier failure from satisfying the check.
    std::string error;
    EXPECT_EQ(UIAtlas::FromBytes(c.png, c.json, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  // The accepted entry sits on the limit, as 24 + 8 is exactly 32, so reaching the edge is valid
  // and only passing it is refused.
  auto ok = UIAtlas::FromBytes(
      png, R"({"sprites": {"a": {"x": 24, "y": 24, "w": 8, "h": 8, "border": [2, 2, 2, 2]}}})", error);
  ASSERT_NE(ok, nullptr) << error;
  EXPECT_EQ(ok->Find("a")->border, glm::vec4(2.0f));
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector rather
// than an error, so the failure shows up in the loader.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(UIAtlasTest, TheBuiltFileLoadsTheSameEntriesAndPixelsAsThePictureAndReadsThemOnlyWhenDrawn) {
  const std::filesystem::path ui = std::filesystem::path(BuildAssets()) / "ui";
  std::string error;
  auto built = UIAtlas::FromBlobFile((ui / "atlas.bin").string(), error);
  ASSERT_NE(built, nullptr) << error;
  const auto json = ReadAll(ui / "atlas.json");
  auto picture =
      UIAtlas::FromBytes(ReadAll(ui / "atlas.png"),
                         std::string_view(reinterpret_cast<const char*>(json.data()), json.size()), error);
  ASSERT_NE(picture, nullptr) << error;
  // This has to come before the call to pixels() at the end, so that it sees the texture as
  // loading left it.
  EXPECT_TRUE(built->texture()->waitingToPaint()) << "the pixels wait until the atlas is drawn";
  // Fatal on a mismatch, because the loop dereferences what Find returns for each name in both
  // atlases.
  ASSERT_EQ(built->Names(), picture->Names());
  for (const std::string& name : picture->Names()) {
    EXPECT_EQ(built->Find(name)->rect, picture->Find(name)->rect) << name;
    EXPECT_EQ(built->Find(name)->border, picture->Find(name)->border) << name;
  }
  ASSERT_EQ(built->texture()->width(), picture->texture()->width());
  ASSERT_EQ(built->texture()->height(), picture->texture()->height());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pixel buffers.
  EXPECT_TRUE(built->texture()->pixels() == picture->texture()->pixels());
}

// A small built atlas file: 4 × 4 pixels of 0x11, entries given as name and eight numbers.
std::vector<std::uint8_t> Blob(const std::vector<std::pair<std::string, std::vector<std::uint32_t>>>& entries,
                               std::uint32_t count, std::uint32_t width = 4, std::uint32_t height = 4) {
  std::vector<std::uint8_t> index, out = {'L', 'U', 'R', 'K', 'A', 'T', 'L', 'S'};
  // Writes the lowest byte first, so 0x0102 becomes 02 01 00 00.
  auto u32 = [](std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (const auto& [name, v] : entries) {
    // An entry is a length byte, a zero byte, the name and its numbers. For "a" with eight numbers
    // that is 2 + 1 + 32 = 35 bytes. The length is cut to one byte, so names must stay under 256
    // characters.
    index.push_back(static_cast<std::uint8_t>(name.size()));
    index.push_back(0);
    index.insert(index.end(), name.begin(), name.end());
    for (std::uint32_t x : v) u32(index, x);
  }
  // The count comes from the caller instead of entries.size(), which lets a test claim more or
  // fewer entries than it writes. The index size is the true one.
  for (std::uint32_t v : {1u, width, height, count, static_cast<std::uint32_t>(index.size())}) u32(out, v);
  out.insert(out.end(), index.begin(), index.end());
  out.insert(out.end(), static_cast<std::size_t>(width) * height * 4, 0x11);
  return out;
}

TEST(UIAtlasTest, ADamagedBuiltFileIsRefusedWithAReasonAndThePictureIsReadInstead) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lurk-atlas-blob-test";
  // Clears what an interrupted earlier run may have left, since the folder name is fixed.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "ui");
  const std::string path = (root / "ui" / "atlas.bin").string();
  auto write = [&](const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded. Truncating keeps the tail of a longer earlier case out of a shorter
    // one.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // Position 2, 2 and size 2, 2 end exactly at the edge of the 4 × 4 picture, and the borders 1
  // and 1 use up the whole width of 2. Both limits are still accepted.
  const std::vector<std::uint32_t> fits = {2, 2, 2, 2, 1, 0, 1, 0};
  const auto good = Blob({{"a", fits}}, 1);
  write(good);
  std::string error;
  auto ok = UIAtlas::FromBlobFile(path, error);
  ASSERT_NE(ok, nullptr) << error;
  EXPECT_EQ(ok->Find("a")->rect, glm::ivec4(2, 2, 2, 2));
  EXPECT_EQ(ok->Find("a")->border, glm::vec4(1, 0, 1, 0));
  EXPECT_EQ(ok->texture()->GetPixel(3, 3), 0x11111111u);

  // The good file has 8 + 20 + 35 + 64 = 127 bytes; one byte less and one byte more must both be
  // refused, so the length has to match exactly.
  auto shorter = good;
  shorter.pop_back();
  auto longer = good;
  longer.push_back(0);
  auto magic = good;
  magic[0] = 'X';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The bad entries go just over a limit: 3 + 2 is 5 in a picture 4 wide, and borders 2 and 1 need
  // 3 of a width of 2.
  const std::vector<Case> cases = {
      {"cut short", shorter},
      {"too long", longer},
      {"not an atlas", magic},
      {"empty", {}},
      {"entry outside the picture", Blob({{"a", {3, 0, 2, 2, 0, 0, 0, 0}}}, 1)},
      {"empty entry", Blob({{"a", {0, 0, 0, 2, 0, 0, 0, 0}}}, 1)},
      {"border wider than the entry", Blob({{"a", {0, 0, 2, 2, 2, 0, 1, 0}}}, 1)},
      {"more entries than the index holds", Blob({{"a", fits}}, 2)},
      {"fewer entries than the index holds", Blob({{"a", fits}, {"b", fits}}, 1)},
      {"unnamed entry", Blob({{"", fits}}, 1)},
      {"no entries", Blob({}, 0)},
      {"a picture too large", Blob({{"a", fits}}, 1, 9000, 1)},
  };
  for (const Case& c : cases) {
    write(c.bytes);
    // The string is shared by the whole test, so it is emptied to make each case supply its own
    // reason.
    error.clear();
    EXPECT_EQ(UIAtlas::FromBlobFile(path, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }

  // Beside a good picture and index, a damaged built file gives way to them.
  std::ofstream(root / "ui" / "atlas.json") << R"({"sprites": {"coin": {"x": 0, "y": 0, "w": 8, "h": 8}}})";
  const auto png = Png(8, 8);
  std::ofstream(root / "ui" / "atlas.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Puts a damaged file back in place of the last table case, now with a valid picture and index
  // beside it.
  write(shorter);
  LogCapture log;
  auto atlas = UIAtlas::LoadFolder(root.string(), error);
  ASSERT_NE(atlas, nullptr) << error;
  // The damaged file names its entry "a", so finding "coin" shows that the atlas came from the
  // JSON index.
  EXPECT_NE(atlas->Find("coin"), nullptr);
  EXPECT_TRUE(log.Contains("atlas.bin"));
  std::filesystem::remove_all(root);
}

TEST(UIAtlasTest, MissingOrCorruptAtlasLogsOneErrorAndFallsBackToWhiteSquares) {
  AtlasSwap restore;
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lurk-atlas-test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "empty");
  std::filesystem::create_directories(root / "corrupt" / "ui");
  // The index written next is well formed, so the broken picture alone makes this folder fail,
  // while the other folder has no ui directory at all.
  std::ofstream(root / "corrupt" / "ui" / "atlas.png", std::ios::binary) << "\x89PNG broken";
  std::ofstream(root / "corrupt" / "ui" / "atlas.json")
      << R"({"sprites": {"coin": {"x": 0, "y": 0, "w": 8, "h": 8}}})";

  for (const char* folder : {"empty", "corrupt"}) {
    LogCapture log;
    auto atlas = UIAtlas::LoadFirst({(root / folder).string()});
    ASSERT_NE(atlas, nullptr) << folder;
    EXPECT_TRUE(atlas->IsFallback()) << folder;
    int errors = 0;
    // Counts lines at error level only, so messages at other levels do not affect the limit of
    // one.
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1) << folder;
    EXPECT_TRUE(log.Contains("[UIAtlas]")) << folder;

    ProceduralSprites::UseAtlas(atlas);
    for (const auto& s :
         {ProceduralSprites::Icon("coin"), ProceduralSprites::Icon("play", 256), ProceduralSprites::Disc(128),
          ProceduralSprites::Ring(), ProceduralSprites::RoundedRect(32)}) {
      ASSERT_NE(s, nullptr) << folder;
      // Fallback sprites use the shared white texture, so callers still get a sprite to draw for
      // icons, discs, rings and panels alike.
      EXPECT_EQ(s->texture, Texture::White());
      EXPECT_FALSE(s->HasBorder()) << "a plain square, not a slice of nothing";
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace lurk
