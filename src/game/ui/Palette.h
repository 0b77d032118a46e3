// The interface's colours: one strong colour per button, gold for coins and titles, white labels
// and icons, dark panels on a night background. Every screen takes its colours from here; a colour
// used by one screen alone may stay with that screen.
#pragma once

#include <glm/glm.hpp>

namespace lurk::kit {

// `color` at opacity `alpha`.
constexpr glm::vec4 WithAlpha(glm::vec4 color, float alpha) { return {color.x, color.y, color.z, alpha}; }

inline constexpr glm::vec4 kNight{0.07f, 0.08f, 0.15f, 1.0f};  // full-screen backgrounds
inline constexpr glm::vec4 kPanel{0.11f, 0.13f, 0.2f, 1.0f};   // popup boxes, bars, sheets
inline constexpr glm::vec4 kCard{0.19f, 0.22f, 0.32f, 1.0f};   // cards and cells on a panel
inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.08f, 1.0f};  // dimmers over the screens, at an opacity
inline constexpr glm::vec4 kDim = WithAlpha(kShade, 0.72f);    // the dimmer under a popup
inline constexpr glm::vec4 kInk{0.05f, 0.06f, 0.1f, 1.0f};     // small dark backs: counters, badges
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kPale{0.85f, 0.88f, 0.95f, 1.0f};  // quieter text (a best score)
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};    // coins, prices, titles, stars
inline constexpr glm::vec4 kGreen{0.2f, 0.72f, 0.36f, 1.0f};  // play, claim, switches on
inline constexpr glm::vec4 kRed{0.86f, 0.27f, 0.27f, 1.0f};   // kill, close, back
inline constexpr glm::vec4 kBlue{0.22f, 0.5f, 0.92f, 1.0f};
inline constexpr glm::vec4 kPurple{0.55f, 0.36f, 0.9f, 1.0f};
inline constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.2f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.52f, 1.0f};   // secondary buttons
inline constexpr glm::vec4 kSlate{0.35f, 0.38f, 0.48f, 1.0f};  // switches off, tracks, faint text

}  // namespace lurk::kit
