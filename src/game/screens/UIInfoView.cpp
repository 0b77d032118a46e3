#include "game/screens/UIInfoView.h"

#include <glm/glm.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UIInfo.h"

namespace lurk {

namespace {

Text* Readout(GameObject* parent, const char* name, float x, glm::vec4 color) {
  GameObject* go = parent->scene().CreateGameObject(name, &parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {x, 0.0f};
  rt->anchorMax = {x, 1.0f};
  rt->anchoredPosition = {0.0f, 0.0f};
  rt->sizeDelta = {240.0f, 0.0f};
  auto* t = go->AddComponent<Text>();
  t->fontSize = 52.0f;
  t->color = color;
  t->outlineWidth = 3.0f;
  t->raycastTarget = false;
  return t;
}

}  // namespace

UIInfo* BuildUIInfo(GameObject* canvas) {
  GameObject* root = canvas->scene().CreateGameObject("UIInfo", &canvas->transform());
  auto* rt = root->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->anchoredPosition = {0.0f, -230.0f};  // below the pause button and the coin counter
  rt->sizeDelta = {-80.0f, 110.0f};
  auto* info = root->AddComponent<UIInfo>();
  const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  info->stageTxt = Readout(root, "Stage", 0.12f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
  info->timeTxt = Readout(root, "Time", 0.37f, white);
  info->enemiesTxt = Readout(root, "Enemies", 0.63f, glm::vec4(1.0f, 0.45f, 0.42f, 1.0f));
  info->missionTxt = Readout(root, "Mission", 0.88f, glm::vec4(0.5f, 0.9f, 0.6f, 1.0f));
  info->timeTxt->SetText("00.00");
  info->enemiesTxt->SetText("0");
  info->missionTxt->SetText("0/0");
  info->stageTxt->SetText("1");
  return info;
}

}  // namespace lurk
