// The screens of the main scene: one table (SceneScreens.cpp) of the screens in their build order,
// back to front. Each row calls the screen's builder (game/screens) and connects what it made to
// the flow controller and to the screens built before it.
//
// To add a screen: write its builder in game/screens/<Screen>Builder.cpp (declared in
// game/screens/ScreenBuilders.h) and add its row to the table.
#pragma once

#include <span>

namespace lurk {

class Button;
class GameObject;
class GameUIManager;
class OnOffToggle;
class World;

// What the rows hand each other while the scene is built.
struct SceneUI {
  World& world;
  GameObject* canvas = nullptr;
  GameUIManager* flow = nullptr;
  OnOffToggle* musicToggle = nullptr;
  OnOffToggle* soundToggle = nullptr;
  GameObject* debugButton = nullptr;  // the hidden button of the developer mode
  Button* skinButton = nullptr;       // main screen buttons the shops open from
  Button* weaponButton = nullptr;
  Button* settingsButton = nullptr;
};

struct SceneScreen {
  const char* name;  // the object the row puts under the canvas
  void (*build)(SceneUI& ui);
};

// The table, in build order: later screens draw over earlier ones.
std::span<const SceneScreen> SceneScreens();

// Builds every screen of the table, then brings the shared message popup and toasts to the front.
void BuildScreens(SceneUI& ui);

}  // namespace lurk
