/*
 * Lays a string out as glyph quads and emits them as mesh geometry. Build parses the string into
 * styled characters, breaks these into lines and places the quads relative to the rectangle's
 * lower left corner. Populate and lineCount share one cached layout, while Measure works in a
 * scratch layout and remembers two sizes, so measuring does not throw away the drawn layout. The
 * character and line buffers are reused by each build of a label, so two builds of one label must
 * not overlap.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace lurk {

Text::Text() { raycastTarget = false; }

void Text::SetText(std::string_view value) {
  if (value == text_) return;
  text_ = std::string(value);
  onTextChanged.Invoke();
}

const Font* Text::ResolvedFont() const {
  if (font) return font.get();
  static const std::shared_ptr<Font> fallback = Font::Default();
  return fallback.get();
}

bool Text::Fresh(const Layout& l, float width, float height) const {
  // A setting that influences Build must be copied there and compared here, or a change to it
  // keeps the old layout. The label's own colour, tint and outline are left out because Populate
  // applies them afterwards.
  return l.font == ResolvedFont() && l.text == text_ && l.fontSize == fontSize && l.width == width &&
         l.height == height && l.alignment == alignment && l.wrap == wrap && l.upperCase == upperCase &&
         l.richText == richText && l.lineSpacing == lineSpacing;
}

void Text::Build(Layout& l, float width, float height) const {
  l.text = text_;
  l.fontSize = fontSize;
  l.width = width;
  l.height = height;
  l.alignment = alignment;
  l.wrap = wrap;
  l.upperCase = upperCase;
  l.richText = richText;
  l.lineSpacing = lineSpacing;
  l.font = ResolvedFont();
  l.quads.clear();
  l.size = glm::vec2(0.0f);
  l.lines = 0;
  const Font* f = l.font;
  if (f == nullptr || text_.empty()) return;

  chars_.clear();
  ParseRichText(text_, fontSize, richText, upperCase, chars_);
  const float bake = f->bakeSize();
  // Glyph metrics are measured at the bake size: an advance of 20 baked at 40 moves the pen by 24
  // at size 48.
  auto advance = [&](const RichChar& c) { return f->Find(c.codepoint).advance * c.size / bake; };

  // Break into lines: [begin, end) ranges into chars_ (kept between builds: a timer's text
  // changes every frame and must not allocate).
  std::vector<Line>& lines = lines_;
  lines.clear();
  const bool doWrap = wrap && width > 0.0f;
  std::size_t begin = 0;
  // The <= lets an empty last line count, so "a\n" gives two lines. A next of size + 1 marks that
  // the text is used up.
  while (begin <= chars_.size()) {
    float x = 0;
    std::size_t i = begin;
    std::size_t lastSpace = std::string::npos;
    std::size_t end = chars_.size();
    std::size_t next = chars_.size() + 1;
    for (; i < chars_.size(); ++i) {
      const RichChar& c = chars_[i];
      if (c.codepoint == '\n') {
        end = i;
        next = i + 1;
        break;
      }
      const float a = advance(c);
      // The small slack absorbs rounding. Requiring i > begin puts at least one character on each
      // wrapped line, so the loop always moves on. Blanks may overhang, since they are trimmed
      // below.
      if (doWrap && x + a > width + 0.01f && i > begin && c.codepoint != ' ') {
        if (lastSpace != std::string::npos) {
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          // A word wider than the line is split before the character that does not fit.
          end = i;
          next = i;
        }
        break;
      }
      if (c.codepoint == ' ') lastSpace = i;
      x += a;
    }
    // Trailing blanks do not count for alignment.
    std::size_t visibleEnd = end;
    while (visibleEnd > begin && chars_[visibleEnd - 1].codepoint == ' ') --visibleEnd;
    float w = 0;
    float size = 0;
    for (std::size_t k = begin; k < visibleEnd; ++k) {
      w += advance(chars_[k]);
      size = std::max(size, chars_[k].size);
    }
    // An empty line takes the label's font size, so that it keeps its height.
    if (size == 0) size = fontSize;
    lines.push_back({begin, visibleEnd, w, size});
    if (next > chars_.size()) break;
    begin = next;
  }

  float total = 0;
  for (const Line& line : lines) total += line.size * f->lineHeight() / bake * lineSpacing;
  float maxWidth = 0;
  for (const Line& line : lines) maxWidth = std::max(maxWidth, line.width);
  l.size = {maxWidth, total};
  l.lines = static_cast<int>(lines.size());

  // The anchors are listed three to a row, so LowerCenter (7) gives column 1 and row 2.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  // Own rectangle: x in [0, width], y in [0, height] (the caller offsets by the rect origin).
  float top = height;
  // With a height of 100 and a total of 40, the middle row starts at 70 and the lower row at 40.
  if (row == 1) top = height * 0.5f + total * 0.5f;
  if (row == 2) top = total;
  float penY = top;
  for (const Line& line : lines) {
    const float lineH = line.size * f->lineHeight() / bake * lineSpacing;
    // Extra line spacing is split evenly above and below: a natural height of 40 at spacing 1.5
    // lowers the baseline by another 10.
    const float baseline =
        penY - line.size * f->ascent() / bake - (lineH - line.size * f->lineHeight() / bake) * 0.5f;
    float penX = 0;
    // Without a width, the widest line serves as the box for the shorter ones.
    const float boxW = width > 0 ? width : maxWidth;
    if (column == 1) penX = (boxW - line.width) * 0.5f;
    if (column == 2) penX = boxW - line.width;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const RichChar& c = chars_[k];
      const Font::Glyph& g = f->Find(c.codepoint);
      const float s = c.size / bake;
      if (g.x1 > g.x0 && c.codepoint != ' ') {
        l.quads.push_back({penX + g.x0 * s, baseline + g.y0 * s, penX + g.x1 * s, baseline + g.y1 * s, g.u0,
                           g.v0, g.u1, g.v1, c.color, c.hasColor});
      }
      penX += g.advance * s;
    }
    penY -= lineH;
  }
}

glm::vec2 Text::Measure(float width) const {
  // Layouts ask every frame: remember the last answers instead of laying out again.
  Measured& m = measured_[width > 0.0f ? 1 : 0];
  const Font* f = ResolvedFont();
  if (m.font == f && m.text == text_ && m.fontSize == fontSize && m.width == width &&
      m.lineSpacing == lineSpacing && m.wrap == wrap && m.upperCase == upperCase && m.richText == richText)
    return m.size;
  Build(scratch_, width, 0.0f);
  m = Measured{text_, fontSize, width, lineSpacing, wrap, upperCase, richText, f, scratch_.size};
  return m.size;
}

glm::vec2 Text::PreferredSize() const {
  const RectTransform* rt = rectTransform();
  const float width = rt != nullptr ? rt->rect().width : 0.0f;
  const glm::vec2 unwrapped = Measure(0.0f);
  const glm::vec2 wrapped = wrap && width > 0 ? Measure(width) : unwrapped;
  return {unwrapped.x, wrapped.y};
}

int Text::lineCount() const {
  const RectTransform* rt = rectTransform();
  const UIRect r = rt != nullptr ? rt->rect() : UIRect{};
  if (!Fresh(cache_, r.width, r.height)) Build(cache_, r.width, r.height);
  return cache_.lines;
}

void Text::Populate(UIMeshBuilder& b, const UIRect& r) {
  if (!Fresh(cache_, r.width, r.height)) Build(cache_, r.width, r.height);
  if (cache_.quads.empty() || cache_.font == nullptr) return;
  const Texture* atlas = cache_.font->atlas().get();
  auto emit = [&](float dx, float dy, const glm::vec4* override) {
    for (const Quad& q : cache_.quads) {
      // A colour from a tag replaces the label's colour but still fades with the label's alpha.
      glm::vec4 c = override != nullptr
                        ? *override
                        : (q.hasColor ? glm::vec4(glm::vec3(q.color), q.color.a * color.a) : color);
      if (override != nullptr) c.a *= color.a;
      c *= stateTint;
      c.a *= b.alpha;
      if (c.a <= 0.0f) continue;
      b.Quad(atlas, r.x + q.x0 + dx, r.y + q.y0 + dy, r.x + q.x1 + dx, r.y + q.y1 + dy, {q.u0, q.v0},
             {q.u1, q.v1}, PackColor(c));
    }
  };
  if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
    const float o = outlineWidth;
    const float d = o * 0.7071f;
    const float offsets[8][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // The outline copies are emitted before the letters, so that the letters end up on top.
    for (const auto& off : offsets) emit(off[0], off[1], &outlineColor);
  }
  emit(0, 0, nullptr);
}

}  // namespace lurk
