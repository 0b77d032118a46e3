// Base of every behaviour attached to a GameObject. The scene calls the lifecycle in this order:
// Awake (when first active), OnEnable, Start (before the first Update), then every frame FixedUpdate
// (per fixed step), Update, LateUpdate; OnDisable when it stops being active and enabled; OnDestroy
// once, when destroyed. Routines a component starts stop when it is disabled, deactivated or destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace lurk {

class GameObject;
class Transform;
class Scene;
class World;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene& scene() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Runs the routine up to its first wait at once, then across frames; the handle can stop it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Lifecycle; public so engine services (physics, UI) can deliver their messages.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics messages: triggers every step a collider stays inside, and solid contacts.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnCollisionExit(Collider& /*other*/) {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // The frame passes a component takes part in. Every component waits for Start; the per-frame
  // passes only visit components whose class has its own FixedUpdate / Update / LateUpdate.
  enum PassBits : std::uint8_t {
    kPassStart = 1,
    kPassFixedUpdate = 2,
    kPassUpdate = 4,
    kPassLateUpdate = 8,
    kAllPasses = 15,
  };
  template <typename T>
  static constexpr std::uint8_t PassesOf();

 private:
  friend class GameObject;
  friend class Scene;
  std::uint64_t sequence_ = 0;        // creation order in the scene; passes visit in this order
  std::uint8_t passes_ = kAllPasses;  // which passes the class needs
  std::uint8_t listed_ = 0;           // which pass lists hold it now
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still due
};

namespace detail {
// True unless T is known to keep Component's empty version (an inaccessible or ambiguous
// member counts as overridden, so the component is still visited).
template <typename T, typename M>
constexpr bool KeepsBase(M) {
  return std::is_same_v<M, void (Component::*)()>;
}
}  // namespace detail

template <typename T>
constexpr std::uint8_t Component::PassesOf() {
  std::uint8_t bits = kPassStart;
  if constexpr (requires { &T::FixedUpdate; }) {
    if (!detail::KeepsBase<T>(&T::FixedUpdate)) bits |= kPassFixedUpdate;
  } else {
    bits |= kPassFixedUpdate;
  }
  if constexpr (requires { &T::Update; }) {
    if (!detail::KeepsBase<T>(&T::Update)) bits |= kPassUpdate;
  } else {
    bits |= kPassUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!detail::KeepsBase<T>(&T::LateUpdate)) bits |= kPassLateUpdate;
  } else {
    bits |= kPassLateUpdate;
  }
  return bits;
}

}  // namespace lurk

#include "engine/object/GameObject.h"
