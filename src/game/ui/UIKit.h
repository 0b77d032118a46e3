// Small helpers every interface builder shares: a rectangle node, a rounded panel, an outlined label
// and a rounded button with a label, in the interface's palette.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace lurk {

class Button;
class GameObject;
class Image;
class Text;

namespace kit {

constexpr glm::vec4 kPanel{0.11f, 0.13f, 0.2f, 1.0f};
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.72f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
constexpr glm::vec4 kGreen{0.2f, 0.72f, 0.36f, 1.0f};
constexpr glm::vec4 kRed{0.86f, 0.27f, 0.27f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.5f, 0.92f, 1.0f};
constexpr glm::vec4 kPurple{0.58f, 0.36f, 0.86f, 1.0f};
constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.18f, 1.0f};
constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.52f, 1.0f};

GameObject* Node(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size);
// A node filling its parent.
GameObject* Fill(GameObject* parent, const char* name);
Image* Panel(GameObject* go, glm::vec4 color, int radius = 40);
Text* Label(GameObject* go, float size, glm::vec4 color = kWhite, float outline = 4.0f);
// A text child filling `parent`.
Text* LabelIn(GameObject* parent, const std::string& text, float size, glm::vec4 color = kWhite);
// A rounded button anchored at `anchor` with a centred label.
Button* MakeButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float textSize = 56.0f, Text** label = nullptr);
// A round button with a label under its icon text.
Button* RoundButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, float diameter,
                    glm::vec4 color, const std::string& text, float textSize);

}  // namespace kit
}  // namespace lurk
