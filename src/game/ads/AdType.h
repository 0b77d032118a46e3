// Kinds of advertisement the game asks for.
#pragma once

#include <cstdint>

namespace lurk {

enum class AdType : std::int32_t { Interstitial = 0, VideoReward = 1, Banner = 2 };

const char* AdTypeName(AdType type);

}  // namespace lurk
