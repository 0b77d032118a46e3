/*
 * Assembles the panel as two branches under one world-space canvas: the bar and icon under Gfx,
 * and the attack button beside them. Because the button is not a child of Gfx, either can be
 * hidden without the other. Build adds the components, sets their starting look and returns raw
 * pointers to the pieces the caller will drive.
 */
#include "game/look/HudLook.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Billboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"

namespace lurk {

namespace {
GameObject* Node(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}
}  // namespace

HudParts HudLook::Build(GameObject& character, float headHeight) {
  HudParts parts;
  GameObject* hud = character.scene().CreateGameObject("HUD", &character.transform());
  hud->transform().localPosition = {0.0f, headHeight, 0.0f};
  hud->transform().localScale = glm::vec3(0.01f);  // 100 canvas units per metre
  // At 0.01 scale the 140 by 120 units span 1.4 by 1.2 metres, as long as the character itself is
  // unscaled.
  hud->AddComponent<RectTransform>()->sizeDelta = {140, 120};
  parts.canvas = hud->AddComponent<Canvas>();
  parts.canvas->renderMode = CanvasRenderMode::WorldSpace;
  hud->AddComponent<Billboard>();

  parts.gfx = Node(*hud, "Gfx", {0, 0}, {140, 120});
  GameObject* back = Node(*parts.gfx, "BarBack", {0, -30}, {120, 22});
  auto* backImg = back->AddComponent<Image>();
  backImg->sprite = ProceduralSprites::RoundedRect(8);
  backImg->type = ImageType::Sliced;
  backImg->color = {0.05f, 0.06f, 0.1f, 0.85f};
  backImg->raycastTarget = false;
  // With the anchors stretched to the parent's corners below, the size is an offset from the
  // parent's: 120 by 22 becomes 114 by 16, a border of 3 units on each side.
  GameObject* bar = Node(*back, "Process", {0, 0}, {-6, -6});
  bar->GetComponent<RectTransform>()->anchorMin = {0, 0};
  bar->GetComponent<RectTransform>()->anchorMax = {1, 1};
  parts.imgProcess = bar->AddComponent<Image>();
  parts.imgProcess->type = ImageType::Filled;
  parts.imgProcess->fillMethod = FillMethod::Horizontal;
  parts.imgProcess->fillAmount = 0.0f;
  parts.imgProcess->color = {0, 1, 0, 1};
  parts.imgProcess->raycastTarget = false;
  GameObject* icon = Node(*parts.gfx, "Icon", {0, 18}, {56, 56});
  parts.imgIcon = icon->AddComponent<Image>();
  parts.imgIcon->sprite = ProceduralSprites::Icon("work", 64);
  parts.imgIcon->preserveAspect = true;
  parts.imgIcon->raycastTarget = false;

  GameObject* attack = Node(*hud, "BtnAttack", {0, 20}, {90, 90});
  auto* disc = attack->AddComponent<Image>();
  disc->sprite = ProceduralSprites::Disc(128);
  disc->color = {0.9f, 0.15f, 0.2f, 1};
  GameObject* mark = Node(*attack, "Mark", {0, 0}, {56, 56});
  auto* markImg = mark->AddComponent<Image>();
  markImg->sprite = ProceduralSprites::Icon("scare", 64);
  // The mark lies over the disc, so it must let the pointer through to reach the button.
  markImg->raycastTarget = false;
  parts.btnAttack = attack->AddComponent<Button>();
  // Hidden only once the disc, mark and button are all in place; whoever holds btnAttack has to
  // activate its object.
  attack->SetActive(false);
  return parts;
}

}  // namespace lurk
