/*
 * Assembles the rectangles, panels, labels and buttons of an interface from game objects and their
 * components. Node is the base of the other builders that create objects; it unpacks an Anchor for
 * kit::Node, and Panel and Label also hand their work to kit. Each builder returns the part a
 * caller is likely to adjust further, such as the button or the text.
 */
#include "game/ui/UIBuilder.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIKit.h"

namespace lurk::ui {

GameObject* Node(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size) {
  return kit::Node(parent, name.c_str(), anchor.min, anchor.max, pos, size);
}

Image* Panel(GameObject* go, glm::vec4 color, int radius) { return kit::Panel(go, color, radius); }

Image* Fill(GameObject* go, glm::vec4 color) {
  auto* img = go->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, glm::vec4 color,
            float outline) {
  // The text gets a child object of its own, stretched over the parent, so the parent can carry an
  // image and a button.
  Text* t = kit::Label(Node(parent, name, Anchor::Fill(), {0, 0}, {0, 0}), size, color, outline);
  t->SetText(text);
  return t;
}

Button* TextButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float fontSize) {
  GameObject* go = Node(parent, name, anchor, pos, size);
  Panel(go, color, 40);
  auto* button = go->AddComponent<Button>();
  Label(go, "Label", text, fontSize);
  return button;
}

Button* IconButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
                   glm::vec4 color, const char* icon, const std::string& caption) {
  GameObject* go = Node(parent, name, anchor, pos, {size, size});
  Panel(go, color, 48);
  auto* button = go->AddComponent<Button>();
  const bool captioned = !caption.empty();
  // A captioned icon is centred at 60% of the height to leave room below. For size 200 it is 100
  // big, and the caption strip is 56 high.
  GameObject* iconGo =
      Node(go, "Icon", Anchor::At(0.5f, captioned ? 0.6f : 0.5f), {0, 0}, {size * 0.5f, size * 0.5f});
  auto* img = iconGo->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon(icon);
  img->preserveAspect = true;
  // Keeps the icon out of hit tests, so a tap on it reaches the button behind.
  img->raycastTarget = false;
  if (captioned) {
    GameObject* cap = Node(go, "Caption", {{0, 0}, {1, 0}}, {0, size * 0.16f}, {0, size * 0.28f});
    Text* t = cap->AddComponent<Text>();
    t->fontSize = 40;
    t->outlineWidth = 2.5f;
    t->raycastTarget = false;
    t->SetText(caption);
  }
  return button;
}

UIAnimation* Animated(GameObject* go, UIAnimation::NavigationType navigation, UIAnimation::Type in,
                      UIAnimation::Type out, float timeIn, float timeOut) {
  // Delays and slide positions keep the defaults of UIAnimation; a caller who wants an edge slide
  // sets startPos and endPos on the result.
  auto* anim = go->AddComponent<UIAnimation>();
  anim->navigation = navigation;
  anim->animationIn = in;
  anim->animationOut = out;
  anim->timeAnimationIn = timeIn;
  anim->timeAnimationOut = timeOut;
  return anim;
}

}  // namespace lurk::ui
