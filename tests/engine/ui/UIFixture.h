// A world with one screen canvas at a given screen size, and helpers to add UI elements.
#pragma once

#include <memory>
#include <string>

#include "engine/app/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace lurk::testing {

struct UIFixture {
  explicit UIFixture(glm::vec2 screen = {540.0f, 960.0f}) {
    world = std::make_unique<World>();
    canvasObject = world->scene().CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    ui = &UISystem::For(*world);
    ui->SetScreenSize(screen);
  }

  // An element with an image, centred at `pos` (canvas units from the parent's centre).
  GameObject* Element(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* go =
        world->scene().CreateGameObject(name, &(parent != nullptr ? parent : canvasObject)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }

  // Screen pixels (y up) of a canvas point given from the screen centre in canvas units.
  glm::vec2 Screen(glm::vec2 canvasFromCentre) const {
    return ui->screenSize() * 0.5f + canvasFromCentre * canvas->scaleFactor;
  }

  void Frame() { world->Step(); }

  std::unique_ptr<World> world;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  UISystem* ui = nullptr;
};

}  // namespace lurk::testing
