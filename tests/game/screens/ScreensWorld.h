// A world with what the screens stand on: the state machine, the data manager on the shipped
// catalogues in a scratch data folder, the advertising facade, the shared interface (toast,
// message popup) and the screens under test built as the main scene builds them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/diagnostics/GameServiceNotices.h"
#include "game/ui/InterfaceRoot.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIToast.h"
#include "support/ScratchFolder.h"

namespace lurk::testing {

struct ScreensWorld {
  // `dataPath` empty: a scratch data folder of its own; else that folder (a relaunch).
  explicit ScreensWorld(glm::vec2 screen = {1080.0f, 1920.0f}, const std::string& dataPath = {}) {
    DataFolder::SetPathForTests(dataPath.empty() ? folder.Path() : dataPath);
    Settings::Main().DeleteAll();
    GameStateManager::isBusy = false;
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    ServiceNotices::Install(std::make_shared<GameServiceNotices>());
    world = std::make_unique<World>();
    UISystem::For(*world).SetScreenSize(screen);
    Scene& scene = world->scene();
    scene.CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    auto* data = scene.CreateGameObject("DataManager")->AddComponent<DataManager>();
    EXPECT_TRUE(data->LoadPackagedCatalogues());
    scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>()->adNetWork = AdMobile::AD_NETWORK_1;
    canvas = BuildInterfaceRoot(*world);
  }
  ~ScreensWorld() {
    world.reset();
    ServiceNotices::Install(nullptr);
    Reachability::ClearOverride();
  }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world->Step(dt);
  }
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) world->Step(dt);
  }
  static bool Shown(const Component* c) { return c != nullptr && c->gameObject()->activeInHierarchy(); }
  static bool PopupShowing(const std::string& title) {
    return PopupMessage::instance != nullptr && PopupMessage::instance->title->text() == title &&
           PopupMessage::instance->animation()->Status() != UIAnimStatus::IsHide;
  }

  lurk::test::ScratchFolder folder;
  std::unique_ptr<World> world;
  GameObject* canvas = nullptr;
};

}  // namespace lurk::testing
