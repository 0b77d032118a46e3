// The in-game screen: the stage's controls and item buttons over the stage.
#include "app/scene/SceneScreens.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIInGame.h"

namespace lurk {

void BuildInGameScreen(SceneUI& ui) {
  UIInGame* screen = MakeInGameScreen(ui.canvas);
  ui.flow->inGameScreen = screen->anim;
}

}  // namespace lurk
