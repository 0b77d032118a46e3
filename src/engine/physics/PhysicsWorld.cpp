#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include <box2d/b2_timer.h>
#include <box2d/box2d.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BlockPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace lurk {

namespace {

constexpr std::size_t kBox2dReserveBytes = std::size_t{1} << 20;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Yaw of a rotation as a Box2D angle (Box2D's y is the world's z, so the sense flips).
float PlaneAngle(const glm::quat& q) {
  const glm::vec3 r = q * glm::vec3(1.0f, 0.0f, 0.0f);
  if (std::abs(r.x) < 1e-6f && std::abs(r.z) < 1e-6f) return 0.0f;
  return std::atan2(r.z, r.x);
}

bool Gone(const Collider& c) { return c.IsDestroying() || c.gameObject()->IsDestroying(); }

b2BodyType TypeFor(const Rigidbody* rb) {
  if (rb == nullptr) return b2_staticBody;
  switch (rb->bodyType) {
    case RigidbodyType::Dynamic: return b2_dynamicBody;
    case RigidbodyType::Kinematic: return b2_kinematicBody;
    case RigidbodyType::Static: break;
  }
  return b2_staticBody;
}

bool IsStatic(const PhysicsBody& b) { return b.body == nullptr || b.body->GetType() == b2_staticBody; }

// A body of triggers alone with no Rigidbody needs nothing from Box2D.
bool WantsBox2d(const PhysicsBody& b) {
  if (b.rigidbody != nullptr) return true;
  return std::any_of(b.colliders.begin(), b.colliders.end(), [](const Collider* c) { return !c->isTrigger; });
}

// World poses of the parents met during one sync, each worked out from its own parent's when that
// is known: a crew member's sight and reach hang under it and the crew under one stage root, so
// each level is composed once a step instead of once per body below it. The arithmetic is the
// same as Transform's own (matrix, rotation and scale each composed parent first).
class ParentPoses {
 public:
  struct Pose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  Pose Of(const Transform& t) {
    for (const Entry& e : entries_) {
      if (e.transform == &t) return e.pose;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) *
                            glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale);
    Pose pose;
    if (const Transform* parent = t.parent(); parent != nullptr) {
      const Pose up = Of(*parent);
      pose.matrix = up.matrix * local;
      pose.rotation = up.rotation * t.localRotation;
      pose.scale = up.scale * t.localScale;
    } else {
      pose.matrix = local;
      pose.rotation = t.localRotation;
      pose.scale = t.localScale;
    }
    entries_[static_cast<std::size_t>(next_)] = {&t, pose};
    next_ = (next_ + 1) % kSize;
    return pose;
  }

 private:
  static constexpr int kSize = 8;
  struct Entry {
    const Transform* transform = nullptr;
    Pose pose;
  };
  std::array<Entry, kSize> entries_{};
  int next_ = 0;
};

BoxGrid::Box GridBox(const b2AABB& a) {
  return {a.lowerBound.x, a.lowerBound.y, a.upperBound.x, a.upperBound.y};
}

}  // namespace

// One shape of a collider as the trigger pass tests it this step.
struct PhysicsWorld::Part {
  Collider* owner;
  const b2Shape* shape;
  b2AABB box;
  b2Transform xf;
};

// Contacts are only recorded during the Box2D step; they are delivered after it.
class PhysicsWorld::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsWorld& owner) : owner_(owner) {}

  void BeginContact(b2Contact* contact) override { Touch(contact, +1); }
  void EndContact(b2Contact* contact) override { Touch(contact, -1); }

 private:
  struct Pair {
    Collider* a;
    Collider* b;
    int count;
  };
  void Touch(b2Contact* contact, int delta) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr || a == b) return;
    if (a > b) std::swap(a, b);
    auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == a && p.b == b; });
    if (it == pairs_.end()) {
      if (delta < 0) return;
      pairs_.push_back({a, b, 0});
      it = pairs_.end() - 1;
    }
    const int before = it->count;
    it->count += delta;
    if (before == 0 && it->count > 0) {
      owner_.pending_.push_back({EventKind::CollisionEnter, a, b, false});
    } else if (before > 0 && it->count <= 0) {
      owner_.pending_.push_back({EventKind::CollisionExit, a, b, false});
      pairs_.erase(it);
    }
  }

  PhysicsWorld& owner_;
  std::vector<Pair> pairs_;
};

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world), listener_(std::make_unique<ContactListener>(*this)) {
  // Before the world's first block: what a crowded stage's bodies, contacts and broad-phase
  // buffers take at their peak, so growing to it in play takes nothing from the heap.
  Box2dMemory::Reserve(kBox2dReserveBytes);
  b2_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  b2_->SetContactListener(listener_.get());
  b2_->SetAllowSleeping(false);
  pending_.reserve(64);
  delivering_.reserve(64);
  parts_.reserve(64);
  candidates_.reserve(32);
  found_.reserve(32);
}

PhysicsWorld::~PhysicsWorld() {
  if (systemId_ != 0) world_->RemoveSystem(systemId_);
  for (Collider* c : colliders_) {
    c->physics_ = nullptr;
    c->body_ = nullptr;
    c->fixtures_.clear();
    for (b2Shape* shape : c->loose_) delete shape;
    c->loose_.clear();
    c->inside_.clear();
  }
  for (auto& b : bodies_) {
    if (b->rigidbody != nullptr) {
      b->rigidbody->physics_ = nullptr;
      b->rigidbody->body_ = nullptr;
    }
  }
  b2_->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
  PhysicsWorld* pw = world.AddOwnedService(std::make_unique<PhysicsWorld>(world));
  pw->systemId_ =
      world.AddSystem(FramePhase::FixedStep, [pw](World& w) { pw->Step(w.time().fixedDeltaTime); });
  return *pw;
}

PhysicsBody& PhysicsWorld::BodyFor(GameObject& object) {
  if (auto it = bodyOf_.find(&object); it != bodyOf_.end()) return *it->second;
  auto entry = std::make_unique<PhysicsBody>();
  entry->object = &object;
  const Transform& t = object.transform();
  const glm::vec3 p = t.position();
  entry->x = p.x;
  entry->z = p.z;
  entry->angle = PlaneAngle(t.rotation());
  PhysicsBody* raw = entry.get();
  bodies_.push_back(std::move(entry));
  bodyOf_[&object] = raw;
  return *raw;
}

void PhysicsWorld::SettleKind(PhysicsBody& body) {
  const bool wants = WantsBox2d(body);
  if (wants == (body.body != nullptr)) return;
  for (Collider* c : body.colliders) DestroyFixtures(*c);
  if (wants) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(body.x, body.z);
    def.angle = body.angle;
    def.fixedRotation = true;
    def.allowSleep = false;
    body.body = b2_->CreateBody(&def);
    ApplyBodyType(body);
  } else {
    b2_->DestroyBody(body.body);
    body.body = nullptr;
  }
  for (Collider* c : body.colliders) {
    if (c->physics_ == this) BuildFixtures(*c);
  }
}

void PhysicsWorld::ReleaseIfEmpty(PhysicsBody& body) {
  if (!body.colliders.empty() || body.rigidbody != nullptr) return;
  if (body.body != nullptr) b2_->DestroyBody(body.body);
  bodyOf_.erase(body.object);
  std::erase_if(bodies_, [&body](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
}

void PhysicsWorld::ApplyBodyType(PhysicsBody& body) {
  if (body.body == nullptr) return;
  const b2BodyType type = TypeFor(body.rigidbody);
  if (body.body->GetType() == type) return;
  body.body->SetType(type);
  if (type == b2_dynamicBody && body.rigidbody != nullptr) {
    const glm::vec3 v = body.rigidbody->velocity_;
    body.body->SetLinearVelocity(b2Vec2(v.x, v.z));
  } else {
    body.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  }
}

void PhysicsWorld::Register(Collider& c) {
  if (c.physics_ != nullptr) return;
  PhysicsBody& body = BodyFor(*c.gameObject());
  c.physics_ = this;
  c.body_ = &body;
  c.attached_ = MovedBy(c);
  body.colliders.push_back(&c);
  colliders_.push_back(&c);
  SettleKind(body);  // builds every collider of the body when its kind changes
  if (c.fixtures_.empty() && c.loose_.empty()) BuildFixtures(c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  // The leaver gets nothing more; whoever stays hears of it at the next step.
  for (Collider* o : c.inside_) pending_.push_back({EventKind::TriggerExit, &c, o, true});
  c.inside_.clear();
  c.now_.clear();
  for (Collider* t : colliders_) {
    if (t == &c) continue;
    if (auto it = std::find(t->inside_.begin(), t->inside_.end(), &c); it != t->inside_.end()) {
      t->inside_.erase(it);
      pending_.push_back({EventKind::TriggerExit, t, &c, false});
    }
  }
  DestroyFixtures(c);
  std::erase(colliders_, &c);
  PhysicsBody* body = c.body_;
  c.physics_ = nullptr;
  c.body_ = nullptr;
  if (body != nullptr) {
    std::erase(body->colliders, &c);
    SettleKind(*body);
    ReleaseIfEmpty(*body);
  }
}

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.physics_ != nullptr) return;
  PhysicsBody& body = BodyFor(*rb.gameObject());
  if (body.rigidbody != nullptr && body.rigidbody != &rb) {
    Log::Warningf("[Physics] {} has more than one Rigidbody; the second one is ignored",
                  rb.gameObject()->name);
    return;
  }
  rb.physics_ = this;
  rb.body_ = &body;
  body.rigidbody = &rb;
  SettleKind(body);
  ApplyBodyType(body);
  RefreshAttached();
}

void PhysicsWorld::RefreshAttached() {
  for (Collider* c : colliders_) c->attached_ = MovedBy(*c);
}

Rigidbody* PhysicsWorld::MovedBy(const Collider& c) const {
  for (const Transform* t = &c.gameObject()->transform(); t != nullptr; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->physics_ == this)
      return rb;
  }
  return nullptr;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (rb.physics_ != this) return;
  PhysicsBody* body = rb.body_;
  rb.velocity_ = rb.velocity();
  rb.physics_ = nullptr;
  rb.body_ = nullptr;
  if (body == nullptr) return;
  body->rigidbody = nullptr;
  ApplyBodyType(*body);
  SettleKind(*body);
  ReleaseIfEmpty(*body);
  RefreshAttached();
}

void PhysicsWorld::BuildFixtures(Collider& c) {
  DestroyFixtures(c);
  const ColliderShape shape = c.Shape();
  const glm::vec3 scale = c.gameObject()->transform().lossyScale();
  const float sx = std::abs(scale.x), sy = std::abs(scale.y), sz = std::abs(scale.z);
  const int layer = c.gameObject()->layer;
  if (!PhysicsLayers::Valid(layer)) {
    Log::Warningf("[Physics] {} is on layer {}, outside 0..15; it counts as Default", c.gameObject()->name,
                  layer);
  }
  c.builtShape_ = shape;
  c.builtScale_ = scale;
  c.builtTrigger_ = c.isTrigger;
  if (c.isTrigger) {  // room for the usual crowd, so a trigger meeting more colliders allocates rarely
    c.now_.reserve(16);
    c.inside_.reserve(16);
  }
  c.builtLayer_ = PhysicsLayers::Clamp(layer);
  c.builtFilterRevision_ = layers_.revision();

  b2FixtureDef def;
  def.density = 1.0f;
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.isSensor = c.isTrigger;
  def.filter.categoryBits = static_cast<std::uint16_t>(1u << c.builtLayer_);
  def.filter.maskBits = layers_.MaskOf(c.builtLayer_);
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  const b2Vec2 offset(shape.center.x * scale.x, shape.center.z * scale.z);
  constexpr float kMin = 0.005f;

  // Box2D keeps a copy of the shape in its fixture; a body of triggers alone keeps its own.
  b2Body* b2body = c.body_->body;
  auto addCircle = [&](b2Vec2 at, float radius) {
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p = at;
    circle->m_radius = std::max(kMin, radius);
    if (b2body == nullptr) {
      c.loose_.push_back(circle.release());
      return;
    }
    def.shape = circle.get();
    c.fixtures_.push_back(b2body->CreateFixture(&def));
  };
  auto addBox = [&](b2Vec2 at, float hx, float hz) {
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(std::max(kMin, hx), std::max(kMin, hz), at, 0.0f);
    if (b2body == nullptr) {
      c.loose_.push_back(box.release());
      return;
    }
    def.shape = box.get();
    c.fixtures_.push_back(b2body->CreateFixture(&def));
  };

  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      addBox(offset, std::abs(shape.size.x) * sx * 0.5f, std::abs(shape.size.z) * sz * 0.5f);
      break;
    case ColliderShape::Kind::Circle: addCircle(offset, std::abs(shape.radius) * std::max(sx, sz)); break;
    case ColliderShape::Kind::Capsule: {
      if (shape.direction != 0 && shape.direction != 2) {
        addCircle(offset, std::abs(shape.radius) * std::max(sx, sz));
        break;
      }
      const bool alongX = shape.direction == 0;
      const float r = std::abs(shape.radius) * (alongX ? std::max(sy, sz) : std::max(sx, sy));
      const float half = std::max(0.0f, std::abs(shape.height) * (alongX ? sx : sz) * 0.5f - r);
      if (half <= kMin) {
        addCircle(offset, r);
        break;
      }
      const b2Vec2 axis = alongX ? b2Vec2(half, 0.0f) : b2Vec2(0.0f, half);
      addBox(offset, alongX ? half : r, alongX ? r : half);
      addCircle(offset + axis, r);
      addCircle(offset - axis, r);
      break;
    }
  }
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
  if (c.body_ != nullptr && c.body_->body != nullptr) {
    for (b2Fixture* f : c.fixtures_) c.body_->body->DestroyFixture(f);
  }
  c.fixtures_.clear();
  for (b2Shape* shape : c.loose_) delete shape;
  c.loose_.clear();
}

void PhysicsWorld::ApplyFilter(Collider& c) {
  c.builtLayer_ = PhysicsLayers::Clamp(c.gameObject()->layer);
  c.builtFilterRevision_ = layers_.revision();
  b2Filter filter;
  filter.categoryBits = static_cast<std::uint16_t>(1u << c.builtLayer_);
  filter.maskBits = layers_.MaskOf(c.builtLayer_);
  for (b2Fixture* f : c.fixtures_) f->SetFilterData(filter);
}

void PhysicsWorld::SyncBeforeStep() {
  constexpr float kEps = 1e-5f;
  // Nothing moves during these loops, so a parent's pose is worked out once (ParentPoses).
  ParentPoses poses;
  for (auto& entry : bodies_) {
    PhysicsBody& b = *entry;
    ApplyBodyType(b);
    const Transform& t = b.object->transform();
    const Transform* parent = t.parent();
    glm::vec3 p = t.localPosition;
    glm::quat rotation = t.localRotation;
    b.scale = t.localScale;
    if (parent != nullptr) {
      const ParentPoses::Pose up = poses.Of(*parent);
      p = glm::vec3(up.matrix * glm::vec4(t.localPosition, 1.0f));
      rotation = up.rotation * t.localRotation;
      b.scale = up.scale * t.localScale;
    }
    // Compared bit for bit: a sign of zero can flip the arc tangent's answer.
    if (std::memcmp(&rotation, &b.yawOf, sizeof rotation) != 0) {
      b.yawOf = rotation;
      b.yaw = PlaneAngle(rotation);
    }
    const float angle = b.yaw;
    if (std::abs(p.x - b.x) > kEps || std::abs(p.z - b.z) > kEps || std::abs(angle - b.angle) > kEps) {
      b.x = p.x;
      b.z = p.z;
      b.angle = angle;
      if (b.body != nullptr) b.body->SetTransform(b2Vec2(p.x, p.z), angle);
    }
  }
  for (Collider* c : colliders_) {
    const glm::vec3& scale = c->body_->scale;  // a collider's body is its own object's
    if (c->isTrigger != c->builtTrigger_) {
      SettleKind(*c->body_);  // a trigger turned solid needs Box2D, and the other way round
      BuildFixtures(*c);
    } else if (c->Shape() != c->builtShape_ || scale != c->builtScale_) {
      BuildFixtures(*c);
    } else if (PhysicsLayers::Clamp(c->gameObject()->layer) != c->builtLayer_ ||
               c->builtFilterRevision_ != layers_.revision()) {
      ApplyFilter(*c);
    }
  }
}

void PhysicsWorld::WriteBackAfterStep() {
  for (auto& entry : bodies_) {
    PhysicsBody& b = *entry;
    if (b.body == nullptr || b.body->GetType() != b2_dynamicBody) continue;
    const b2Vec2 p = b.body->GetPosition();
    if (std::abs(p.x - b.x) < 1e-7f && std::abs(p.y - b.z) < 1e-7f) continue;
    Transform& t = b.object->transform();
    const glm::vec3 old = t.position();
    t.SetPosition(glm::vec3(p.x, old.y, p.y));
    b.x = p.x;
    b.z = p.y;
  }
}

void PhysicsWorld::CollectParts() {
  parts_.clear();
  for (auto& list : byLayer_) list.clear();
  for (Collider* c : colliders_) {
    c->partsBegin_ = static_cast<int>(parts_.size());
    if (const b2Body* b = c->body_->body; b != nullptr) {
      for (b2Fixture* f : c->fixtures_)
        parts_.push_back({c, f->GetShape(), f->GetAABB(0), b->GetTransform()});
    } else if (!c->loose_.empty()) {
      // Placed as Box2D places a body moved by SetTransform, so the tests below come out the same.
      const PhysicsBody& body = *c->body_;
      const b2Transform xf(b2Vec2(body.x, body.z), b2Rot(body.angle));
      for (const b2Shape* shape : c->loose_) {
        Part part{c, shape, {}, xf};
        shape->ComputeAABB(&part.box, xf, 0);
        parts_.push_back(part);
      }
    }
    c->partsEnd_ = static_cast<int>(parts_.size());
    if (c->partsEnd_ > c->partsBegin_) byLayer_[static_cast<std::size_t>(c->builtLayer_)].push_back(c);
  }
}

// The colliders of `layers`, layer by layer in the order of colliders_, so a grid query lists them
// in the same order as a plain loop over byLayer_ would.
void PhysicsWorld::BuildGrid(std::uint16_t layers) {
  grid_.Clear();
  gridColliders_.clear();
  for (int l = 0; l < PhysicsLayers::kCount; ++l) {
    if ((layers & (1u << l)) == 0) continue;
    for (Collider* o : byLayer_[static_cast<std::size_t>(l)]) {
      b2AABB box = parts_[static_cast<std::size_t>(o->partsBegin_)].box;
      for (int k = o->partsBegin_ + 1; k < o->partsEnd_; ++k)
        box.Combine(parts_[static_cast<std::size_t>(k)].box);
      grid_.Add(GridBox(box));
      gridColliders_.push_back(o);
    }
  }
  grid_.Build();
  gridLayers_ = layers;
}

void PhysicsWorld::UpdateTriggers() {
  CollectParts();
  // Every layer some trigger meets goes into the grid, built once this step if any trigger needs it.
  std::uint16_t metByTriggers = 0;
  for (Collider* t : colliders_) {
    if (t->builtTrigger_) metByTriggers |= layers_.MaskOf(t->builtLayer_);
  }
  gridLayers_ = 0;
  constexpr std::size_t kDirect = 16;  // up to this many candidates a plain loop beats the grid
  for (Collider* t : colliders_) {
    if (!t->builtTrigger_) continue;
    t->now_.clear();
    const PhysicsBody& tBody = *t->body_;
    const Rigidbody* tAttached = t->attached_.Get();
    const std::uint16_t meets = layers_.MaskOf(t->builtLayer_);
    std::size_t count = 0;
    for (int l = 0; l < PhysicsLayers::kCount; ++l) {
      if ((meets & (1u << l)) != 0) count += byLayer_[static_cast<std::size_t>(l)].size();
    }
    // Nothing on the layers it meets: nothing can be inside (those that were still leave below).
    for (int k = t->partsBegin_; count > 0 && k < t->partsEnd_; ++k) {
      const Part& f = parts_[static_cast<std::size_t>(k)];
      candidates_.clear();
      auto consider = [&](const Collider* o) {
        for (int g = o->partsBegin_; g < o->partsEnd_; ++g) {
          if (b2TestOverlap(f.box, parts_[static_cast<std::size_t>(g)].box)) candidates_.push_back(g);
        }
      };
      if (count <= kDirect) {
        for (int l = 0; l < PhysicsLayers::kCount; ++l) {
          if ((meets & (1u << l)) == 0) continue;
          for (const Collider* o : byLayer_[static_cast<std::size_t>(l)]) consider(o);
        }
      } else {
        if (gridLayers_ == 0) BuildGrid(metByTriggers);
        grid_.Query(GridBox(f.box), found_);
        for (int id : found_) {
          const Collider* o = gridColliders_[static_cast<std::size_t>(id)];
          if ((meets & (1u << o->builtLayer_)) != 0) consider(o);
        }
      }
      for (int g : candidates_) {
        const Part& other = parts_[static_cast<std::size_t>(g)];
        Collider* o = other.owner;
        if (o == t || o->body_ == nullptr || o->body_ == t->body_) continue;
        if (IsStatic(tBody) && IsStatic(*o->body_)) continue;
        if (tAttached != nullptr && o->attached_.Get() == tAttached) continue;  // parts of one body
        if (!layers_.Meet(t->builtLayer_, o->builtLayer_)) continue;
        if (std::find(t->now_.begin(), t->now_.end(), o) != t->now_.end()) continue;
        if (b2TestOverlap(f.shape, 0, other.shape, 0, f.xf, other.xf)) t->now_.push_back(o);
      }
    }
    for (Collider* o : t->now_) {
      const bool was = std::find(t->inside_.begin(), t->inside_.end(), o) != t->inside_.end();
      pending_.push_back({was ? EventKind::TriggerStay : EventKind::TriggerEnter, t, o, false});
    }
    for (Collider* o : t->inside_) {
      if (std::find(t->now_.begin(), t->now_.end(), o) == t->now_.end()) {
        pending_.push_back({EventKind::TriggerExit, t, o, false});
      }
    }
    t->inside_.swap(t->now_);
  }
}

void PhysicsWorld::Send(GameObject& object, EventKind kind, Collider& other) {
  const auto& comps = object.components();
  const std::size_t n = comps.size();
  for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
      case EventKind::TriggerStay: c->OnTriggerStay(other); break;
      case EventKind::TriggerExit: c->OnTriggerExit(other); break;
      case EventKind::CollisionEnter: c->OnCollisionEnter(other); break;
      case EventKind::CollisionExit: c->OnCollisionExit(other); break;
    }
    if (!object.activeInHierarchy()) break;
  }
}

void PhysicsWorld::Deliver() {
  delivering_.swap(pending_);
  pending_.clear();
  for (const Event& e : delivering_) {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (self == nullptr || other == nullptr) continue;  // one of them is gone: nobody to tell
    if (Gone(*self) || Gone(*other)) continue;          // or going, at the end of this frame
    const bool live = self->physics_ == this && other->physics_ == this;
    switch (e.kind) {
      case EventKind::TriggerEnter:
      case EventKind::TriggerStay:
        if (!live) break;
        Send(*self->gameObject(), e.kind, *other);
        // A solid collider hears of the trigger it is in; two triggers each hear from their own pair.
        if (!other->builtTrigger_ && self->physics_ == this && other->physics_ == this) {
          Send(*other->gameObject(), e.kind, *self);
        }
        break;
      case EventKind::TriggerExit:
        if (!e.selfLeft && self->physics_ == this && self->gameObject()->activeInHierarchy()) {
          Send(*self->gameObject(), e.kind, *other);
        }
        if (!other->builtTrigger_ && other->physics_ == this && other->gameObject()->activeInHierarchy()) {
          Send(*other->gameObject(), e.kind, *self);
        }
        break;
      case EventKind::CollisionEnter:
      case EventKind::CollisionExit: {
        const bool enter = e.kind == EventKind::CollisionEnter;
        if ((!enter || live) && self->gameObject()->activeInHierarchy() && self->physics_ == this) {
          Send(*self->gameObject(), e.kind, *other);
        }
        if ((!enter || live) && other->gameObject()->activeInHierarchy() && other->physics_ == this) {
          Send(*other->gameObject(), e.kind, *self);
        }
        break;
      }
    }
  }
  delivering_.clear();
}

std::size_t PhysicsWorld::simulatedBodyCount() const { return static_cast<std::size_t>(b2_->GetBodyCount()); }

void PhysicsWorld::Step(float dt) {
  // Exits of colliders that left since the last step were queued then, so they are delivered first.
  SyncBeforeStep();
  if (dt > 0.0f) b2_->Step(dt, 8, 3);
  WriteBackAfterStep();
  UpdateTriggers();
  Deliver();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers) const {
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
  const glm::vec3 dir = direction / len;
  const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  if (horizontal < 1e-6f) return false;  // straight up or down meets no wall of the plane
  const float reach = std::min(maxDistance, 1e6f) * horizontal;
  const b2Vec2 p1(origin.x, origin.z);
  const b2Vec2 p2(origin.x + dir.x / horizontal * reach, origin.z + dir.z / horizontal * reach);

  struct Cast : b2RayCastCallback {
    const PhysicsWorld* owner;
    std::uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& n, float f) override {
      Collider* c = ColliderOf(fixture);
      if (c == nullptr || c->physics_ != owner) return -1.0f;
      if (fixture->IsSensor() && !triggers) return -1.0f;
      if ((mask & (1u << c->builtLayer_)) == 0) return -1.0f;
      best = c;
      normal = n;
      fraction = f;
      return f;
    }
  } cast;
  cast.owner = this;
  cast.mask = layerMask;
  cast.triggers = hitTriggers;
  b2_->RayCast(&cast, p1, p2);
  if (hitTriggers) {
    // Triggers kept out of Box2D: the nearest of their shapes, if nearer than what Box2D met.
    b2RayCastInput input{p1, p2, cast.fraction};
    for (const auto& entry : bodies_) {
      if (entry->body != nullptr) continue;
      const b2Transform xf(b2Vec2(entry->x, entry->z), b2Rot(entry->angle));
      for (Collider* c : entry->colliders) {
        if ((layerMask & (1u << c->builtLayer_)) == 0) continue;
        for (const b2Shape* shape : c->loose_) {
          b2RayCastOutput out;
          if (shape->RayCast(&out, input, xf, 0) && out.fraction < input.maxFraction) {
            input.maxFraction = out.fraction;
            cast.best = c;
            cast.normal = out.normal;
            cast.fraction = out.fraction;
          }
        }
      }
    }
  }
  if (cast.best == nullptr) return false;
  hit.collider = cast.best;
  hit.gameObject = cast.best->gameObject();
  hit.distance = cast.fraction * reach / horizontal;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::vec3(cast.normal.x, 0.0f, cast.normal.y);
  return true;
}

}  // namespace lurk

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Box2D times every step and each of its phases with the wall clock (a dozen gettimeofday calls a
// step) only to fill a profile the game never reads. The library calls its timer through the
// dynamic linker, so these definitions stand in for its own and a step reads no clock. Built
// against a Box2D that binds its own calls, nothing changes but the saving.
b2Timer::b2Timer() {}  // NOLINT(modernize-use-equals-default): replaces the library's
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
