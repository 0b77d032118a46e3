/*
 * Builds the information strip's object tree in code. BuildUIInfo stretches a root along the top
 * of the canvas, puts UIInfo on it and creates the read-outs with Readout. Each call returns the
 * Text that UIInfo writes to later, so the component needs no lookup by name.
 */
#include "game/screens/UIInfoView.h"

#include <glm/glm.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UIInfo.h"
#include "game/ui/SeeThroughOverImpostor.h"

namespace lurk {

namespace {

// A read-out: the counter's icon, then its figure.
Text* Readout(GameObject* parent, const char* name, float x, glm::vec4 color, const char* icon) {
  GameObject* go = parent->scene().CreateGameObject(name, &parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  // Both anchors share one x, so the width is a fixed 280 around that fraction of the strip, while
  // the height stretches with the parent.
  rt->anchorMin = {x, 0.0f};
  rt->anchorMax = {x, 1.0f};
  rt->anchoredPosition = {0.0f, 0.0f};
  rt->sizeDelta = {280.0f, 0.0f};
  if (icon != nullptr) {
    GameObject* pic = parent->scene().CreateGameObject("Icon", &go->transform());
    auto* prt = pic->AddComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {0.0f, 0.5f};
    prt->anchoredPosition = {40.0f, 0.0f};
    prt->sizeDelta = {64.0f, 64.0f};
    auto* image = pic->AddComponent<Image>();
    image->sprite = ProceduralSprites::Icon(icon, 64);
    image->color = color;
    // Neither the icon nor the figure takes presses, so they do not block controls beneath them.
    image->raycastTarget = false;
  }
  GameObject* label = parent->scene().CreateGameObject("Value", &go->transform());
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->anchorMin = {0.0f, 0.0f};
  lrt->anchorMax = {1.0f, 1.0f};
  // Room for the icon: the label is 280 - 80 = 200 wide and moved 40 to the right. With centred
  // pivots it covers 80 to 280, clear of the icon at 8 to 72. Without an icon the figure takes the
  // full width.
  lrt->sizeDelta = {icon != nullptr ? -80.0f : 0.0f, 0.0f};
  lrt->anchoredPosition = {icon != nullptr ? 40.0f : 0.0f, 0.0f};
  auto* t = label->AddComponent<Text>();
  t->fontSize = 52.0f;
  t->color = color;
  t->outlineWidth = 3.0f;
  t->raycastTarget = false;
  SeeThroughOverImpostor::Mark(go);
  return t;
}

}  // namespace

UIInfo* BuildUIInfo(GameObject* canvas) {
  GameObject* root = canvas->scene().CreateGameObject("UIInfo", &canvas->transform());
  auto* rt = root->AddComponent<RectTransform>();
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->anchoredPosition = {0.0f, -230.0f};  // below the pause button and the coin counter
  // The width is relative to the stretched anchors: on a canvas 1080 wide the strip is 1000. The
  // height is a plain 110, as both anchors sit on the top edge.
  rt->sizeDelta = {-80.0f, 110.0f};
  auto* info = root->AddComponent<UIInfo>();
  const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  // Time, crew struck and tasks done, each with its icon; the stage's number is kept up to date but
  // not shown (the in-game screen shows the stage's name once, at the start).
  info->timeTxt = Readout(root, "Time", 0.2f, white, "clock");
  info->enemiesTxt = Readout(root, "Enemies", 0.5f, glm::vec4(1.0f, 0.45f, 0.42f, 1.0f), "crew");
  info->missionTxt = Readout(root, "Mission", 0.8f, glm::vec4(0.5f, 0.9f, 0.6f, 1.0f), "work");
  info->stageTxt = Readout(root, "Stage", 0.5f, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), nullptr);
  // The Text sits on the "Value" child, so its parent is the whole read-out. Switching that off
  // hides it, while stageTxt stays valid for UIInfo to write to. Shown, it would overlap the crew
  // figure, which has the same 0.5 anchor.
  info->stageTxt->gameObject()->transform().parent()->gameObject().SetActive(false);
  // Placeholders until the first Init and Ready reach UIInfo.
  info->timeTxt->SetText("00.00");
  info->enemiesTxt->SetText("0");
  info->missionTxt->SetText("0/0");
  info->stageTxt->SetText("1");
  return info;
}

}  // namespace lurk
