// A label: a string drawn with the game font at a size in canvas units, coloured, aligned in its
// rectangle, wrapped at word boundaries, optionally upper-cased, with the rich-text tags
// <size=N> and <color=#RRGGBB>, and an optional dark outline for legibility over the stage. The
// glyph layout is kept until the text, its settings or its rectangle size change.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIEvent.h"

namespace lurk {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string_view value);

  float fontSize = 48.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool upperCase = false;
  bool richText = true;
  float lineSpacing = 1.0f;
  // Drawn around the letters when outlineWidth > 0 (canvas units).
  glm::vec4 outlineColor{0.05f, 0.06f, 0.1f, 0.85f};
  float outlineWidth = 0.0f;
  std::shared_ptr<Font> font;

  // Raised after the text changed (size fitters listen to it).
  UIEvent<> onTextChanged;

  void Populate(UIMeshBuilder& builder, const UIRect& rect) override;
  // Width without wrapping; height at the current width.
  glm::vec2 PreferredSize() const override;
  // Laid-out size for a given width (≤ 0: no wrapping).
  glm::vec2 Measure(float width) const;
  int lineCount() const;

 private:
  struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    glm::vec4 color;
    bool hasColor;
  };
  struct Layout {
    std::string text;
    float fontSize = 0, width = -1, height = -1;
    TextAnchor alignment{};
    bool wrap = false, upperCase = false, richText = false;
    float lineSpacing = 0;
    const Font* font = nullptr;
    std::vector<Quad> quads;
    glm::vec2 size{0.0f};
    int lines = 0;
  };
  const Font* ResolvedFont() const;
  void Build(Layout& layout, float width, float height) const;
  bool Fresh(const Layout& layout, float width, float height) const;

  struct Measured {
    std::string text;
    float fontSize = -1, width = -2, lineSpacing = 0;
    bool wrap = false, upperCase = false, richText = false;
    const Font* font = nullptr;
    glm::vec2 size{0.0f};
  };
  std::string text_;
  mutable Layout cache_;
  mutable Layout scratch_;
  mutable Measured measured_[2];  // without wrapping, and at the last width
  mutable std::vector<RichChar> chars_;
  struct Line {
    std::size_t begin, end;
    float width;
    float size;
  };
  mutable std::vector<Line> lines_;
};

}  // namespace lurk
