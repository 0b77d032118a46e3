// The physics service of a World: a Box2D world on the stage plane (world x/z are Box2D x/y),
// stepped in the World's fixed step. Each step it takes up transform, shape and layer changes,
// steps the bodies, writes dynamic bodies back to their transforms, and then delivers trigger
// enter/stay/exit (stay every step for every collider inside) and contact enter/exit messages to
// the components of the objects involved. Objects that leave (deactivated or destroyed) leave at
// once; the ones that stay get an exit at the next step when the leaver was deactivated (not when
// it was destroyed), and nothing is ever delivered to an inactive or destroyed object. Trigger
// messages need a moving body on one side: two static colliders never trigger each other. Reach it with
// world.GetService<PhysicsWorld>().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/physics/BoxGrid.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

class b2World;
class b2Body;
class b2Fixture;

namespace lurk {

class World;
class GameObject;
class Collider;
class Rigidbody;

// One body per scene object that has colliders or a Rigidbody. A body of triggers alone with no
// Rigidbody (a character's sight and reach, a vent) has no Box2D body: nothing collides with a
// trigger, so Box2D would only move it and pair it every step; the trigger pass tests its shapes
// itself. Every other body is a Box2D body.
struct PhysicsBody {
  GameObject* object = nullptr;
  b2Body* body = nullptr;  // null for a body of triggers alone
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;
  float x = 0.0f, z = 0.0f, angle = 0.0f;  // pose last given to or taken from the body
  // The last rotation turned into a plane angle, and that angle: a body that does not turn
  // (most of them, most steps) needs no arc tangent.
  glm::quat yawOf{0.0f, 0.0f, 0.0f, 0.0f};
  float yaw = 0.0f;
  glm::vec3 scale{1.0f};  // the object's scale in the world, as of this step's sync
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Creates the service, owned by the world, and hooks it into the fixed step.
  static PhysicsWorld& Install(World& world);

  PhysicsLayers& layers() { return layers_; }
  const PhysicsLayers& layers() const { return layers_; }

  // One physics step of `dt` seconds (the World calls it every fixed step).
  void Step(float dt);

  // The first collider the ray meets within maxDistance whose layer is in layerMask. Triggers are
  // skipped unless hitTriggers. A ray starting inside a shape does not hit that shape.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers = false) const;

  std::size_t bodyCount() const { return bodies_.size(); }
  // How many of them Box2D simulates (the rest hold triggers alone).
  std::size_t simulatedBodyCount() const;
  // The library's world itself, for measurements against the raw library (bench/).
  const b2World* rawWorld() const { return b2_.get(); }
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  class ContactListener;

  enum class EventKind : unsigned char {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionExit
  };
  struct Event {
    EventKind kind;
    Ref<Collider> self;  // the trigger (or one side of a contact)
    Ref<Collider> other;
    bool selfLeft;  // the trigger itself left: only the other side hears of it
  };

  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);

  PhysicsBody& BodyFor(GameObject& object);
  // Gives the body a Box2D body or takes it away as what it holds asks (see PhysicsBody).
  void SettleKind(PhysicsBody& body);
  void ReleaseIfEmpty(PhysicsBody& body);
  void ApplyBodyType(PhysicsBody& body);
  void RefreshAttached();  // which Rigidbody moves each collider, after one came or went
  Rigidbody* MovedBy(const Collider& c) const;
  void BuildFixtures(Collider& c);
  void DestroyFixtures(Collider& c);
  void ApplyFilter(Collider& c);
  void SyncBeforeStep();
  void WriteBackAfterStep();
  void CollectParts();
  void BuildGrid(std::uint16_t layers);
  void UpdateTriggers();
  void Deliver();
  static void Send(GameObject& object, EventKind kind, Collider& other);

  World* world_;
  int systemId_ = 0;
  PhysicsLayers layers_;
  std::unique_ptr<b2World> b2_;
  std::unique_ptr<ContactListener> listener_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::unordered_map<const GameObject*, PhysicsBody*> bodyOf_;
  std::vector<Collider*> colliders_;
  std::vector<Event> pending_;     // exits and contacts waiting for the next delivery
  std::vector<Event> delivering_;  // scratch for this delivery
  // Scratch for the trigger pass, refilled every step: every collider's shapes with their boxes
  // and transforms; the colliders with shapes, by layer; and, when a trigger meets more colliders
  // than a plain loop handles well, a grid over the colliders of the layers triggers meet.
  struct Part;
  std::vector<Part> parts_;
  std::array<std::vector<Collider*>, 16> byLayer_;
  BoxGrid grid_;
  std::vector<Collider*> gridColliders_;  // by grid id
  std::uint16_t gridLayers_ = 0;          // the layers in the grid this step (0: not built)
  std::vector<int> found_;                // grid query results
  std::vector<int> candidates_;           // parts that may overlap the trigger's part
};

}  // namespace lurk
