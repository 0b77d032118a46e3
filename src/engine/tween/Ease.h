// Easing curves for tweens: linear and the In/Out/InOut forms of quad, cubic, quart, quint, sine,
// expo, circ, back, elastic and bounce.
#pragma once

#include <cstdint>

namespace lurk {

enum class Ease : std::uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// t in [0, 1] → eased progress (back and elastic overshoot).
float EaseEvaluate(Ease ease, float t);

}  // namespace lurk
