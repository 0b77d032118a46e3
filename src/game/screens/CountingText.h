// A number label that counts from one value to another over a time, writing each whole value
// through a format ("{0}" stands for the number), with a change and a completion callback. The
// coin display and the result screen's payout use it.
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace lurk {

class Text;

class CountingText : public Component {
 public:
  Text* text = nullptr;  // the own Text when not set

  // Counts from `from` to `to` over `duration` seconds (real time) after `delay`; a duration of 0
  // shows `to` at once. A new count replaces the running one.
  void Count(int from, int to, float duration, const std::string& format = "{0}", float delay = 0.0f,
             std::function<void(int)> onChange = nullptr, std::function<void()> onDone = nullptr);
  int value() const { return value_; }
  bool counting() const { return tween_.IsActive(); }

  static std::string Format(const std::string& format, int value);

  void OnDestroy() override;

 private:
  void Write(int v);
  Text* Target();
  TweenHandle tween_;
  int value_ = 0;
  std::string format_ = "{0}";
};

}  // namespace lurk
