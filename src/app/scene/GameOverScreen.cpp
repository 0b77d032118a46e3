// The result screen: win, lose and continue panels, the payout and the next actions.
#include "app/scene/SceneScreens.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"

namespace lurk {

void BuildGameOverScreen(SceneUI& ui) {
  UIGameOver* screen = MakeGameOverScreen(ui.canvas);
  ui.flow->gameOverScreen = screen->anim;
  Ref<UIGameOver> ref(screen);
  ui.flow->showGameOver = [ref](GameState state, const Payload& data) {
    if (UIGameOver* s = ref.Get()) s->Show(state, data);
  };
  ui.flow->hideGameOver = [ref] {
    if (UIGameOver* s = ref.Get()) s->Hide(nullptr);
  };
}

}  // namespace lurk
