// The in-game screen: the stage's controls and item buttons over the stage. The stage strip
// (stage, time, kills, tasks) stays out of sight on the menus, in the shops (where the impostor
// stands without a stage) and under the result screen's headline.
#include "app/scene/SceneScreens.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIPath.h"
#include "game/core/GameStateManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIInGame.h"

namespace lurk {

namespace {

bool StripShown(GameState state) {
  return state != GameState::None && state != GameState::LoadMain && state != GameState::Idle &&
         state != GameState::InShop && state != GameState::GameOver && state != GameState::Complete;
}

}  // namespace

void BuildInGameScreen(SceneUI& ui) {
  UIInGame* screen = MakeInGameScreen(ui.canvas);
  ui.flow->inGameScreen = screen->anim;
  if (GameObject* strip = UIPath::Find(ui.canvas->scene(), "Canvas/UIInfo")) {
    auto* group = strip->AddComponent<CanvasGroup>();
    group->alpha = StripShown(GameStateManager::CurrentState()) ? 1.0f : 0.0f;
    group->blocksRaycasts = false;
    Ref<CanvasGroup> ref(group);
    GameStateManager::OnStateChanged.Add(GameStateManager::StateChangedList::Callback(
        group, [ref](GameState current, GameState /*last*/, const Payload& /*data*/) {
          if (ref) ref->alpha = StripShown(current) ? 1.0f : 0.0f;
        }));
  }
}

}  // namespace lurk
