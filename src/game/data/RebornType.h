// How a revive resumes the stage; a GameConfig setting read by the result screen.
#pragma once

namespace lurk {

enum class RebornType : int { Continue = 0, Checkpoint = 1 };

}  // namespace lurk
