/*
 * Runs one tween at a time that turns a moving float into whole numbers on a label. Count stops
 * the previous tween, writes the start value and lets the tween call Write, which keeps value_ and
 * the label in step.
 */
#include "game/screens/CountingText.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/ui/Text.h"

namespace lurk {

std::string CountingText::Format(const std::string& format, int value) {
  std::string out = format;
  const std::string number = std::to_string(value);
  // The search resumes behind the inserted number, so each placeholder is replaced once: "{0}/{0}"
  // with 5 gives "5/5".
  for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size())) {
    out.replace(at, 3, number);
  }
  return out;
}

Text* CountingText::Target() {
  if (text == nullptr) text = GetComponent<Text>();
  return text;
}

void CountingText::Write(int v) {
  value_ = v;
  if (Text* t = Target()) t->SetText(Format(format_, v));
}

void CountingText::Count(int from, int to, float duration, const std::string& format, float delay,
                         std::function<void(int)> onChange, std::function<void()> onDone) {
  tween_.Kill();
  format_ = format;
  // Only without a delay is the end value shown at once; a zero duration with a delay shows from
  // until the delay is over, then jumps.
  if (duration <= 0.0f && delay <= 0.0f) {
    Write(to);
    if (onChange) onChange(to);
    if (onDone) onDone();
    return;
  }
  Write(from);
  // Shared because both the step and the completion callback below need it.
  auto change = std::make_shared<std::function<void(int)>>(std::move(onChange));
  tween_ = world()
               .tweens()
               .To(static_cast<float>(from), static_cast<float>(to), std::max(duration, 1e-4f),
                   [this, change](float v) {
                     const int whole = static_cast<int>(std::lround(v));
                     // Steps that round to the number already shown are dropped, so onChange hears
                     // of changes only.
                     if (whole == value_) return;
                     Write(whole);
                     if (*change) (*change)(whole);
                   })
               .SetDelay(delay)
               .SetUpdate(true)
               .SetTarget(this)
               .OnComplete([this, to, change, done = std::move(onDone)] {
                 // A float cannot hold every large int, so the exact end value is written here if
                 // the last step missed it.
                 if (value_ != to) {
                   Write(to);
                   if (*change) (*change)(to);
                 }
                 if (done) done();
               });
}

void CountingText::OnDestroy() { tween_.Kill(); }

}  // namespace lurk
