#include "game/gameplay/ImpostorTemplate.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ProceduralMesh.h"
#include "game/gameplay/CharacterAnimators.h"
#include "game/gameplay/PlayerController.h"
#include "game/shop/CharacterSkin.h"
#include "game/shop/CharacterWeapon.h"

namespace lurk {

namespace {

constexpr float H = ImpostorTemplate::kBodyHeight;
constexpr float R = ImpostorTemplate::kBodyRadius;
const glm::mat4 I(1.0f);

// Moves the figure with the animator's pose: the body's offset and turn, and sinking into a vent.
class FigurePose : public Component {
 public:
  Animator* animator = nullptr;
  Transform* figure = nullptr;
  void LateUpdate() override {
    if (animator == nullptr || figure == nullptr) return;
    const AnimatorPose& pose = animator->pose();
    figure->localPosition = pose.body.position + glm::vec3(0.0f, (pose.visibility - 1.0f) * H, 0.0f);
    figure->SetLocalEulerAngles(pose.body.rotation);
  }
};

MaterialPtr Flat(glm::vec4 colour, const char* name) { return Material::Make(colour, name); }

GameObject* Part(Scene& scene, Transform* parent, const std::string& name, MeshPtr mesh, glm::vec4 colour,
                 glm::vec3 at = glm::vec3(0.0f)) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform().localPosition = at;
  if (mesh) go->AddComponent<MeshRenderer>(std::move(mesh), Flat(colour, name.c_str()));
  return go;
}

MeshPtr Scaled(const MeshPtr& shape, glm::vec3 at, glm::vec3 scale, glm::vec3 rotation = glm::vec3(0.0f)) {
  auto m = std::make_shared<Mesh>();
  glm::mat4 t = glm::translate(I, at);
  if (rotation.x != 0.0f) t = glm::rotate(t, glm::radians(rotation.x), {1, 0, 0});
  if (rotation.z != 0.0f) t = glm::rotate(t, glm::radians(rotation.z), {0, 0, 1});
  m->Append(*shape, glm::scale(t, scale), glm::vec4(1.0f));
  return m;
}

// Outfits: a band, straps, a coat hem, a cloak, a mask and a royal collar over the body.
MeshPtr OutfitMesh(const std::string& id, glm::vec4& colour) {
  const MeshPtr ring = ProceduralMesh::Cylinder(R * 1.04f, 0.12f, 20);
  if (id == "suit_basic") {
    colour = {0.22f, 0.22f, 0.26f, 1};
    return Scaled(ring, {0, H * 0.38f, 0}, glm::vec3(1.0f));
  }
  if (id == "suit_overall") {
    colour = {0.2f, 0.35f, 0.7f, 1};
    auto m = std::make_shared<Mesh>();
    m->Append(*ProceduralMesh::Cylinder(R * 1.05f, H * 0.3f, 20), glm::translate(I, {0, H * 0.28f, 0}),
              colour);
    for (float x : {-0.18f, 0.18f}) {
      m->Append(*ProceduralMesh::Box({0.07f, H * 0.35f, 0.05f}), glm::translate(I, {x, H * 0.55f, R * 0.95f}),
                colour);
    }
    colour = glm::vec4(1.0f);
    return m;
  }
  if (id == "suit_labcoat") {
    colour = {0.95f, 0.96f, 0.98f, 1};
    return Scaled(ProceduralMesh::Cylinder(R * 1.06f, H * 0.35f, 20), {0, H * 0.3f, 0}, glm::vec3(1.0f));
  }
  if (id == "suit_cloak") {
    colour = {0.35f, 0.08f, 0.12f, 1};
    return Scaled(ProceduralMesh::Cone(R * 1.15f, H * 0.9f, 20), {0, H * 0.5f, -R * 0.35f},
                  {1.0f, 1.0f, 0.6f});
  }
  if (id == "suit_ninja") {
    colour = {0.08f, 0.08f, 0.1f, 1};
    return Scaled(ring, {0, H * 0.82f, 0}, {1.02f, 1.4f, 1.02f});
  }
  if (id == "suit_royal") {
    colour = {0.95f, 0.78f, 0.2f, 1};
    return Scaled(ProceduralMesh::Cylinder(R * 1.1f, 0.08f, 20), {0, H * 0.58f, 0}, glm::vec3(1.0f));
  }
  colour = {0.5f, 0.5f, 0.5f, 1};
  return Scaled(ring, {0, H * 0.4f, 0}, glm::vec3(1.0f));
}

// Hats sit on the crown of the head.
MeshPtr HatMesh(const std::string& id, glm::vec4& colour) {
  const float top = H;
  if (id == "none") return nullptr;
  if (id == "beanie") {
    colour = {0.85f, 0.3f, 0.25f, 1};
    return Scaled(ProceduralMesh::Sphere(R * 0.8f, 16, 8), {0, top - 0.08f, 0}, {1.0f, 0.6f, 1.0f});
  }
  if (id == "bow") {
    colour = {0.95f, 0.4f, 0.65f, 1};
    auto m = std::make_shared<Mesh>();
    m->Append(*ProceduralMesh::Cone(0.1f, 0.18f, 10),
              glm::rotate(glm::translate(I, {-0.1f, top, 0}), glm::radians(90.0f), {0, 0, 1}), colour);
    m->Append(*ProceduralMesh::Cone(0.1f, 0.18f, 10),
              glm::rotate(glm::translate(I, {0.1f, top, 0}), glm::radians(-90.0f), {0, 0, 1}), colour);
    colour = glm::vec4(1.0f);
    return m;
  }
  if (id == "cap") {
    colour = {0.2f, 0.45f, 0.9f, 1};
    auto m = std::make_shared<Mesh>();
    m->Append(*ProceduralMesh::Cylinder(R * 0.75f, 0.12f, 16), glm::translate(I, {0, top - 0.02f, 0}),
              colour);
    m->Append(*ProceduralMesh::Box({R * 1.1f, 0.03f, 0.25f}), glm::translate(I, {0, top - 0.06f, R * 0.7f}),
              colour);
    colour = glm::vec4(1.0f);
    return m;
  }
  if (id == "cowboy") {
    colour = {0.55f, 0.35f, 0.18f, 1};
    auto m = std::make_shared<Mesh>();
    m->Append(*ProceduralMesh::Cylinder(R * 1.4f, 0.03f, 20), glm::translate(I, {0, top - 0.05f, 0}), colour);
    m->Append(*ProceduralMesh::Cylinder(R * 0.6f, 0.22f, 16), glm::translate(I, {0, top + 0.06f, 0}), colour);
    colour = glm::vec4(1.0f);
    return m;
  }
  if (id == "crown") {
    colour = {1.0f, 0.82f, 0.15f, 1};
    return Scaled(ProceduralMesh::Cylinder(R * 0.55f, 0.18f, 8), {0, top + 0.02f, 0}, glm::vec3(1.0f));
  }
  if (id == "flower") {
    colour = {1.0f, 0.9f, 0.3f, 1};
    return Scaled(ProceduralMesh::Sphere(0.1f, 10, 6), {0.15f, top - 0.02f, 0.1f}, glm::vec3(1.0f));
  }
  if (id == "goggles") {
    colour = {0.3f, 0.9f, 0.6f, 1};
    return Scaled(ProceduralMesh::Box({R * 1.6f, 0.1f, 0.12f}), {0, top - 0.2f, R * 0.85f}, glm::vec3(1.0f));
  }
  if (id == "hardhat") {
    colour = {1.0f, 0.8f, 0.1f, 1};
    return Scaled(ProceduralMesh::Sphere(R * 0.85f, 16, 8), {0, top - 0.1f, 0}, {1.0f, 0.55f, 1.0f});
  }
  if (id == "headband") {
    colour = {0.9f, 0.15f, 0.15f, 1};
    return Scaled(ProceduralMesh::Cylinder(R * 0.98f, 0.06f, 20), {0, top - 0.22f, 0}, glm::vec3(1.0f));
  }
  if (id == "wizard") {
    colour = {0.35f, 0.2f, 0.75f, 1};
    return Scaled(ProceduralMesh::Cone(R * 0.6f, 0.55f, 16), {0, top + 0.15f, 0}, glm::vec3(1.0f));
  }
  colour = {0.6f, 0.6f, 0.6f, 1};
  return Scaled(ProceduralMesh::Sphere(R * 0.5f, 12, 6), {0, top, 0}, glm::vec3(1.0f));
}

// Weapons in the right hand (the figure faces +z, its right is -x), pointing forward.
MeshPtr WeaponMesh(const std::string& id, glm::vec4& colour) {
  colour = glm::vec4(1.0f);
  const glm::vec4 steel(0.8f, 0.83f, 0.88f, 1), grip(0.2f, 0.15f, 0.12f, 1), dark(0.18f, 0.2f, 0.22f, 1);
  auto m = std::make_shared<Mesh>();
  if (id == "hands") {
    m->Append(*ProceduralMesh::Sphere(0.11f, 10, 6), I, {0.9f, 0.9f, 0.9f, 1});
  } else if (id == "knife") {
    m->Append(*ProceduralMesh::Box({0.05f, 0.05f, 0.12f}), I, grip);
    m->Append(*ProceduralMesh::Box({0.02f, 0.06f, 0.25f}), glm::translate(I, {0, 0, 0.18f}), steel);
  } else if (id == "katana") {
    m->Append(*ProceduralMesh::Box({0.045f, 0.045f, 0.2f}), I, grip);
    m->Append(*ProceduralMesh::Box({0.12f, 0.02f, 0.03f}), glm::translate(I, {0, 0, 0.11f}),
              {0.85f, 0.7f, 0.2f, 1});
    m->Append(*ProceduralMesh::Box({0.02f, 0.05f, 0.85f}), glm::translate(I, {0, 0, 0.55f}), steel);
  } else if (id == "pistol") {
    m->Append(*ProceduralMesh::Box({0.06f, 0.14f, 0.07f}), glm::translate(I, {0, -0.05f, 0}), dark);
    m->Append(*ProceduralMesh::Box({0.06f, 0.07f, 0.26f}), glm::translate(I, {0, 0.04f, 0.08f}), dark);
  } else if (id == "bazooka") {
    m->Append(*ProceduralMesh::Cylinder(0.09f, 0.9f, 14),
              glm::rotate(glm::translate(I, {0, 0.25f, 0.1f}), glm::radians(90.0f), {1, 0, 0}),
              {0.3f, 0.42f, 0.22f, 1});
    m->Append(*ProceduralMesh::Cylinder(0.11f, 0.08f, 14),
              glm::rotate(glm::translate(I, {0, 0.25f, 0.55f}), glm::radians(90.0f), {1, 0, 0}), dark);
  } else {
    m->Append(*ProceduralMesh::Box({0.08f, 0.08f, 0.2f}), I, steel);
  }
  return m;
}

void Fill(std::vector<GameObject*>& out, Scene& scene, Transform* parent, const std::vector<std::string>& ids,
          MeshPtr (*make)(const std::string&, glm::vec4&)) {
  for (const std::string& id : ids) {
    glm::vec4 colour(1.0f);
    MeshPtr mesh = make(id, colour);
    GameObject* part = Part(scene, parent, id, std::move(mesh), colour);
    part->SetActive(false);
    out.push_back(part);
  }
}

}  // namespace

GameObject* ImpostorParts::Find(const std::vector<GameObject*>& parts, const std::string& name) const {
  for (GameObject* p : parts) {
    if (p != nullptr && p->name == name) return p;
  }
  return nullptr;
}

const std::vector<std::string>& ImpostorTemplate::OutfitIds() {
  static const std::vector<std::string> ids = {"suit_basic", "suit_cloak",   "suit_labcoat",
                                               "suit_ninja", "suit_overall", "suit_royal"};
  return ids;
}

const std::vector<std::string>& ImpostorTemplate::HatIds() {
  static const std::vector<std::string> ids = {"none",   "beanie",  "bow",     "cap",      "cowboy", "crown",
                                               "flower", "goggles", "hardhat", "headband", "wizard"};
  return ids;
}

const std::vector<std::string>& ImpostorTemplate::WeaponIds() {
  static const std::vector<std::string> ids = {"hands", "knife", "katana", "pistol", "bazooka"};
  return ids;
}

PlayerController* ImpostorTemplate::Build(Scene& scene, Transform* parent) {
  GameObject* root = scene.CreateGameObject("Player", parent);
  root->SetActive(false);
  root->tag = "Player";
  root->layer = PhysicsLayers::Player;
  auto* body = root->AddComponent<Rigidbody>();
  body->bodyType = RigidbodyType::Dynamic;
  auto* capsule = root->AddComponent<CapsuleCollider>();
  capsule->radius = kColliderRadius;
  capsule->height = kBodyHeight;
  capsule->center = {0.0f, kBodyHeight * 0.5f, 0.0f};

  // The model: the animator on it, the figure and its parts below, moved by the pose.
  GameObject* model = scene.CreateGameObject("Model", &root->transform());
  auto* animator = model->AddComponent<Animator>(PlayerAnimatorController());
  // The body (capsule and backpack) takes the skin's colour; the visor keeps its own.
  auto bodyMesh = std::make_shared<Mesh>();
  bodyMesh->Append(*ProceduralMesh::Capsule(R, H, 18), glm::translate(I, {0, H * 0.5f, 0}), glm::vec4(1.0f));
  bodyMesh->Append(*ProceduralMesh::Capsule(R * 0.42f, H * 0.5f, 12),
                   glm::scale(glm::translate(I, {0, H * 0.45f, -R * 0.95f}), {1.3f, 1.0f, 0.7f}),
                   glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
  GameObject* figure =
      Part(scene, &model->transform(), "Figure", bodyMesh, glm::vec4(0.78f, 0.16f, 0.24f, 1.0f));
  Part(scene, &figure->transform(), "Visor",
       Scaled(ProceduralMesh::Sphere(R * 0.62f, 16, 8), {0, H * 0.68f, R * 0.72f}, {1.0f, 0.55f, 0.45f}),
       {0.65f, 0.85f, 0.95f, 1.0f});
  auto* pose = model->AddComponent<FigurePose>();
  pose->animator = animator;
  pose->figure = &figure->transform();

  auto* parts = root->AddComponent<ImpostorParts>();
  parts->mesh = model;
  parts->skinMeshes.push_back(figure->GetComponent<MeshRenderer>());
  GameObject* outfits = Part(scene, &figure->transform(), "Outfits", nullptr, {});
  Fill(parts->outfits, scene, &outfits->transform(), OutfitIds(), &OutfitMesh);
  GameObject* hats = Part(scene, &figure->transform(), "Hats", nullptr, {});
  Fill(parts->hats, scene, &hats->transform(), HatIds(), &HatMesh);
  GameObject* hand =
      Part(scene, &figure->transform(), "RightHand", nullptr, {}, {-(R + 0.08f), H * 0.42f, R * 0.35f});
  hand->transform().localScale = glm::vec3(1.4f);  // weapons read at a glance on a phone
  Fill(parts->weapons, scene, &hand->transform(), WeaponIds(), &WeaponMesh);

  GameObject* shadow = Part(scene, &root->transform(), "Shadow", nullptr, {});
  auto* blob =
      shadow->AddComponent<MeshRenderer>(ProceduralMesh::Plane({0.01f, 0.01f}), Flat({0, 0, 0, 0}, "Shadow"));
  blob->blobShadow = true;
  blob->blobShadowRadius = R * 1.1f;
  parts->shadow = shadow;

  // The victory decoration: a burst of gold confetti around the impostor.
  GameObject* victory = Part(scene, &root->transform(), "VictoryGroup", nullptr, {}, {0.0f, H + 0.3f, 0.0f});
  auto* confetti = victory->AddComponent<ParticleEmitter>();
  confetti->rate = 30.0f;
  confetti->lifetime = 1.2f;
  confetti->speed = 3.0f;
  confetti->startColor = {1.0f, 0.85f, 0.25f, 1.0f};
  confetti->endColor = {1.0f, 0.5f, 0.2f, 0.0f};
  Part(scene, &victory->transform(), "Star", ProceduralMesh::Sphere(0.12f, 10, 6), {1.0f, 0.9f, 0.3f, 1.0f});
  victory->SetActive(false);

  auto* player = root->AddComponent<PlayerController>();
  player->rigid = body;
  player->anim = animator;
  player->victoryGroup = victory;
  // Dressed by the catalogues: the skin's outfit, hat and colour, and the weapon in the hand.
  auto* skin = root->AddComponent<CharacterSkin>();
  skin->character = player;
  skin->mesh = parts->mesh;
  skin->shadow = parts->shadow;
  skin->outfits = parts->outfits;
  skin->hats = parts->hats;
  skin->skinMeshes = parts->skinMeshes;
  auto* weapon = root->AddComponent<CharacterWeapon>();
  weapon->character = player;
  weapon->weapons = parts->weapons;
  root->SetActive(true);
  player->DoLoad();
  return player;
}

}  // namespace lurk
