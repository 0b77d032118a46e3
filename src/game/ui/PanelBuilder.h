// Small helpers for building interface panels in code: a rectangle under a parent, a rounded
// panel, an outlined label, a coloured button with a label, an on/off switch, and the shared
// palette (one strong colour per button, dark blue panels, gold accents).
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace lurk {

class Button;
class GameObject;
class Image;
class Text;
class Toggle;
class UIAnimation;

namespace ui {

inline constexpr glm::vec4 kPanel{0.11f, 0.13f, 0.2f, 0.96f};
inline constexpr glm::vec4 kPanelLight{0.18f, 0.21f, 0.31f, 1.0f};
inline constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.7f};
inline constexpr glm::vec4 kConfirm{0.2f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 kCancel{0.86f, 0.27f, 0.27f, 1.0f};
inline constexpr glm::vec4 kAccent{0.25f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.52f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A child object with a rectangle placed by anchors, anchored position and size delta.
GameObject* Node(GameObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size);
// A child centred on its parent's centre + pos.
GameObject* Centered(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size);
// A child filling its parent.
GameObject* Fill(GameObject* parent, const std::string& name);
Image* Panel(GameObject* go, glm::vec4 color, int radius = 40);
Text* Label(GameObject* go, float size, glm::vec4 color = kWhite, float outline = 3.0f);
// A rounded button with a label filling it.
Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                   const std::string& text, float fontSize = 52.0f);
// A sliding on/off switch on `go` (which must have a rectangle): grey with "OFF" while off, green
// with "ON" while on.
Toggle* MakeSwitch(GameObject* go);
// A popup's root: a full-screen dimmer that blocks what is under it, fading and scaling in.
UIAnimation* PopupRoot(GameObject* canvas, const std::string& name);
// Moves a panel of the canvas under the shared overlays (message popup, cheer toast, toast strip),
// which stay on top of everything.
void PlaceUnderOverlays(GameObject* panel);

}  // namespace ui
}  // namespace lurk
