// Currency code passed to the analytics calls that book spending and earning.
#pragma once

namespace lurk {

enum class MoneyType : int { Gold = 0, Gem = 1 };

}  // namespace lurk
