// How much of the window's resolution the world is drawn at (the interface is always drawn at full
// resolution): fixed by a setting, or chosen from the measured frame time. Automatic choice steps
// down one level when most frames of a half-second window (six frames at least, so a lone hitch
// never decides) run over the frame budget, and back up
// only when the frames, scaled by the pixels the next level would add, would still fit with room to
// spare, or now and then when the frames are paced to the budget exactly (a browser's animation
// frames, a vertical sync: they tell nothing of the room left); each change holds for a second, and a step up
// that has to be undone soon after doubles the wait before the next one (after a few such failures it stops
// trying), so the picture never flickers between two levels.
#pragma once

namespace lurk {

class RenderScale {
 public:
  static constexpr int kLevelCount = 5;
  static constexpr float kLevels[kLevelCount] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  static constexpr float kMin = 0.5f;

  // 0 = automatic; otherwise fixed at `scale` (clamped to [kMin, 1]).
  void Fix(float scale);
  bool automatic() const { return fixed_ <= 0.0f; }
  float scale() const { return automatic() ? kLevels[level_] : fixed_; }
  int level() const { return level_; }

  // One frame's busy time against its budget (seconds); true when the scale changed.
  bool Note(float frameSeconds, float budgetSeconds);

  // A frame counts as over the budget past this share of it; a step up needs the estimate under
  // kUpRoom of it.
  static constexpr float kSlow = 1.2f;
  static constexpr float kUpRoom = 0.8f;
  static constexpr float kPaced = 0.08f;  // a paced frame is this close to the budget
  static constexpr float kWindow = 0.5f;  // seconds of frames per decision, and at least
  static constexpr int kMinFrames = 6;    // this many frames
  static constexpr float kHold = 1.0f;    // seconds after a change before the next
  static constexpr float kUpWait = 4.0f;  // seconds at a level before trying the one above
  static constexpr float kUpWaitMax = 32.0f;

 private:
  float fixed_ = 0.0f;
  int level_ = 0;
  // The window being measured.
  float windowTime_ = 0.0f;
  int frames_ = 0, slow_ = 0, roomUp_ = 0, paced_ = 0;
  // Since the last change.
  float sinceChange_ = 0.0f;
  bool lastWasUp_ = false;
  float upWait_ = kUpWait;
};

}  // namespace lurk
