/*
 * Runs time-based animations from pooled records. Create takes a record from spare_ or allocates
 * one, puts it in active_ and returns a handle that pairs its address with a serial. Update steps
 * the top-level records through Advance, which turns elapsed time into loop progress, eases it and
 * passes it to a setter; a sequence instead hands its own time to its children through DriveChild.
 * Finish ends a tween and Sweep moves ended records to spare_. updating_ counts the passes in
 * progress that may run callbacks, and Sweep is called only when it is zero, so records are not
 * reused beneath running code.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/random/Random.h"

namespace lurk {

// The pooled state of one tween, callback or sequence. Its address stays the same while active_
// grows, because the vector holds pointers, so handles and parent sequences can refer to it
// directly.
struct TweenData {
  struct Child {
    // Seconds on the parent's clock, counted from the end of the parent's delay.
    float start = 0.0f;
    TweenData* data = nullptr;
  };
  // Has to match the serial in a handle; reuse gives the record a new one, which turns older
  // handles into no-ops.
  std::uint32_t serial = 0;
  bool alive = false;
  // Set once by Insert. Update, Kill by id or target, IsTweening and ActiveCount skip such
  // records, as the parent drives them.
  bool inSequence = false;
  bool isSequence = false;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;  // including the delay
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  // Only compared by address, never dereferenced here.
  const void* target = nullptr;
  TweenId id;
  // Negative means forever; SetLoops turns 0 into 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool started = false;
  // Set before onComplete runs, while killed is set later, before onKill. A tween that ends by
  // itself therefore passes through both states.
  bool completed = false;
  bool killed = false;
  bool paused = false;
  std::function<void(float)> apply;  // takes the eased progress, unless lerpDims says otherwise
  // A plain from/to tween keeps its ends here and hands the value to the setter of its size, so
  // making one wraps nothing (a wrapper round the setter would not fit in place and allocate).
  int lerpDims = 0;
  // Smaller sizes use the leading components: a float tween uses x alone, a vec2 tween x and y.
  glm::vec4 from{0.0f}, to{0.0f};
  std::function<void(float)> set1;
  std::function<void(glm::vec2)> set2;
  std::function<void(glm::vec3)> set3;
  std::function<void(glm::vec4)> set4;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  // Non-owning: the child records are held by the manager's lists.
  std::vector<Child> children;
  // Where Join places its child. Intervals and callbacks leave it alone.
  float lastAppendStart = 0.0f;
  // The latest end among inserted children and intervals, where Append places the next child.
  // duration is kept equal to it.
  float sequenceEnd = 0.0f;

  // Running time of all loops without the delay; 0.5 s with 3 loops gives 1.5.
  float Span() const { return loops < 0 ? INFINITY : duration * static_cast<float>(loops); }
};

namespace {
std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // The top two bits tell the kinds of id apart: strings have bit 63 set and bit 62 clear, ints
  // have bit 62 set and bit 63 clear. A string can therefore never equal an int id, and neither
  // kind equals 0, which stands for no id.
  return (h & ~(3ull << 62)) | (1ull << 63);  // keep clear of int ids and of zero
}

// The callback may reconfigure or recycle its own tween while it runs, so it runs from a local;
// moved out and back rather than copied, as a copy allocates every frame for an onUpdate.
void Call(TweenData& t, std::function<void()> TweenData::*slot) {
  std::function<void()>& fn = t.*slot;
  if (!fn) return;
  const std::uint32_t serial = t.serial;
  std::function<void()> running = std::move(fn);
  // A moved-from std::function is not guaranteed to be empty, and the test at the end relies on an
  // empty slot to tell that the callback set no replacement. While the callback runs, a nested
  // Call of the same slot finds nothing and returns.
  fn = nullptr;
  running();
  // Back in its place unless the callback set another one or the record went to another tween.
  std::function<void()>& now = t.*slot;
  if (!now && t.alive && t.serial == serial) now = std::move(running);
}
}  // namespace

TweenId::TweenId(std::string_view s) : value(s.empty() ? 0 : Fnv1a(s)) {}

// ---- handle ----

TweenData* TweenHandle::Live() const {
  // The serial catches a record that was reused for another tween; alive catches one that was
  // retired but not reused yet.
  if (data_ == nullptr || data_->serial != serial_ || !data_->alive) return nullptr;
  return data_;
}

bool TweenHandle::IsActive() const {
  TweenData* d = Live();
  return d != nullptr && !d->killed && !d->completed;
}
// A tween still waiting out its delay counts as playing.
bool TweenHandle::IsPlaying() const {
  TweenData* d = Live();
  return d != nullptr && !d->killed && !d->completed && !d->paused;
}
float TweenHandle::Duration() const {
  TweenData* d = Live();
  return d != nullptr ? d->duration : 0.0f;
}
// Runs on across loops rather than wrapping. With a delay of 1, an elapsed of 0.4 reads as 0 and
// 2.5 reads as 1.5.
float TweenHandle::Elapsed() const {
  TweenData* d = Live();
  return d != nullptr ? std::max(0.0f, d->elapsed - d->delay) : 0.0f;
}

// Runs body with d as the live record, or does nothing on a stale handle, and returns the handle
// either way so that chains go on. A comma in body must sit inside parentheses, or the
// preprocessor takes it as a second argument.
#define LURK_TWEEN_SET(body)   \
  if (TweenData* d = Live()) { \
    body;                      \
  }                            \
  return *this

TweenHandle& TweenHandle::SetDelay(float s) { LURK_TWEEN_SET(d->delay = std::max(0.0f, s)); }
TweenHandle& TweenHandle::SetEase(Ease e) { LURK_TWEEN_SET(d->ease = e); }
TweenHandle& TweenHandle::SetUpdate(bool unscaled) { LURK_TWEEN_SET(d->unscaled = unscaled); }
TweenHandle& TweenHandle::SetTarget(const void* target) { LURK_TWEEN_SET(d->target = target); }
TweenHandle& TweenHandle::SetId(TweenId id) { LURK_TWEEN_SET(d->id = id); }
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  LURK_TWEEN_SET(d->loops = loops == 0 ? 1 : loops; d->loopType = type);
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) { LURK_TWEEN_SET(d->onStart = std::move(fn)); }
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) { LURK_TWEEN_SET(d->onUpdate = std::move(fn)); }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  LURK_TWEEN_SET(d->onComplete = std::move(fn));
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) { LURK_TWEEN_SET(d->onKill = std::move(fn)); }
TweenHandle& TweenHandle::Pause() { LURK_TWEEN_SET(d->paused = true); }
TweenHandle& TweenHandle::Play() { LURK_TWEEN_SET(d->paused = false); }
#undef LURK_TWEEN_SET

// Without complete the value stays where it is and only onKill runs. Inside another pass the
// record is merely marked here, and the outermost pass sweeps it.
void TweenHandle::Kill(bool complete) {
  TweenData* d = Live();
  if (d == nullptr || d->killed) return;
  // Held as an update pass: the tween's own callbacks may kill it again or start new tweens, and
  // neither may recycle the record (or the function running) before this call is done with it.
  ++manager_->updating_;
  manager_->Finish(*d, complete);
  --manager_->updating_;
  if (manager_->updating_ == 0) manager_->Sweep();
}
void TweenHandle::Complete() { Kill(true); }

TweenHandle& TweenHandle::Insert(float atTime, TweenHandle child) {
  TweenData* seq = Live();
  TweenData* c = child.Live();
  // A child can belong to one sequence only, and a sequence cannot contain itself; such calls
  // change nothing.
  if (seq == nullptr || c == nullptr || !seq->isSequence || c == seq || c->inSequence) return *this;
  c->inSequence = true;
  atTime = std::max(0.0f, atTime);
  seq->children.push_back({atTime, c});
  seq->lastAppendStart = atTime;
  // An endless child counts as one loop, since an infinite span would keep the sequence from ever
  // reaching its end. Delay, duration and loops are read at this moment, so set them on the child
  // before inserting it; later changes do not move sequenceEnd.
  float span = c->loops < 0 ? c->delay + c->duration : c->delay + c->Span();
  seq->sequenceEnd = std::max(seq->sequenceEnd, atTime + span);
  seq->duration = seq->sequenceEnd;
  return *this;
}

// With a 1 s child that has a 0.5 s delay already in place, the next one starts at 1.5.
TweenHandle& TweenHandle::Append(TweenHandle child) {
  TweenData* seq = Live();
  if (seq == nullptr) return *this;
  return Insert(seq->sequenceEnd, child);
}

TweenHandle& TweenHandle::Join(TweenHandle child) {
  TweenData* seq = Live();
  if (seq == nullptr) return *this;
  // Insert moves lastAppendStart, so the start is read first and written back; several Joins in a
  // row then share one start.
  float start = seq->lastAppendStart;
  Insert(start, child);
  seq->lastAppendStart = start;
  return *this;
}

// Moves only the end: after a 1 s child and a 0.5 s interval the next Append starts at 1.5, while
// a Join still starts with that child.
TweenHandle& TweenHandle::AppendInterval(float seconds) {
  TweenData* seq = Live();
  if (seq != nullptr && seq->isSequence) {
    seq->sequenceEnd += std::max(0.0f, seconds);
    seq->duration = seq->sequenceEnd;
  }
  return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
  TweenData* seq = Live();
  if (seq == nullptr) return *this;
  return InsertCallback(seq->sequenceEnd, std::move(fn));
}

TweenHandle& TweenHandle::InsertCallback(float atTime, std::function<void()> fn) {
  if (Live() == nullptr) return *this;
  // A callback is a zero-length child whose onComplete fires once the sequence reaches its time.
  TweenHandle cb = manager_->Create(0.0f);
  cb.OnComplete(std::move(fn));
  // Restored after Insert, so a Join that follows a callback lines up with the last real child and
  // not with the callback.
  float keepLast = data_->lastAppendStart;
  Insert(atTime, cb);
  data_->lastAppendStart = keepLast;
  return *this;
}

// ---- manager ----

TweenManager::TweenManager(Random* random) : random_(random) {}
// Drops the tweens without running their callbacks.
TweenManager::~TweenManager() {
  for (auto& t : active_) t->alive = false;
}

TweenHandle TweenManager::Create(float duration) {
  std::unique_ptr<TweenData> owned;
  if (!spare_.empty()) {
    owned = std::move(spare_.back());
    spare_.pop_back();
  } else {
    owned = std::make_unique<TweenData>();
  }
  TweenData* d = owned.get();
  // The serial is written after the record is reset, since the reset would clear it. Counting
  // starts at 1, so a default handle's 0 does not match a fresh record.
  std::uint32_t serial = nextSerial_++;
  *d = TweenData{};
  d->serial = serial;
  d->alive = true;
  d->duration = std::max(0.0f, duration);
  active_.push_back(std::move(owned));
  return TweenHandle(this, d, serial);
}

TweenHandle TweenManager::Progress(std::function<void(float)> apply, float duration) {
  TweenHandle h = Create(duration);
  h.data_->apply = std::move(apply);
  return h;
}

namespace {
// Apply calls the chosen setter unchecked, and calling an empty std::function throws, so callers
// test this first.
bool HasApply(const TweenData& t) {
  switch (t.lerpDims) {
    case 1: return static_cast<bool>(t.set1);
    case 2: return static_cast<bool>(t.set2);
    case 3: return static_cast<bool>(t.set3);
    case 4: return static_cast<bool>(t.set4);
    default: return static_cast<bool>(t.apply);
  }
}

// p may lie outside 0 to 1 for back and elastic easing, so the result can pass either end.
template <typename T>
T Between(T from, T to, float p) {
  return from + (to - from) * p;
}

void Apply(TweenData& t, float p) {
  switch (t.lerpDims) {
    case 1: t.set1(Between(t.from.x, t.to.x, p)); break;
    case 2: t.set2(Between(glm::vec2(t.from), glm::vec2(t.to), p)); break;
    case 3: t.set3(Between(glm::vec3(t.from), glm::vec3(t.to), p)); break;
    case 4: t.set4(Between(t.from, t.to, p)); break;
    default: t.apply(p); break;
  }
}
// Wraps a getter and setter into one progress function. The getter is read once, on the first
// call, which comes after the delay; later loops reuse that start, so Restart goes back to the
// same value each time.
template <typename T>
std::function<void(float)> LerpFromCurrent(std::function<T()> getter, std::function<void(T)> setter, T end) {
  return [getter = std::move(getter), setter = std::move(setter), end, start = T{},
          captured = false](float p) mutable {
    if (!captured) {
      start = getter();
      captured = true;
    }
    setter(start + (end - start) * p);
  };
}
}  // namespace

TweenHandle TweenManager::To(float from, float to, float d, std::function<void(float)> s) {
  TweenHandle h = Create(d);
  h.data_->lerpDims = 1;
  h.data_->from.x = from;
  h.data_->to.x = to;
  h.data_->set1 = std::move(s);
  return h;
}
TweenHandle TweenManager::To(glm::vec2 from, glm::vec2 to, float d, std::function<void(glm::vec2)> s) {
  TweenHandle h = Create(d);
  h.data_->lerpDims = 2;
  h.data_->from = glm::vec4(from, 0.0f, 0.0f);
  h.data_->to = glm::vec4(to, 0.0f, 0.0f);
  h.data_->set2 = std::move(s);
  return h;
}
TweenHandle TweenManager::To(glm::vec3 from, glm::vec3 to, float d, std::function<void(glm::vec3)> s) {
  TweenHandle h = Create(d);
  h.data_->lerpDims = 3;
  h.data_->from = glm::vec4(from, 0.0f);
  h.data_->to = glm::vec4(to, 0.0f);
  h.data_->set3 = std::move(s);
  return h;
}
TweenHandle TweenManager::To(glm::vec4 from, glm::vec4 to, float d, std::function<void(glm::vec4)> s) {
  TweenHandle h = Create(d);
  h.data_->lerpDims = 4;
  h.data_->from = from;
  h.data_->to = to;
  h.data_->set4 = std::move(s);
  return h;
}
// The getter forms leave lerpDims at 0 and go through apply, because their start is not known yet.
TweenHandle TweenManager::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Progress(LerpFromCurrent<float>(std::move(g), std::move(s), end), d);
}
TweenHandle TweenManager::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 end,
                             float d) {
  return Progress(LerpFromCurrent<glm::vec2>(std::move(g), std::move(s), end), d);
}
TweenHandle TweenManager::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 end,
                             float d) {
  return Progress(LerpFromCurrent<glm::vec3>(std::move(g), std::move(s), end), d);
}
TweenHandle TweenManager::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 end,
                             float d) {
  return Progress(LerpFromCurrent<glm::vec4>(std::move(g), std::move(s), end), d);
}

// A zero-length tween is done on the first update that reaches its delay, so even a delay of 0
// waits for an Update instead of calling fn here. Completing it early runs fn; a plain kill drops
// it.
TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> fn) {
  TweenHandle h = Create(0.0f);
  h.SetDelay(delay).OnComplete(std::move(fn));
  return h;
}

// Starts with zero duration and would complete on its first Update if left empty, so add the
// children before then.
TweenHandle TweenManager::Sequence() {
  TweenHandle h = Create(0.0f);
  h.data_->isSequence = true;
  h.data_->ease = Ease::Linear;
  return h;
}

TweenHandle TweenManager::Shake(std::function<void(glm::vec3)> setter, float duration, glm::vec3 strength,
                                int vibrato, float randomness, bool snapping, bool fadeOut) {
  int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
  std::vector<glm::vec3> keys;
  keys.reserve(static_cast<std::size_t>(count) + 1);
  float angle = random_ != nullptr ? random_->Range(0.0f, 360.0f) : 0.0f;
  for (int i = 0; i < count; ++i) {
    // Each shake turns away from the previous direction by 180° ± randomness.
    float spread = randomness;
    // Without a random source the turn alternates between -randomness and +randomness, which makes
    // the shake repeatable.
    float turn =
        random_ != nullptr ? random_->Range(-spread, spread) : spread * ((i % 2) != 0 ? 1.0f : -1.0f);
    angle += 180.0f + turn;
    float rad = glm::radians(angle);
    // Tilts the direction out of the xy plane by at most half of randomness.
    float elev = random_ != nullptr ? glm::radians(random_->Range(-randomness, randomness)) * 0.5f : 0.0f;
    glm::vec3 dir(std::cos(rad) * std::cos(elev), std::sin(rad) * std::cos(elev), std::sin(elev));
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    glm::vec3 k = dir * strength * fade;
    // Rounding comes after strength and fade, so late, weak shakes can snap to zero.
    if (snapping) k = glm::round(k);
    keys.push_back(k);
  }
  keys.emplace_back(0.0f);  // ends where it began
  TweenHandle h = Progress(
      [keys = std::move(keys), setter = std::move(setter)](float p) {
        // Maps progress to a key segment. With 6 keys, p = 0.5 gives f = 2.5, halfway from key 2
        // to key 3. At p = 1, f is 5 and the index is held at 4, so local is 1 and the closing
        // zero is reached without reading past the end.
        float f = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
        std::size_t i = std::min(static_cast<std::size_t>(f), keys.size() - 2);
        float local = f - static_cast<float>(i);
        setter(keys[i] + (keys[i + 1] - keys[i]) * local);
      },
      duration);
  h.SetEase(Ease::Linear);
  return h;
}

namespace {
// Progress of a tween after `inner` seconds past its delay; done tells whether it has ended.
float LoopProgress(const TweenData& t, float inner, bool& done) {
  done = false;
  // Handled first to avoid dividing by zero below; it is done at once, whatever the loop count.
  if (t.duration <= 0.0f) {
    done = true;
    return (t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0) ? 0.0f : 1.0f;
  }
  if (t.loops >= 0 && inner >= t.duration * static_cast<float>(t.loops)) {
    done = true;
    // An even number of Yoyo loops ends back at the start, an odd number at the far end.
    return (t.loopType == LoopType::Yoyo && t.loops % 2 == 0) ? 0.0f : 1.0f;
  }
  // With a duration of 2 and Yoyo, inner = 2.5 is in loop 1 at 0.25 and is flipped to 0.75.
  float loopIndex = std::floor(inner / t.duration);
  float p = (inner - loopIndex * t.duration) / t.duration;
  if (t.loopType == LoopType::Yoyo && (static_cast<long>(loopIndex) % 2) == 1) p = 1.0f - p;
  return p;
}
}  // namespace

// Moves a child to local seconds after its start in the parent. The child's own paused and
// unscaled flags are not read: its time comes from the outermost sequence. A step that jumps over
// a whole child still gives it start, final value, update and complete in one call.
void TweenManager::DriveChild(TweenData& c, float local) {
  if (c.killed || c.completed || local < 0.0f) return;
  float inner = local - c.delay;
  if (inner < 0.0f) return;
  c.elapsed = local;
  if (!c.started) {
    c.started = true;
    Call(c, &TweenData::onStart);
    if (c.killed) return;
  }
  if (c.isSequence) {
    // Indexed because a callback may insert children and reallocate the vector. Children run in
    // insertion order, not by start time, which also orders the callbacks when one step passes
    // several.
    for (std::size_t i = 0; i < c.children.size(); ++i)
      DriveChild(*c.children[i].data, inner - c.children[i].start);
    bool done = inner >= c.duration;
    Call(c, &TweenData::onUpdate);
    // completed is checked again because onUpdate may have completed this child itself.
    if (done && !c.completed && !c.killed) {
      c.completed = true;
      Call(c, &TweenData::onComplete);
    }
    return;
  }
  bool done = false;
  float p = LoopProgress(c, inner, done);
  if (HasApply(c)) Apply(c, EaseEvaluate(c.ease, p));
  Call(c, &TweenData::onUpdate);
  if (done && !c.completed && !c.killed) {
    c.completed = true;
    Call(c, &TweenData::onComplete);
  }
}

// Steps one top-level tween in a fixed order: onStart, value, onUpdate, onComplete, onKill.
// Callbacks and setters may kill it, hence the killed tests between the steps.
void TweenManager::Advance(TweenData& t, float delta) {
  t.elapsed += delta;
  if (t.elapsed < t.delay) return;
  // Time beyond the delay is not lost: a delay of 0.5 reached at 0.51 starts 0.01 in.
  float inner = t.elapsed - t.delay;
  if (!t.started) {
    t.started = true;
    Call(t, &TweenData::onStart);
    if (t.killed) return;
  }
  if (t.isSequence) {
    for (std::size_t i = 0; i < t.children.size() && !t.killed; ++i) {
      DriveChild(*t.children[i].data, inner - t.children[i].start);
    }
    if (t.killed) return;
    Call(t, &TweenData::onUpdate);
    if (!t.killed && inner >= t.duration) {
      t.completed = true;
      Call(t, &TweenData::onComplete);
      if (!t.killed) Finish(t, false);
    }
    return;
  }
  bool done = false;
  float p = LoopProgress(t, inner, done);
  if (HasApply(t)) Apply(t, EaseEvaluate(t.ease, p));
  if (t.killed) return;
  Call(t, &TweenData::onUpdate);
  if (done && !t.killed) {
    // Set before the callback so that a Kill(true) from onComplete does not complete the tween a
    // second time. That kill runs onKill itself, and the test below then avoids finishing twice.
    t.completed = true;
    Call(t, &TweenData::onComplete);
    if (!t.killed) Finish(t, false);
  }
}

// Ends a tween once. With complete it skips any remaining delay and time and runs the missing
// steps up to onComplete; without it only onKill runs.
void TweenManager::Finish(TweenData& t, bool complete) {
  if (t.killed) return;
  if (complete && !t.completed) {
    if (!t.started) {
      t.started = true;
      Call(t, &TweenData::onStart);
    }
    if (t.isSequence) {
      // Infinite local time lies past every start and delay, so children that have not finished
      // yet are driven to their end.
      for (std::size_t i = 0; i < t.children.size(); ++i) DriveChild(*t.children[i].data, INFINITY);
    } else if (HasApply(t) && t.loops >= 0) {
      bool done = false;
      // The same product that LoopProgress compares against, so its end branch is taken without
      // rounding trouble. An endless tween has no final value and keeps its current one.
      float p = LoopProgress(t, t.duration * static_cast<float>(t.loops), done);
      Apply(t, EaseEvaluate(t.ease, p));
    }
    if (t.killed) return;
    Call(t, &TweenData::onUpdate);
    if (t.killed) return;
    t.completed = true;
    Call(t, &TweenData::onComplete);
    if (t.killed) return;
  }
  // Marked before onKill so that a kill from inside that callback returns at once.
  t.killed = true;
  Call(t, &TweenData::onKill);
  if (updating_ == 0) {
    // Outside an update pass the tween can go straight back to the spare list.
    for (std::size_t i = 0; i < active_.size(); ++i) {
      if (active_[i].get() == &t) {
        std::unique_ptr<TweenData> owned = std::move(active_[i]);
        active_.erase(active_.begin() + static_cast<long>(i));
        Recycle(*owned);
        spare_.push_back(std::move(owned));
        break;
      }
    }
  }
}

// Clears the functions now rather than on reuse, which releases whatever they captured. Children
// are only flagged, without going through Finish, so none of their callbacks run here.
void TweenManager::Recycle(TweenData& t) {
  for (auto& c : t.children) {
    // Children live in active_ too (skipped by the update pass); kill them with their sequence.
    c.data->killed = true;
  }
  t.alive = false;
  t.apply = nullptr;
  t.set1 = nullptr;
  t.set2 = nullptr;
  t.set3 = nullptr;
  t.set4 = nullptr;
  t.onStart = t.onUpdate = t.onComplete = t.onKill = nullptr;
  t.children.clear();
}

int TweenManager::Kill(TweenId id, bool complete) {
  if (!id) return 0;
  int n = 0;
  // The size is read again on each turn, so a tween with the same id that a callback adds during
  // the loop is matched too.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    TweenData& t = *active_[i];
    if (t.alive && !t.killed && !t.inSequence && t.id == id) {
      ++updating_;  // keep the list stable while callbacks run
      Finish(t, complete);
      --updating_;
      ++n;
    }
  }
  if (updating_ == 0) Sweep();
  return n;
}

int TweenManager::Kill(const void* target, bool complete) {
  if (target == nullptr) return 0;
  int n = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    TweenData& t = *active_[i];
    if (t.alive && !t.killed && !t.inSequence && t.target == target) {
      ++updating_;
      Finish(t, complete);
      --updating_;
      ++n;
    }
  }
  if (updating_ == 0) Sweep();
  return n;
}

int TweenManager::Complete(TweenId id) { return Kill(id, true); }
int TweenManager::Complete(const void* target) { return Kill(target, true); }

// Still true during a tween's own onComplete, as only killed is tested, whereas its handle's
// IsActive is already false by then.
bool TweenManager::IsTweening(TweenId id) const {
  if (!id) return false;
  for (const auto& t : active_) {
    if (t->alive && !t->killed && !t->inSequence && t->id == id) return true;
  }
  return false;
}

bool TweenManager::IsTweening(const void* target) const {
  if (target == nullptr) return false;
  for (const auto& t : active_) {
    if (t->alive && !t->killed && !t->inSequence && t->target == target) return true;
  }
  return false;
}

void TweenManager::KillAll(bool complete) {
  ++updating_;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    TweenData& t = *active_[i];
    if (t.alive && !t.killed && !t.inSequence) Finish(t, complete);
  }
  --updating_;
  if (updating_ == 0) Sweep();  // from inside an update pass the pass sweeps when it ends
}

// A sequence counts as one whatever it contains, and paused or delayed tweens count too.
int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto& t : active_) n += (t->alive && !t->killed && !t->inSequence) ? 1 : 0;
  return n;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  ++updating_;
  const std::size_t count = active_.size();  // tweens made by callbacks start next frame
  for (std::size_t i = 0; i < count; ++i) {
    TweenData& t = *active_[i];
    // A paused tween gets no time at all, so its delay stands still as well.
    if (!t.alive || t.killed || t.paused || t.inSequence) continue;
    Advance(t, t.unscaled ? unscaledDelta : scaledDelta);
  }
  --updating_;
  if (updating_ == 0) Sweep();
}

void TweenManager::Sweep() {
  // Sweep finished tweens (and the children of finished sequences) back to the spare list.
  std::size_t write = 0;
  // Compacts in place and keeps the order, which is also the update order: from live A, killed B,
  // live C, B goes to spare_, C moves to slot 1 and the list shrinks to 2. A child stored ahead of
  // its sequence was already passed when Recycle flags it, so it leaves on a later sweep.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    TweenData& t = *active_[i];
    bool parentGone = false;
    if (t.killed && !t.inSequence) Recycle(t);
    if (t.inSequence && t.killed) parentGone = true;
    if (!t.alive || (t.killed && !t.inSequence) || parentGone) {
      t.alive = false;
      spare_.push_back(std::move(active_[i]));
    } else {
      if (write != i) active_[write] = std::move(active_[i]);
      ++write;
    }
  }
  active_.resize(write);
}

}  // namespace lurk
