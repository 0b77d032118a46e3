// The ad network the advertising facade starts; only AD_NETWORK_1 has an adapter.
#pragma once

#include <cstdint>

namespace lurk {

enum class AdMobile : std::int32_t { AD_NETWORK_0 = 0, AD_NETWORK_1 = 1, AD_NETWORK_2 = 2 };

// Where the banner area sits on screen.
enum class BannerPos : std::int32_t { NONE = 0, TOP = 1, BOTTOM = 2 };

}  // namespace lurk
