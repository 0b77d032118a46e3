// The interface kit every screen is built with: rectangles anchored in their parent, rounded
// panels, labels, buttons with a label or an icon, and animated panels, in the colours of
// Palette.h. One kit, so every screen shares one look (sizes, corners, outlines).
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "game/ui/Palette.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class GameObject;
class Image;
class Text;
class Toggle;

namespace kit {

// Anchors: a point of the parent (x, y in 0..1) or the whole parent.
struct Anchor {
  glm::vec2 min{0.5f, 0.5f};
  glm::vec2 max{0.5f, 0.5f};
  static Anchor At(float x, float y) { return {{x, y}, {x, y}}; }
  static Anchor At(glm::vec2 point) { return {point, point}; }
  static Anchor Fill() { return {{0, 0}, {1, 1}}; }
};

// A rectangle under `parent`, at `pos` from the anchor, `size` big (for a stretched anchor: added
// to the parent's).
GameObject* Node(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size);
GameObject* Node(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size);
// A node filling its parent.
GameObject* Fill(GameObject* parent, const char* name);

// A rounded rectangle coloured `color`.
Image* Panel(GameObject* go, glm::vec4 color, int radius = 40);
// A plain rectangle coloured `color` (backgrounds, dimmers, clear tap areas).
Image* Flat(GameObject* go, glm::vec4 color);

// A label on `go`: bold, with a dark outline.
Text* Label(GameObject* go, float size, glm::vec4 color = kWhite, float outline = 4.0f);
// A label on a child `name` filling `parent`, showing `text`.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
            glm::vec4 color = kWhite, float outline = 3.0f);
// A label on a child "Label" filling `parent`.
Text* LabelIn(GameObject* parent, const std::string& text, float size, glm::vec4 color = kWhite);

// How a text button is drawn: its corners and its label's outline.
struct ButtonLook {
  int radius = 40;
  float outline = 3.0f;
};
inline constexpr ButtonLook kMenuButton{};          // menus and popups
inline constexpr ButtonLook kPlayButton{36, 4.0f};  // over the stage and on the result screen
inline constexpr ButtonLook kShopButton{30, 3.0f};  // the shops' cards and sheet

// A rounded button with a centred label (a child "Label"); the label through `label` if wanted.
Button* TextButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float fontSize = 64.0f,
                   ButtonLook look = kMenuButton, Text** label = nullptr);
// A picture `size` square from the game's icon set, tinted `color`, letting touches through.
Image* Icon(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
            const char* icon, glm::vec4 color = kWhite);

// A rounded button with a white icon above a small caption (caption may be empty).
Button* IconButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
                   glm::vec4 color, const char* icon, const std::string& caption);
// A round button with a label.
Button* RoundButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, float diameter,
                    glm::vec4 color, const std::string& text, float textSize);

// How an on/off switch is drawn: its corners, its two labels' sizes and the "OFF" label's outline.
struct SwitchLook {
  int radius = 48;
  float offSize = 40.0f;
  float onSize = 44.0f;
  float offOutline = 0.0f;
};
// An on/off switch: a slate track reading "OFF" under a green panel reading "ON" (its child "On")
// that shows while the switch is on.
Toggle* Switch(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
               SwitchLook look = {});

// Makes `go` an animated panel of the screen registry (Screen or Popup).
UIAnimation* Animated(GameObject* go, UIAnimation::NavigationType navigation, UIAnimation::Type in,
                      UIAnimation::Type out, float timeIn = 0.25f, float timeOut = 0.2f);

}  // namespace kit
}  // namespace lurk
