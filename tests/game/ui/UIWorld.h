// A world with a screen canvas carrying the screen manager, and panels to animate under it.
#pragma once

#include <memory>
#include <string>

#include "engine/app/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"

namespace lurk::testing {

// Members are public so that tests can wire the scene directly. The world owns root and manager,
// which are plain pointers and dangle once it is reset.
struct UIWorld {
  explicit UIWorld(glm::vec2 screen = {1080.0f, 1920.0f}) {
    world = std::make_unique<World>();
    root = world->scene().CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    UISystem::For(*world).SetScreenSize(screen);
    manager = root->AddComponent<UIManager>();
  }
  ~UIWorld() { world.reset(); }

  // Without a parent the panel goes under the canvas. It is not stepped here, so a caller can
  // still set fields before the components start.
  UIAnimation* Panel(const std::string& name, UIAnimation::NavigationType nav, GameObject* parent = nullptr) {
    GameObject* go = world->scene().CreateGameObject(name, &(parent != nullptr ? parent : root)->transform());
    go->AddComponent<RectTransform>()->sizeDelta = {600, 400};
    go->AddComponent<Image>();
    auto* a = go->AddComponent<UIAnimation>();
    a->navigation = nav;
    return a;
  }

  UISystem& ui() { return UISystem::For(*world); }
  void Step(float dt = 1.0f / 60.0f) { world->Step(dt); }
  void Run(float seconds, float dt = 1.0f / 120.0f) {
    // The small margin keeps rounding in the summed time from adding a step: 0.25 s at 1/120 is 30
    // steps.
    for (float t = 0; t < seconds - 1e-6f; t += dt) world->Step(dt);
  }

  std::unique_ptr<World> world;
  GameObject* root;
  UIManager* manager;
};

}  // namespace lurk::testing
