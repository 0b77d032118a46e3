// A small builder for the interface of the main scene: rectangles anchored in their parent,
// rounded panels, labels, buttons with a label or an icon, and animated panels. Every screen of
// the scene is written with it, so they share one look (colours, sizes, outline).
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class GameObject;
class Image;
class Text;

namespace ui {

// The palette (see the interface notes: one strong colour per button, gold coins, white icons).
inline constexpr glm::vec4 kNight{0.07f, 0.08f, 0.15f, 1.0f};
inline constexpr glm::vec4 kPanel{0.11f, 0.13f, 0.2f, 1.0f};
inline constexpr glm::vec4 kPlay{0.2f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 kRed{0.86f, 0.27f, 0.27f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr glm::vec4 kPurple{0.55f, 0.36f, 0.9f, 1.0f};
inline constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBlue{0.22f, 0.5f, 0.92f, 1.0f};
inline constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.48f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

// Anchors: a point of the parent (x, y in 0..1) or the whole parent.
struct Anchor {
  glm::vec2 min{0.5f, 0.5f};
  glm::vec2 max{0.5f, 0.5f};
  static Anchor At(float x, float y) { return {{x, y}, {x, y}}; }
  static Anchor Fill() { return {{0, 0}, {1, 1}}; }
};

// A rectangle under `parent`, at `pos` from the anchor, `size` big (for Fill: added to the parent's).
GameObject* Node(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size);
// A rounded rectangle coloured `color`.
Image* Panel(GameObject* go, glm::vec4 color, int radius = 40);
// A plain rectangle coloured `color` (backgrounds, dimmers).
Image* Fill(GameObject* go, glm::vec4 color);
// A label filling its rectangle; bold white with a dark outline by default.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
            glm::vec4 color = kWhite, float outline = 3.0f);
// A rounded button with a label.
Button* TextButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float fontSize = 64.0f);
// A rounded button with a white icon above a small caption (caption may be empty).
Button* IconButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
                   glm::vec4 color, const char* icon, const std::string& caption);
// Makes `go` an animated panel of the screen registry (Screen or Popup).
UIAnimation* Animated(GameObject* go, UIAnimation::NavigationType navigation, UIAnimation::Type in,
                      UIAnimation::Type out, float timeIn = 0.25f, float timeOut = 0.2f);

}  // namespace ui
}  // namespace lurk
