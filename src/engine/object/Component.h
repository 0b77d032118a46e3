// Base of every behaviour attached to a GameObject. The scene calls the lifecycle in this order:
// Awake (when first active), OnEnable, Start (before the first Update), then every frame FixedUpdate
// (per fixed step), Update, LateUpdate; OnDisable when it stops being active and enabled; OnDestroy
// once, when destroyed. Routines a component starts stop when it is disabled, deactivated or destroyed.
#pragma once

#include <cstdint>

#include <string>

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
  // The base versions note that the component has none of its own, so the frame passes skip it
  // from then on (an override that calls them would be skipped too: there is nothing to call).
  virtual void FixedUpdate() { noFixedUpdate_ = true; }
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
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

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still due
  bool noFixedUpdate_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  std::uint32_t sceneIndex_ = 0;  // place in the scene's component list (kept up by the scene)
};

}  // namespace lurk

#include "engine/object/GameObject.h"
