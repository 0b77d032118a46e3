/*
 * Builds interface objects in code out of a few nested steps. Node makes the object and its
 * rectangle, Centered and Fill call it with fixed anchors, and Panel and Label add a look to an
 * object that already exists. MakeButton, MakeSwitch and PopupRoot combine these, so a change to
 * Node reaches every rectangle made here. PlaceUnderOverlays stands apart and only reorders
 * siblings.
 */
#include "game/ui/PanelBuilder.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIAnimation.h"

namespace lurk::ui {

GameObject* Node(GameObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pos, glm::vec2 size) {
  // The child is created in the parent's own scene, so the parent must not be null.
  GameObject* go = parent->scene().CreateGameObject(name, &parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

GameObject* Centered(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
  return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// Anchors at opposite corners with a zero size delta make the rectangle equal to the parent's and
// keep it so when the parent is resized.
GameObject* Fill(GameObject* parent, const std::string& name) {
  return Node(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Image* Panel(GameObject* go, glm::vec4 color, int radius) {
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::RoundedRect(radius);
  img->type = ImageType::Sliced;
  img->color = color;
  return img;
}

Text* Label(GameObject* go, float size, glm::vec4 color, float outline) {
  auto* t = go->AddComponent<Text>();
  t->fontSize = size;
  t->color = color;
  t->outlineWidth = outline;
  // The text takes no taps, so a label laid over a button leaves them to the image beneath.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                   const std::string& text, float fontSize) {
  GameObject* go = Centered(parent, name, pos, size);
  Panel(go, color, 36);
  auto* button = go->AddComponent<Button>();
  Label(Fill(go, "Label"), fontSize)->SetText(text);
  return button;
}

Toggle* MakeSwitch(GameObject* go) {
  // The off look is the switch's own track; the on look covers it while the switch is on.
  Panel(go, kGrey, 40);
  // Anchored to the middle of the left edge and 76 wide around x = 50, the knob spans 12 to 88
  // units from that edge. The on knob mirrors it with -50 from the right.
  GameObject* offKnob = Node(go, "Knob", {0, 0.5f}, {0, 0.5f}, {50, 0}, {76, 76});
  offKnob->AddComponent<Image>()->sprite = ProceduralSprites::Disc();
  offKnob->GetComponent<Image>()->raycastTarget = false;
  Text* off = Label(Node(go, "Off", {0.45f, 0}, {1, 1}, {0, 0}, {0, 0}), 40);
  off->SetText("OFF");
  GameObject* on = Fill(go, "On");
  // The on look and both knobs ignore taps, which leaves the track on `go` to receive them in
  // either state.
  Panel(on, kConfirm, 40)->raycastTarget = false;
  GameObject* onKnob = Node(on, "Knob", {1, 0.5f}, {1, 0.5f}, {-50, 0}, {76, 76});
  onKnob->AddComponent<Image>()->sprite = ProceduralSprites::Disc();
  onKnob->GetComponent<Image>()->raycastTarget = false;
  Label(Node(on, "Label", {0, 0}, {0.55f, 1}, {0, 0}, {0, 0}), 40)->SetText("ON");
  auto* toggle = go->AddComponent<Toggle>();
  toggle->graphic = on->GetComponent<Image>();
  return toggle;
}

UIAnimation* PopupRoot(GameObject* canvas, const std::string& name) {
  GameObject* root = Fill(canvas, name);
  auto* anim = root->AddComponent<UIAnimation>();
  anim->navigation = UIAnimation::NavigationType::Popup;
  anim->animationIn = UIAnimation::Type::FadeIn;
  anim->animationOut = UIAnimation::Type::FadeOut;
  anim->timeAnimationIn = 0.25f;
  anim->timeAnimationOut = 0.2f;
  root->AddComponent<Image>()->color = kDim;  // dims and blocks what is under it
  return anim;
}

// Siblings later in the order draw on top, so the first overlay found is the lowest one and the
// search can stop there. A panel at index 5 with that overlay at 2 moves to 2 and pushes the
// overlay up. A panel already below it stays put, and nothing moves without a parent or an
// overlay.
void PlaceUnderOverlays(GameObject* panel) {
  Transform* parent = panel->transform().parent();
  if (parent == nullptr) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    const std::string& name = parent->GetChild(i)->gameObject().name;
    if (name == "PopupMessage" || name == "ToastCenter" || name == "Toast") {
      if (panel->transform().GetSiblingIndex() > i) panel->transform().SetSiblingIndex(i);
      return;
    }
  }
}

}  // namespace lurk::ui
