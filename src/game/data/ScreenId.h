// Screen names used by the analytics calls.
#pragma once

namespace lurk {

enum class ScreenId : int { Main = 0, Result = 1, Revive = 2, Replay = 3, Suggestion_Result = 4 };

}  // namespace lurk
