/*
 * Assembles the impostor's object tree: physics body, figure, floor ring, shadow, confetti,
 * controller and the components that dress it. Build gathers the figure's pieces in ImpostorParts
 * and fills the skin and weapon components from there, so they all refer to the same objects. The
 * root stays inactive during the wiring, is then switched on, and only after that loads the
 * controller's states. The id lists come straight from FigureParts.
 */
#include "game/gameplay/ImpostorTemplate.h"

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
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/PlayerController.h"
#include "game/look/FigureModel.h"
#include "game/look/FigureParts.h"
#include "game/look/FigureRig.h"
#include "game/shop/CharacterSkin.h"
#include "game/shop/CharacterWeapon.h"

namespace lurk {

namespace {

constexpr float R = ImpostorTemplate::kBodyRadius;

MaterialPtr Flat(glm::vec4 colour, const char* name) { return Material::Make(colour, name); }

// `at` is relative to the parent. A null mesh gives a bare object without a renderer, as the
// shadow and victory group need.
GameObject* Part(Scene& scene, Transform* parent, const std::string& name, MeshPtr mesh, glm::vec4 colour,
                 glm::vec3 at = glm::vec3(0.0f)) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform().localPosition = at;
  if (mesh) go->AddComponent<MeshRenderer>(std::move(mesh), Flat(colour, name.c_str()));
  return go;
}

}  // namespace

// Returns the first exact name match and skips null entries; an unknown name gives null, so
// callers must check.
GameObject* ImpostorParts::Find(const std::vector<GameObject*>& parts, const std::string& name) const {
  for (GameObject* p : parts) {
    if (p != nullptr && p->name == name) return p;
  }
  return nullptr;
}

const std::vector<std::string>& ImpostorTemplate::OutfitIds() { return FigureParts::OutfitIds(); }

const std::vector<std::string>& ImpostorTemplate::HatIds() { return FigureParts::HatIds(); }

const std::vector<std::string>& ImpostorTemplate::WeaponIds() { return FigureParts::WeaponIds(); }

PlayerController* ImpostorTemplate::Build(Scene& scene, Transform* parent) {
  GameObject* root = scene.CreateGameObject("Player", parent);
  // Kept off until every reference below is set; the components are added and filled in while the
  // root is inactive.
  root->SetActive(false);
  root->tag = "Player";
  root->layer = GameLayers::Player;
  auto* body = root->AddComponent<Rigidbody>();
  body->bodyType = RigidbodyType::Dynamic;
  auto* capsule = root->AddComponent<CapsuleCollider>();
  capsule->radius = kColliderRadius;
  capsule->height = kBodyHeight;
  // Half of 1.1 puts the centre 0.55 above the root, so the root's origin lies at the feet and not
  // in the middle of the body.
  capsule->center = {0.0f, kBodyHeight * 0.5f, 0.0f};

  // The model: the animator on it, the figure's parts below, moved by the rig.
  const FigureModel figure = FigureModel::Build(scene, &root->transform(), PlayerAnimatorController());
  GameObject* model = figure.model;
  auto* animator = figure.animator;
  FigureRig* rig = figure.rig;
  rig->mover = &root->transform();
  auto* parts = root->AddComponent<ImpostorParts>();
  parts->mesh = model;
  parts->skinMeshes.push_back(figure.body);
  parts->outfits = figure.outfits;
  parts->hats = figure.hats;
  parts->weapons = figure.weapons;

  // The impostor's own mark: a bright ring on the floor around its feet, found at a glance.
  GameObject* ring = Part(scene, &root->transform(), "Ring", FigureParts::Ring(0.42f, 0.52f), {1, 1, 1, 1},
                          {0.0f, 0.015f, 0.0f});
  // Part gave the ring plain white; its real look is set here. The alpha of 0.85 goes with
  // `transparent`, and `unlit` keeps the ring equally bright in dark places. It sits 0.015 above
  // the root's origin, clear of the floor surface.
  auto* ringLook = ring->GetComponent<MeshRenderer>()->material.get();
  ringLook->color = {1.0f, 0.92f, 0.55f, 0.85f};
  ringLook->transparent = true;
  ringLook->unlit = true;

  GameObject* shadow = Part(scene, &root->transform(), "Shadow", nullptr, {});
  // The renderer is added by hand because its blob fields must be set. The plane is tiny and its
  // colour fully transparent, so the visible shadow comes from the blob settings, with a radius of
  // 0.45 * 1.1 = 0.495.
  auto* blob =
      shadow->AddComponent<MeshRenderer>(ProceduralMesh::Plane({0.01f, 0.01f}), Flat({0, 0, 0, 0}, "Shadow"));
  blob->blobShadow = true;
  blob->blobShadowRadius = R * 1.1f;
  parts->shadow = shadow;

  // The victory decoration: a burst of gold confetti around the impostor.
  GameObject* victory =
      Part(scene, &root->transform(), "VictoryGroup", nullptr, {}, {0.0f, kBodyHeight + 0.3f, 0.0f});
  auto* confetti = victory->AddComponent<ParticleEmitter>();
  confetti->rate = 30.0f;
  confetti->lifetime = 1.2f;
  confetti->speed = 3.0f;
  confetti->startColor = {1.0f, 0.85f, 0.25f, 1.0f};
  // Alpha falls from 1 to 0 between the two colours, so the pieces fade out instead of vanishing
  // abruptly.
  confetti->endColor = {1.0f, 0.5f, 0.2f, 0.0f};
  Part(scene, &victory->transform(), "Star", ProceduralMesh::Sphere(0.12f, 10, 6), {1.0f, 0.9f, 0.3f, 1.0f});
  // Starts hidden; the controller receives the group as `victoryGroup` below.
  victory->SetActive(false);

  auto* player = root->AddComponent<PlayerController>();
  player->rigid = body;
  player->anim = animator;
  player->victoryGroup = victory;
  // Set this late because the rig is built with the figure, before the controller exists.
  rig->character = player;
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
  // Must stay after the wiring above: activating earlier would expose components whose references
  // are still unset. The states are loaded once the root is active.
  root->SetActive(true);
  player->DoLoad();
  return player;
}

}  // namespace lurk
