/*
 * Checks that a font baked into a file ahead of time can stand in for one baked from its TrueType
 * source at run time, and that the loader refuses damaged files. Both tests find their fonts
 * through the asset folders. The first compares measures, glyphs and atlas pixels of the two
 * results; the second alters copies of the good file and expects no font and a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/FontBake.h"

namespace lurk {
namespace {

// Gives the first match in folder order, or an empty string when no folder has the file. Callers
// check for that before using the path.
std::string FontFile(const char* name) {
  for (const std::string& folder : Font::AssetFolders()) {
    const std::string path = folder + "/fonts/" + name;
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

TEST(BakedFontTest, TheBuildsBakedFontIsTheFontBakedAtLaunchGlyphForGlyphAndPixelForPixel) {
  const std::string baked = FontFile("DejaVuSans-Bold.font");
  const std::string ttf = FontFile("DejaVuSans-Bold.ttf");
  ASSERT_FALSE(baked.empty()) << "the build bakes the font into its assets";
  std::string error;
  const auto read = Font::LoadBaked(baked, error);
  ASSERT_NE(read, nullptr) << error;
  const auto made = Font::LoadFile(ttf, Font::kDefaultBakeSize);
  ASSERT_NE(made, nullptr);
  // Has to come before pixels() is asked for below, while the atlas is still unread.
  EXPECT_TRUE(read->atlas()->waitingToPaint()) << "the atlas is read when a text is first drawn";
  EXPECT_EQ(read->bakeSize(), made->bakeSize());
  EXPECT_EQ(read->ascent(), made->ascent());
  EXPECT_EQ(read->descent(), made->descent());
  EXPECT_EQ(read->lineHeight(), made->lineHeight());
  for (std::uint32_t c = Font::kFirstCodepoint; c <= Font::kLastCodepoint; ++c) {
    const Font::Glyph& a = read->Find(c);
    const Font::Glyph& b = made->Find(c);
    // Exact equality is intended: both fonts should hold the same numbers, so no tolerance is
    // given.
    ASSERT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 &&
                a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.advance == b.advance)
        << "glyph " << c;
  }
  ASSERT_EQ(read->atlas()->width(), made->atlas()->width());
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole pixel buffer.
  EXPECT_TRUE(read->atlas()->pixels() == made->atlas()->pixels());
}

TEST(BakedFontTest, ADamagedBakedFontIsRefusedWithAReason) {
  const std::string baked = FontFile("DejaVuSans-Bold.font");
  ASSERT_FALSE(baked.empty());
  std::ifstream in(baked, std::ios::binary);
  const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Edits a copy, so each case differs from the good file in one way only.
  auto changed = [&](auto edit) {
    std::vector<char> bytes = good;
    edit(bytes);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  // The byte offsets follow the layout of the file's header; if that changes, they must move with
  // it. One byte missing or one too many is already enough for refusal.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"cut short", changed([](std::vector<char>& b) { b.pop_back(); })},
      {"too long", changed([](std::vector<char>& b) { b.push_back(0); })},
      {"header only", changed([](std::vector<char>& b) { b.resize(40); })},
      {"not a baked font", changed([](std::vector<char>& b) { b[0] = 'X'; })},
      {"another version", changed([](std::vector<char>& b) { b[8] = 9; })},
      {"no usable size", changed([](std::vector<char>& b) { std::fill(b.begin() + 12, b.begin() + 16, 0); })},
      {"another glyph count", changed([](std::vector<char>& b) { b[28] = 3; })},
      {"a huge atlas", changed([](std::vector<char>& b) { b[34] = 1; })},
      {"a TrueType file",
       [] {
         std::ifstream t(FontFile("DejaVuSans-Bold.ttf"), std::ios::binary);
         return std::vector<char>((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
       }()},
  };
  const auto path = std::filesystem::temp_directory_path() / "lurk-baked-font-test.font";
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // LoadBaked opens the file. Truncation clears what a longer earlier case left.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    std::string error;
    EXPECT_EQ(Font::LoadBaked(path.string(), error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace lurk
