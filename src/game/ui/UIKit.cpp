#include "game/ui/UIKit.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lurk::kit {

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

GameObject* Fill(GameObject* parent, const char* name) {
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
  t->raycastTarget = false;
  return t;
}

Text* LabelIn(GameObject* parent, const std::string& text, float size, glm::vec4 color) {
  GameObject* go = Fill(parent, "Label");
  Text* t = Label(go, size, color);
  t->SetText(text);
  return t;
}

Button* MakeButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, const std::string& text, float textSize, Text** label) {
  GameObject* go = Node(parent, name, anchor, anchor, pos, size);
  Panel(go, color, 36);
  auto* button = go->AddComponent<Button>();
  Text* t = LabelIn(go, text, textSize);
  if (label != nullptr) *label = t;
  return button;
}

Button* RoundButton(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, float diameter,
                    glm::vec4 color, const std::string& text, float textSize) {
  GameObject* go = Node(parent, name, anchor, anchor, pos, {diameter, diameter});
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Disc(256);
  img->color = color;
  auto* button = go->AddComponent<Button>();
  LabelIn(go, text, textSize);
  return button;
}

}  // namespace lurk::kit
