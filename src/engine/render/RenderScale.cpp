#include "engine/render/RenderScale.h"

#include <algorithm>
#include <limits>

namespace lurk {

void RenderScale::Fix(float scale) {
  fixed_ = scale <= 0.0f ? 0.0f : std::clamp(scale, kMin, 1.0f);
  windowTime_ = 0.0f;
  frames_ = slow_ = roomUp_ = paced_ = 0;
}

bool RenderScale::Note(float frameSeconds, float budgetSeconds) {
  if (!automatic() || budgetSeconds <= 0.0f || frameSeconds <= 0.0f) return false;
  sinceChange_ += frameSeconds;
  windowTime_ += frameSeconds;
  ++frames_;
  if (frameSeconds > budgetSeconds * kSlow) ++slow_;
  if (frameSeconds > budgetSeconds * (1.0f - kPaced) && frameSeconds < budgetSeconds * (1.0f + kPaced))
    ++paced_;
  if (level_ > 0) {
    const float ratio = kLevels[level_ - 1] / kLevels[level_];
    if (frameSeconds * ratio * ratio < budgetSeconds * kUpRoom) ++roomUp_;
  }
  // A lone hitch (a stage loading) is one slow frame among many in its window.
  if (windowTime_ < kWindow || frames_ < kMinFrames) return false;
  const bool mostlySlow = slow_ * 10 >= frames_ * 6;
  const bool roomAbove = roomUp_ * 10 >= frames_ * 9;
  const bool paced = paced_ * 10 >= frames_ * 9;
  windowTime_ = 0.0f;
  const int frames = frames_;
  frames_ = slow_ = roomUp_ = paced_ = 0;
  if (frames == 0 || sinceChange_ < kHold) return false;
  if (mostlySlow && level_ + 1 < kLevelCount) {
    // Undoing a step up soon after it: wait twice as long before the next try, or give up.
    if (lastWasUp_ && sinceChange_ < 4.0f * kHold) {
      upWait_ *= 2.0f;
      if (upWait_ > kUpWaitMax) upWait_ = std::numeric_limits<float>::infinity();
    }
    ++level_;
    lastWasUp_ = false;
    sinceChange_ = 0.0f;
    return true;
  }
  if (!mostlySlow && (roomAbove || paced) && level_ > 0 && sinceChange_ >= upWait_) {
    --level_;
    lastWasUp_ = true;
    sinceChange_ = 0.0f;
    return true;
  }
  return false;
}

}  // namespace lurk
