// The coin counter at the top right, with the coins that fly to it.
#include "app/scene/SceneScreens.h"
#include "game/screens/ScreenBuilders.h"

namespace lurk {

void BuildCoinDisplay(SceneUI& ui) { MakeCoinDisplay(ui.canvas); }

}  // namespace lurk
