// Our tween engine: values animated through setters with duration, delay, ease, scaled or unscaled
// time, a target and an id for Kill/Complete, start/update/complete callbacks, loops, delayed
// calls, sequences (append, join, insert at a time) and shakes. Owned by the World and updated once
// a frame after Update. Killing or completing any tween from inside a callback is safe.
//
//   world.tweens().To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f)
//       .SetEase(Ease::OutQuad).SetId("fade").OnComplete([] { ... });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"

namespace lurk {

class Random;
class TweenManager;
struct TweenData;

// Names a group of tweens; made from an int or a string (hashed once, when the id is made).
struct TweenId {
  std::uint64_t value = 0;
  TweenId() = default;
  TweenId(int v)
      : value(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) | (1ull << 62)) {}  // NOLINT
  TweenId(std::string_view s);                                                              // NOLINT
  TweenId(const char* s) : TweenId(std::string_view(s)) {}                                  // NOLINT
  explicit operator bool() const { return value != 0; }
  bool operator==(const TweenId&) const = default;
};

enum class LoopType : std::uint8_t { Restart, Yoyo };

class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;  // still running (not completed, not killed)
  bool IsPlaying() const;
  float Duration() const;  // one loop, without the delay
  float Elapsed() const;   // seconds since the delay ended

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetUpdate(bool unscaledTime);  // true: runs on unscaled time (while paused too)
  TweenHandle& SetTarget(const void* target);
  TweenHandle& SetId(TweenId id);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = forever
  TweenHandle& OnStart(std::function<void()> fn);
  TweenHandle& OnUpdate(std::function<void()> fn);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& OnKill(std::function<void()> fn);  // completed or killed
  TweenHandle& Pause();
  TweenHandle& Play();

  void Kill(bool complete = false);
  void Complete();

  // Sequences: the child stops running on its own and plays inside this one.
  TweenHandle& Append(TweenHandle child);
  TweenHandle& Join(TweenHandle child);  // starts with the previously appended child
  TweenHandle& Insert(float atTime, TweenHandle child);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> fn);
  TweenHandle& InsertCallback(float atTime, std::function<void()> fn);

  explicit operator bool() const { return IsActive(); }

 private:
  friend class TweenManager;
  TweenHandle(TweenManager* m, TweenData* d, std::uint32_t serial) : manager_(m), data_(d), serial_(serial) {}
  TweenData* Live() const;
  TweenManager* manager_ = nullptr;
  TweenData* data_ = nullptr;
  std::uint32_t serial_ = 0;
};

class TweenManager {
 public:
  explicit TweenManager(Random* random = nullptr);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Plays `apply` with the eased progress (0 → 1, overshooting for back/elastic) over `duration`.
  TweenHandle Progress(std::function<void(float)> apply, float duration);

  // From → to through a setter.
  TweenHandle To(float from, float to, float duration, std::function<void(float)> setter);
  TweenHandle To(glm::vec2 from, glm::vec2 to, float duration, std::function<void(glm::vec2)> setter);
  TweenHandle To(glm::vec3 from, glm::vec3 to, float duration, std::function<void(glm::vec3)> setter);
  TweenHandle To(glm::vec4 from, glm::vec4 to, float duration, std::function<void(glm::vec4)> setter);
  // Current value (read when the tween starts, after its delay) → end.
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenHandle To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end,
                 float duration);
  TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end,
                 float duration);
  TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end,
                 float duration);

  TweenHandle DelayedCall(float delay, std::function<void()> fn);
  TweenHandle Sequence();

  // Offsets around zero: `vibrato` shakes per second, directions within `randomness` degrees of each
  // other, optional snapping to whole units and fading out; the setter gets zero at the end.
  TweenHandle Shake(std::function<void(glm::vec3)> setter, float duration, glm::vec3 strength,
                    int vibrato = 10, float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

  int Kill(TweenId id, bool complete = false);
  int Kill(const void* target, bool complete = false);
  int Complete(TweenId id);
  int Complete(const void* target);
  bool IsTweening(TweenId id) const;
  bool IsTweening(const void* target) const;
  void KillAll(bool complete = false);
  int ActiveCount() const;

  void Update(float scaledDelta, float unscaledDelta);

 private:
  friend class TweenHandle;
  TweenHandle Create(float duration);
  void Advance(TweenData& t, float delta);
  void DriveChild(TweenData& child, float local);
  void Finish(TweenData& t, bool complete);
  void Recycle(TweenData& t);
  void Sweep();

  Random* random_;
  std::vector<std::unique_ptr<TweenData>> active_;
  std::vector<std::unique_ptr<TweenData>> spare_;
  std::uint32_t nextSerial_ = 1;
  int updating_ = 0;
};

}  // namespace lurk
