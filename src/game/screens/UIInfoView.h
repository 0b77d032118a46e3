// The stage information panel's look: a strip along the top of the screen with the clock, the
// crew killed, the tasks finished and the stage number, each an outlined label.
#pragma once

namespace lurk {

class GameObject;
class UIInfo;

// Builds the panel under `canvas` and returns its UIInfo.
UIInfo* BuildUIInfo(GameObject* canvas);

}  // namespace lurk
