/*
 * Checks that tagged text is split into characters with their own size and colour, and that Text
 * wraps and measures with the default font. The parser cases compare the bare characters through
 * Plain before looking at attributes, while the layout case needs a canvas from UIFixture and a
 * loaded font.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace lurk {
namespace {

// Gives one letter per codepoint, so the two bytes C3 A9 in the table below come back as a single
// '#'.
std::string Plain(const std::vector<RichChar>& chars) {
  std::string s;
  for (const RichChar& c : chars) s += static_cast<char>(c.codepoint < 128 ? c.codepoint : '#');
  return s;
}

TEST(RichTextTest, SizeAndColorTagsNestAndUnknownTagsStay) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {"<size=80>BIG</size> small", "BIG small"}, {"<color=#FF0000>red</color>", "red"},
      {"a <b>bold</b>", "a <b>bold</b>"},     // not one of ours: literal
      {"<size=abc>x</size>", "<size=abc>x"},  // bad value: literal; a stray close is dropped
      {"<color=#12>x", "<color=#12>x"},       // bad colour: literal
      {"unclosed <size=10", "unclosed <size=10"}, {"caf\xC3\xA9", "caf#"},
  };
  for (const Case& c : cases) {
    std::vector<RichChar> out;
    ParseRichText(c.text, 40.0f, true, false, out);
    EXPECT_EQ(Plain(out), c.plain) << c.text;
  }
  std::vector<RichChar> out;
  // The last flag is true here and the letters come back as capitals; the table above passes false
  // and keeps its case. Closing a tag returns to the enclosing value, so d loses the colour and e
  // is back at 40.
  ParseRichText("a<size=80>b<color=#00FF0080>c</color>d</size>e", 40.0f, true, true, out);
  ASSERT_EQ(Plain(out), "ABCDE");
  EXPECT_EQ(out[0].size, 40.0f);
  EXPECT_EQ(out[1].size, 80.0f);
  EXPECT_TRUE(out[2].hasColor);
  EXPECT_NEAR(out[2].color.g, 1.0f, 1e-6f);
  EXPECT_NEAR(out[2].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(out[3].hasColor);
  EXPECT_EQ(out[4].size, 40.0f);
}

TEST(TextTest, WrapsAtWordsAndMeasuresWithTheGameFont) {
  ASSERT_NE(Font::Default(), nullptr) << "the build copies the font into its assets";
  testing::UIFixture f({1080, 1920});
  GameObject* go = f.world->scene().CreateGameObject("Label", &f.canvasObject->transform());
  go->AddComponent<RectTransform>()->sizeDelta = {400, 300};
  auto* text = go->AddComponent<Text>();
  text->fontSize = 48;
  text->SetText("Short");
  EXPECT_EQ(text->lineCount(), 1);
  const float shortWidth = text->PreferredSize().x;
  EXPECT_GT(shortWidth, 48.0f);
  EXPECT_LT(shortWidth, 400.0f);
  text->SetText("Clean up dead bodies before anybody sees them");
  // The string has no newline, so the breaks come from the 400-unit box alone.
  EXPECT_GE(text->lineCount(), 3);
  EXPECT_GT(text->PreferredSize().x, 400.0f);  // unwrapped width
  text->SetText("line one\nline two");
  EXPECT_EQ(text->lineCount(), 2);
  // A bigger size tag makes the line taller.
  text->SetText("x");
  // The font size is 48, so the tag's 96 is exactly double and the height should double with it,
  // within half a unit.
  const float small = text->Measure(0).y;
  text->SetText("<size=96>x</size>");
  EXPECT_NEAR(text->Measure(0).y, small * 2.0f, 0.5f);
}

}  // namespace
}  // namespace lurk
