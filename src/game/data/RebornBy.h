// What a revive costs; a GameConfig setting read by the result screen.
#pragma once

namespace lurk {

enum class RebornBy : int { Free = 0, Gold = 1, Gem = 2, Ads = 3 };

}  // namespace lurk
