// How a catalogue item (stage, skin, weapon) is unlocked; saved with the item's state.
#pragma once

#include <string_view>

namespace lurk {

enum class UnlockType : int { None = 0, Gold = 1, Gem = 2, Ads = 3, Star = 4, All = 9999 };

// The value's name as written in logs and catalogue files ("Gold", "Star", ...).
std::string_view UnlockTypeName(UnlockType type);
// Reads a name written by UnlockTypeName; false (and `out` untouched) for anything else.
bool ParseUnlockType(std::string_view name, UnlockType& out);

}  // namespace lurk
