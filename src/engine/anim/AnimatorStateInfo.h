// A snapshot of the state an animator layer is playing: which state (by name hash), how far through
// its clip, the clip's length and whether it loops.
#pragma once

#include <string_view>

namespace lurk {

struct AnimatorStateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0.0f;  // whole plays plus the fraction of the current one
  float length = 0.0f;          // seconds
  bool loop = false;

  bool IsName(std::string_view name) const;
};

}  // namespace lurk
