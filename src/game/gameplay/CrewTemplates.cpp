/*
 * Assembles a complete crew member in code and sets the collision rules it depends on. Factories
 * wraps Build in one closure per look; Build settles the layers, makes an inactive root, hangs the
 * figure, death marks, dust, eyes, attack range and HUD under it, and ties them to a single
 * EnemyController. Meshes and sprites sit in function-level statics and are shared between
 * members, while the figure's material is made for each member. Order matters inside Build, since
 * later parts take pointers to earlier ones.
 */
#include "game/gameplay/CrewTemplates.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/RotationConstraint.h"
#include "engine/app/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CharacterAnimators.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/InteractRadaPlayer.h"
#include "game/gameplay/WorkType.h"
#include "game/look/FigureParts.h"
#include "game/look/FigureRig.h"
#include "game/look/FloorMark.h"
#include "game/look/KillButton.h"

namespace lurk {

namespace {

// Shared handles only: a HUD that copies these fields shares the pictures and keeps them alive.
struct HudArt {
  std::shared_ptr<Sprite> scare;
  std::vector<std::shared_ptr<Sprite>> work;  // "work-{0}" by WorkType number
  std::shared_ptr<Sprite> badge;
  std::shared_ptr<Sprite> bar;
};

// Cut from the interface atlas once, shared by every HUD.
const HudArt& Art() {
  // The lambda runs on the first call only, and C++ makes that initialisation safe across threads;
  // later calls return the same object.
  static const HudArt art = [] {
    HudArt a;
    a.scare = ProceduralSprites::Icon("scare", 64);
    // The bound includes CODE, so the index in the list equals the WorkType number. A type
    // numbered above CODE would get no icon here.
    for (int i = 0; i <= static_cast<int>(WorkType::CODE); ++i) {
      a.work.push_back(ProceduralSprites::Icon("work-" + std::to_string(i), 64));
    }
    a.badge = ProceduralSprites::Disc(64);
    a.bar = ProceduralSprites::Icon("white", 16);  // plain white from the same texture, so the HUD batches
    return a;
  }();
  return art;
}

// A crew figure is never changed once made (the rig moves its bones; a charred body darkens its
// own material), so every member in one colour shares one mesh, made once for the process.
MeshPtr CrewFigure(glm::vec4 body) {
  static std::mutex mutex;
  static std::vector<std::pair<glm::vec4, MeshPtr>> made;
  // Search and insertion happen under one lock, so two threads asking for the same new colour
  // cannot both build its mesh.
  const std::lock_guard<std::mutex> lock(mutex);
  for (const auto& [colour, mesh] : made) {
    // The match is exact on all four components: a colour that differs in the last digit gets a
    // mesh of its own.
    if (colour == body) return mesh;
  }
  made.emplace_back(body, FigureParts::Crew(body, {1.0f, 0.95f, 0.7f, 1.0f}));
  // The shared pointer is copied out before the lock is released, so later growth of the list does
  // not affect the caller.
  return made.back().second;
}

// The marks a body leaves: a pool where a blade cut it, a splash behind a shot one, the blast's
// scorch under one blown up; the same for every member.
struct Marks {
  MeshPtr cut = FigureParts::Splat(0.62f, 7, 3, {0.55f, 0.04f, 0.08f, 1.0f});
  MeshPtr shot = FigureParts::Splat(0.5f, 6, 5, {0.45f, 0.05f, 0.07f, 1.0f});
  MeshPtr blast = FigureParts::Splat(1.15f, 9, 11, {0.04f, 0.035f, 0.035f, 1.0f});
};
const Marks& BodyMarks() {
  static const Marks marks;
  return marks;
}

// The object is created under its parent first, so `at` and `euler` are relative to that parent.
// Each call makes a new material, so tinting one part leaves the others alone.
MeshRenderer* AddMesh(Scene& scene, Transform* parent, const char* name, MeshPtr mesh,
                      glm::vec3 at = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
  GameObject* go = scene.CreateGameObject(name, parent);
  go->transform().localPosition = at;
  go->transform().SetLocalEulerAngles(euler);
  return go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(glm::vec4(1.0f), name));
}

// A mark on the floor under the body that spreads as the body falls.
GameObject* FloorMarkOf(Scene& scene, Transform* parent, const char* name, MeshPtr mesh, glm::vec3 at,
                        float delay) {
  GameObject* go = scene.CreateGameObject(name, parent);
  // The mesh hangs on a child and the caller gets the object above it, which carries the
  // FloorMark. The lift of 0.012 keeps the mark from sharing the floor's plane and flickering
  // against it.
  AddMesh(scene, &go->transform(), "Mark", std::move(mesh), at + glm::vec3(0, 0.012f, 0));
  go->AddComponent<FloorMark>()->delay = delay;
  return go;
}

// Sizes and positions are in canvas units, which the HUD's scale turns into world units.
RectTransform* Rect(GameObject* go, glm::vec2 size, glm::vec2 at = glm::vec2(0.0f)) {
  auto* r = go->AddComponent<RectTransform>();
  r->sizeDelta = size;
  r->anchoredPosition = at;
  return r;
}

// Builds the panel over the head from the outside in, and only at the end gives the HUDCharacter
// its pointers to the pieces. `root` carries the panel and is also what the kill button is built
// against.
void BuildHud(Scene& scene, GameObject* root, EnemyController* owner) {
  const HudArt& art = Art();
  GameObject* hud = scene.CreateGameObject("HUD", &root->transform());
  hud->transform().localPosition = {0.0f, 1.75f, 0.0f};
  hud->transform().localScale = glm::vec3(0.0095f);  // a panel about a metre and a half wide over the head
  Canvas* canvas = hud->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  // At the scale of 0.0095, 160 by 110 units come to about 1.52 by 1.05 in the world.
  Rect(hud, {160, 110});
  auto* constraint = hud->AddComponent<RotationConstraint>();

  GameObject* gfx = scene.CreateGameObject("Gfx", &hud->transform());
  Rect(gfx, {160, 44}, {0, 22});
  // The task icon: a white mark on a dark badge.
  GameObject* badge = scene.CreateGameObject("IconBack", &gfx->transform());
  // With centred pivots the badge spans -80 to -36 and the bar's back, 104 wide around 22, spans
  // -30 to 74. Both fit the 160-wide strip with a gap of 6 between them; keep that in mind when
  // changing either width.
  Rect(badge, {44, 44}, {-58, 0});
  Image* badgeImage = badge->AddComponent<Image>();
  badgeImage->sprite = art.badge;
  badgeImage->color = {0.08f, 0.09f, 0.12f, 0.92f};
  badgeImage->raycastTarget = false;
  GameObject* icon = scene.CreateGameObject("Icon", &gfx->transform());
  // Same centre as the badge but 12 units smaller, which leaves a dark rim of 6 on each side.
  Rect(icon, {32, 32}, {-58, 0});
  Image* imgIcon = icon->AddComponent<Image>();
  // A starting picture; the full list goes to the HUDCharacter below, so it can be swapped by work
  // number.
  imgIcon->sprite = art.work[0];
  imgIcon->raycastTarget = false;
  GameObject* back = scene.CreateGameObject("BarBack", &gfx->transform());
  Rect(back, {104, 28}, {22, 0});
  Image* backImage = back->AddComponent<Image>();
  backImage->color = {0.08f, 0.09f, 0.12f, 0.85f};
  backImage->raycastTarget = false;
  GameObject* bar = scene.CreateGameObject("Bar", &gfx->transform());
  // Shares the back's centre, leaving a border of 3 units at the ends and 4 above and below.
  Rect(bar, {98, 20}, {22, 0});
  Image* imgProcess = bar->AddComponent<Image>();
  imgProcess->sprite = art.bar;
  // Progress is shown through fillAmount from 0 to 1, not by resizing the rectangle; it starts
  // empty.
  imgProcess->type = ImageType::Filled;
  imgProcess->fillMethod = FillMethod::Horizontal;
  imgProcess->fillAmount = 0.0f;
  imgProcess->raycastTarget = false;

  // The KILL button lives on the screen beside the member, not over its head (KillButtonPlacer).
  Button* button = KillButtonPlacer::Build(scene, *root, owner);

  // Added once every widget it refers to exists. The root is still inactive here, so the fields
  // are filled in before the component can wake.
  HUDCharacter* h = hud->AddComponent<HUDCharacter>();
  h->character = owner;
  h->cameraTag = CrewTemplates::CAMERA_TAG;
  h->canvas = canvas;
  h->rotationConstraint = constraint;
  h->gfx = gfx;
  h->imgProcess = imgProcess;
  h->imgIcon = imgIcon;
  h->btnAttack = button;
  h->scareIcon = art.scare;
  h->workIcons = art.work;
}

}  // namespace

// Runs again for each member built, so it has to be repeatable: the pairs below are written only
// where they differ from what is wanted. Without a physics service it does nothing.
void CrewTemplates::ConfigureLayers(World& world) {
  PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  if (physics == nullptr) return;
  PhysicsLayers& layers = physics->layers();
  GameLayers::Name(layers);  // before the crew's own layers take the next free numbers
  const int sight = layers.Define(SIGHT_LAYER);
  const int reach = layers.Define(REACH_LAYER);
  // A negative number means the layer could not be had, and its pairs are skipped instead of
  // indexing the table with it.
  auto meet = [&layers](int a, int b, bool on) {
    if (a >= 0 && b >= 0 && layers.Meet(a, b) != on) layers.SetMeet(a, b, on);
  };
  // Goes through every layer, so both triggers are cut off from all but one partner, including
  // each other and themselves. A layer given new meetings later would be set back by the next
  // call.
  for (int l = 0; l < PhysicsLayers::kCount; ++l) {
    meet(sight, l, l == GameLayers::Die);
    meet(reach, l, l == GameLayers::Player);
  }
  // Bodies must not stop the impostor's walk. Hidden bodies need their own line because they lie
  // on a separate layer, which the eyes' trigger does not meet either.
  meet(GameLayers::Die, GameLayers::Player, false);
  meet(GameLayers::DieHidden, GameLayers::Player, false);
}

// DieHidden is left out, so the ray passes through a hidden body as if it were not there. The
// layers are fixed numbers, so the world is not consulted.
std::uint32_t CrewTemplates::SightMask(World&) {
  return GameLayers::Mask({GameLayers::Wall, GameLayers::Die});
}

// The returned root is still inactive, and activating it is left to the caller. A missing physics
// service is tolerated: the triggers then fall back to the Default layer.
GameObject* CrewTemplates::Build(Scene& scene, Transform* parent, const CrewLook& look) {
  World& world = scene.world();
  ConfigureLayers(world);
  PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  // The trigger layers get their numbers at run time, so they are looked up by name. A lookup that
  // gives a negative number yields the fallback.
  auto layerOf = [physics](const char* name, int fallback) {
    const int l = physics != nullptr ? physics->layers().NameToLayer(name) : -1;
    return l >= 0 ? l : fallback;
  };

  GameObject* root = scene.CreateGameObject(look.name, parent);
  root->SetActive(false);  // everything is in place before anything wakes
  root->tag = EnemyController::ENEMY_TAG;
  root->layer = GameLayers::Enemy;
  auto* body = root->AddComponent<Rigidbody>();
  // Kinematic, so forces and contacts do not push the member; the navigation agent does the
  // walking.
  body->bodyType = RigidbodyType::Kinematic;
  auto* capsule = root->AddComponent<CapsuleCollider>();
  capsule->radius = kBodyRadius;
  capsule->height = kBodyHeight;
  auto* agent = root->AddComponent<NavAgent>();
  agent->speed = kWalkSpeed;
  agent->radius = 0.4f;
  agent->height = kBodyHeight;

  // The figure and the three marks share this parent, so the controller can handle them as one
  // through its dieGroup.
  GameObject* dieGroup = scene.CreateGameObject("DieGroup", &root->transform());
  GameObject* model = scene.CreateGameObject("Model", &dieGroup->transform());
  Animator* animator = model->AddComponent<Animator>(CrewAnimatorController());
  // The figure in the member's colour with its pale lure, moved part by part by the rig.
  auto* figure = model->AddComponent<MeshRenderer>(CrewFigure(look.bodyColor),
                                                   Material::Make(glm::vec4(1.0f), look.name));
  figure->blobShadow = true;
  // 0.45 times 1.2 gives a shadow radius of 0.54, a little wider than the body.
  figure->blobShadowRadius = kBodyRadius * 1.2f;
  auto* rig = model->AddComponent<FigureRig>();
  rig->animator = animator;
  rig->mover = &root->transform();
  // A plain pointer into this renderer's own material: giving the figure another material means
  // setting the tint again.
  rig->tint = figure->material.get();
  rig->Attach(figure);
  Transform* group = &dieGroup->transform();
  const Marks& marks = BodyMarks();
  // The cut and shot marks wait for the body to come down, while the blast's scorch has no delay.
  GameObject* dieNormal = FloorMarkOf(scene, group, "DieNormal", marks.cut, {0.15f, 0, 0}, 0.25f);
  GameObject* dieGun = FloorMarkOf(scene, group, "DieGun", marks.shot, {}, 0.15f);
  GameObject* dieBazooka = FloorMarkOf(scene, group, "DieBazooka", marks.blast, {}, 0.0f);

  GameObject* walk = scene.CreateGameObject("WalkParticle", &root->transform());
  auto* dust = walk->AddComponent<ParticleEmitter>();
  // Five puffs a second living 0.45 seconds make about two alive at once. They shrink and fade to
  // zero alpha, so none vanishes abruptly.
  dust->rate = 5.0f;
  dust->lifetime = 0.45f;
  dust->speed = 0.4f;
  dust->startSize = 0.14f;
  dust->endSize = 0.04f;
  dust->gravity = glm::vec3(0.0f);
  dust->startColor = {0.8f, 0.8f, 0.8f, 0.5f};
  dust->endColor = {0.8f, 0.8f, 0.8f, 0.0f};

  auto* enemy = root->AddComponent<EnemyController>();
  enemy->agent = agent;
  enemy->rigid = body;
  enemy->anim = animator;
  enemy->dieGroup = &dieGroup->transform();
  enemy->dieObjNormal = dieNormal;
  enemy->dieObjGun = dieGun;
  enemy->dieObjBazooka = dieBazooka;
  enemy->walkParticle = walk;
  // The rig was made before the controller, so this link can only be closed now.
  rig->character = enemy;

  // The eyes need their own object because a layer belongs to an object, and the root is already
  // on Enemy.
  GameObject* eyes = scene.CreateGameObject("Sight", &root->transform());
  eyes->layer = layerOf(SIGHT_LAYER, PhysicsLayers::Default);
  auto* sight = eyes->AddComponent<SphereCollider>();
  sight->isTrigger = true;
  sight->radius = kSightRadius;
  auto* rada = eyes->AddComponent<InteractRadaEnemy>();
  rada->controller = enemy;
  rada->sphereCollider = sight;
  rada->enviMask = SightMask(world);

  GameObject* range = scene.CreateGameObject("AttackRange", &root->transform());
  range->layer = layerOf(REACH_LAYER, PhysicsLayers::Default);
  auto* reach = range->AddComponent<SphereCollider>();
  reach->isTrigger = true;
  reach->radius = kReachRadius;
  range->AddComponent<InteractRadaPlayer>()->character = enemy;

  BuildHud(scene, root, enemy);
  return root;
}

const std::vector<CrewLook>& CrewTemplates::Looks() {
  // Red, the impostor's own colour, comes last: only the largest crews have a red member.
  static const std::vector<CrewLook> looks = {
      {"Crew_Blue", {0.18f, 0.38f, 0.92f, 1.0f}},   {"Crew_Green", {0.16f, 0.68f, 0.3f, 1.0f}},
      {"Crew_Yellow", {0.95f, 0.82f, 0.18f, 1.0f}}, {"Crew_Purple", {0.55f, 0.25f, 0.8f, 1.0f}},
      {"Crew_Orange", {0.96f, 0.5f, 0.12f, 1.0f}},  {"Crew_Cyan", {0.2f, 0.82f, 0.85f, 1.0f}},
      {"Crew_Pink", {0.95f, 0.45f, 0.7f, 1.0f}},    {"Crew_Red", {0.86f, 0.18f, 0.2f, 1.0f}},
  };
  return looks;
}

std::vector<ObjectPool::Factory> CrewTemplates::Factories() {
  std::vector<ObjectPool::Factory> out;
  for (const CrewLook& look : Looks()) {
    // The look is captured by value, so each factory carries its own name and colour. The
    // factories keep the order of Looks.
    out.emplace_back([look](Scene& scene, Transform* holder) { return Build(scene, holder, look); });
  }
  return out;
}

}  // namespace lurk
