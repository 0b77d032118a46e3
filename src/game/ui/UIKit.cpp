/*
 * Creates interface elements as child objects with a RectTransform and the components each one
 * needs. Nearly everything starts at the first Node, which attaches the object to its parent and
 * places it; Panel, Flat, the short Label and Animated instead add to an object that already
 * exists. The buttons and the switch are put together from these pieces, with the hit tests of
 * their decorations turned off so that input goes to the object holding the control.
 */
#include "game/ui/UIKit.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lurk::kit {

// The new object is created in the parent's scene, so parent must not be null. Where the anchors
// coincide, size is the size itself; where they are apart, it is added to the stretch between
// them, so {0, 0} with full anchors covers the parent exactly.
GameObject* Node(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size) {
  GameObject* go = parent->scene().CreateGameObject(name, &parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

GameObject* Node(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size) {
  return Node(parent, name.c_str(), anchor.min, anchor.max, pos, size);
}

GameObject* Fill(GameObject* parent, const char* name) {
  return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Image* Panel(GameObject* go, glm::vec4 color, int radius) {
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::RoundedRect(radius);
  // Sliced drawing keeps the rounded corners at their own size while the middle stretches, so one
  // sprite serves rectangles of different proportions.
  img->type = ImageType::Sliced;
  img->color = color;
  return img;
}

Image* Flat(GameObject* go, glm::vec4 color) {
  auto* img = go->AddComponent<Image>();
  img->color = color;
  return img;
}

// Adds the text to the given object itself, whereas the longer form makes a child for it first.
// The text takes no hits, so a label on a button does not get in the way of the tap.
Text* Label(GameObject* go, float size, glm::vec4 color, float outline) {
  auto* t = go->AddComponent<Text>();
  t->fontSize = size;
  t->color = color;
  t->outlineWidth = outline;
  t->raycastTarget = false;
  return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, glm::vec4 color,
            float outline) {
  Text* t = Label(Node(parent, name, Anchor::Fill(), {0, 0}, {0, 0}), size, color, outline);
  t->SetText(text);
  return t;
}

Text* LabelIn(GameObject* parent, const std::string& text, float size, glm::vec4 color) {
  GameObject* go = Fill(parent, "Label");
  Text* t = Label(go, size, color);
  t->SetText(text);
  return t;
}

Button* TextButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float fontSize, ButtonLook look, Text** label) {
  GameObject* go = Node(parent, name, anchor, pos, size);
  Panel(go, color, look.radius);
  auto* button = go->AddComponent<Button>();
  Text* t = Label(go, "Label", text, fontSize, kWhite, look.outline);
  // The out parameter is optional and gives access to the text for callers that change it later;
  // the button is the return value either way.
  if (label != nullptr) *label = t;
  return button;
}

Image* Icon(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
            const char* icon, glm::vec4 color) {
  GameObject* go = Node(parent, name, anchor, pos, {size, size});
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon(icon);
  // Keeps a picture that is not square undistorted inside the square rectangle.
  img->preserveAspect = true;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

Button* IconButton(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, float size,
                   glm::vec4 color, const char* icon, const std::string& caption) {
  GameObject* go = Node(parent, name, anchor, pos, {size, size});
  Panel(go, color, 48);
  auto* button = go->AddComponent<Button>();
  const bool captioned = !caption.empty();
  // Without a caption the icon sits in the middle; with one it moves up to 60% of the height. At
  // size 100 the icon is 50 big in both cases.
  GameObject* iconGo =
      Node(go, "Icon", Anchor::At(0.5f, captioned ? 0.6f : 0.5f), {0, 0}, {size * 0.5f, size * 0.5f});
  auto* img = iconGo->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon(icon);
  img->preserveAspect = true;
  img->raycastTarget = false;
  if (captioned) {
    // Anchored along the whole bottom edge, so the width follows the button, while height and
    // offset scale with size: 28 and 16 for a size of 100.
    GameObject* cap = Node(go, "Caption", {{0, 0}, {1, 0}}, {0, size * 0.16f}, {0, size * 0.28f});
    Text* t = cap->AddComponent<Text>();
    t->fontSize = 40;
    t->outlineWidth = 2.5f;
    t->raycastTarget = false;
    t->SetText(caption);
  }
  return button;
}

Button* RoundButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, float diameter,
                    glm::vec4 color, const std::string& text, float textSize) {
  // The same anchor serves as minimum and maximum, so the button does not stretch with its parent
  // and keeps its diameter.
  GameObject* go = Node(parent, name, anchor, anchor, pos, {diameter, diameter});
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Disc(256);
  img->color = color;
  auto* button = go->AddComponent<Button>();
  LabelIn(go, text, textSize);
  return button;
}

Toggle* Switch(GameObject* parent, const std::string& name, Anchor anchor, glm::vec2 pos, glm::vec2 size,
               SwitchLook look) {
  GameObject* track = Node(parent, name, anchor, pos, size);
  Panel(track, kSlate, look.radius);
  auto* toggle = track->AddComponent<Toggle>();
  Label(track, "Off", "OFF", look.offSize, kWhite, look.offOutline);
  // The On layer is created after the OFF text and covers the whole track. Its ON text is a child
  // of that layer, so both belong together.
  GameObject* on = Node(track, "On", Anchor::Fill(), {0, 0}, {0, 0});
  Image* onImage = Panel(on, kGreen, look.radius);
  // The layer lies over the track that holds the Toggle; taking no hits, it lets a tap through to
  // the track.
  onImage->raycastTarget = false;
  Label(on, "Label", "ON", look.onSize);
  toggle->graphic = onImage;
  return toggle;
}

UIAnimation* Animated(GameObject* go, UIAnimation::NavigationType navigation, UIAnimation::Type in,
                      UIAnimation::Type out, float timeIn, float timeOut) {
  // Only the kind, the two types and the two times are set, so the panel keeps the other defaults,
  // among them being hidden at start and switched off after a hide.
  auto* anim = go->AddComponent<UIAnimation>();
  anim->navigation = navigation;
  anim->animationIn = in;
  anim->animationOut = out;
  anim->timeAnimationIn = timeIn;
  anim->timeAnimationOut = timeOut;
  return anim;
}

}  // namespace lurk::kit
