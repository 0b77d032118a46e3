// The stage information panel's look: a strip along the top of the screen with the clock, the
// crew struck and the tasks finished, each an icon and an outlined figure (the stage number is
// kept but not shown: the in-game screen shows the stage's name once).
#pragma once

namespace lurk {

class GameObject;
class UIInfo;

// Builds the panel under `canvas` and returns its UIInfo.
UIInfo* BuildUIInfo(GameObject* canvas);

}  // namespace lurk
