/*
 * Turns an attempt's figures into points, clamping the counts first so that odd figures cannot
 * take points away.
 */
#include "game/screens/AttemptScore.h"

#include <algorithm>
#include <cmath>

namespace lurk {

int AttemptScore::For(const AttemptFigures& f) {
  const int kills = std::max(0, f.kills);
  const int unseen = std::max(0, kills - std::max(0, f.bodiesFound));
  const int hidden = std::clamp(f.bodiesHidden, 0, kills);
  int score = kPerKill * kills + kPerUnseenKill * unseen + kPerHiddenBody * hidden;
  if (f.won) {
    const float left = ParSeconds(f.crew) - f.seconds;
    // Only whole seconds pay: 3 crew give 50 s of par, so winning at 42.5 s leaves 7.5 and adds
    // 70.
    if (left > 0.0f) score += kPerSecondLeft * static_cast<int>(std::floor(left));
  }
  return score;
}

}  // namespace lurk
