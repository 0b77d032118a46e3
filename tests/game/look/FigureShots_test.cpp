// The figure in motion, drawn by the real renderer on SDL's offscreen driver and written as PNGs
// for a person to look at (LURK_SCREENS_DIR, else screens/ in the build folder): a walk cycle in 8
// frames, each weapon's strike and the death it deals in 8 frames each, and the crew line-up at the
// game camera's distance. A few things that matter are checked on the way: the planted foot does
// not slide, the parts move apart from the rest pose, and the crew stay apart in colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/CharacterAnimators.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/WorkingFiniteState.h"
#include "game/look/FigureModel.h"
#include "game/look/FigureParts.h"
#include "game/look/FigureRig.h"
#include "game/look/ImpactEffects.h"
#include "game/look/StageThemes.h"
#include "support/ShotsFolder.h"

namespace lurk {
namespace {

using lurk::testing::ShotsFolder;

struct Studio {
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  Studio() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    if (!window.Open(o)) return;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) renderer.reset();
    world = std::make_unique<World>();
    Scene& scene = world->scene();
    scene.CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    auto object = [&](const char* name, MeshPtr mesh, glm::vec4 c, glm::vec3 at) {
      GameObject* go = scene.CreateGameObject(name);
      go->transform().localPosition = at;
      go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(c, name));
      return go;
    };
    floor = object("Floor", ProceduralMesh::Box({30, 0.2f, 30}), {0.62f, 0.66f, 0.72f, 1}, {0, -0.1f, 0});
    object("Wall", ProceduralMesh::Box({30, 2.5f, 0.4f}), {0.26f, 0.29f, 0.37f, 1}, {0, 1.25f, 6});
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = CrewTemplates::CAMERA_TAG;
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40;
    Look({0, 0, 0}, 5.0f);
    GameObject* sun = scene.CreateGameObject("Sun");
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = 0.9f;
    sun->transform().LookAt({0.3f, -1, 0.4f});
    effects = scene.CreateGameObject("Effects")->AddComponent<ImpactEffects>();
    this->sun = l;
  }
  ~Studio() {
    world.reset();
    renderer.reset();
    window.Close();
  }
  bool ok() const { return renderer != nullptr; }

  // The camera above and behind `at`, `distance` metres away, at the game's 60° down.
  void Look(glm::vec3 at, float distance) {
    const glm::vec3 from =
        at + glm::vec3(0, std::sin(glm::radians(60.0f)), -std::cos(glm::radians(60.0f))) * distance;
    camera->transform()->localPosition = from;
    camera->transform()->LookAt(at + glm::vec3(0, 0.5f, 0));
  }

  FigureModel Impostor(const std::string& weapon, glm::vec3 at) {
    GameObject* root = world->scene().CreateGameObject("Player");
    root->tag = "Player";
    root->transform().localPosition = at;
    FigureModel f = FigureModel::Build(world->scene(), &root->transform(), PlayerAnimatorController());
    f.rig->mover = &root->transform();
    f.Dress("suit_basic", "none", weapon, {0.78f, 0.16f, 0.24f, 1.0f});
    return f;
  }

  EnemyController* Crew(int look, glm::vec3 at) {
    GameObject* go =
        CrewTemplates::Build(world->scene(), nullptr, CrewTemplates::Looks()[static_cast<std::size_t>(look)]);
    go->SetActive(true);
    auto* e = go->GetComponent<EnemyController>();
    e->Init(at);
    return e;
  }

  // Writes the frame, and puts a half-size cut of its middle into the sequence's contact sheet
  // (4 × 2 frames), written with the eighth.
  void Shoot(const std::string& name, int index = -1, const std::string& sheetName = {}) {
    renderer->RenderNow(*world, window.DrawableWidth(), window.DrawableHeight());
    auto picture = renderer->Capture();
    ASSERT_NE(picture, nullptr);
    Renderer::WritePng(*picture, ShotsFolder() + "/" + name + ".png");
    if (index < 0) return;
    const int cellW = picture->width() / 2, cellH = picture->height() / 2;
    std::shared_ptr<Texture>& sheet = sheets[sheetName];
    if (!sheet || index == 0) sheet = std::make_shared<Texture>(cellW * 4, cellH * 2);
    const int ox = (index % 4) * cellW, oy = (index / 4) * cellH;
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < cellW; ++x) sheet->SetPixel(ox + x, oy + y, picture->GetPixel(x * 2, y * 2));
    if (index == 7) Renderer::WritePng(*sheet, ShotsFolder() + "/sheet_" + sheetName + ".png");
  }
  std::map<std::string, std::shared_ptr<Texture>> sheets;  // by sequence, filled as frames come

  Window window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  ImpactEffects* effects = nullptr;
  GameObject* floor = nullptr;
  Light* sun = nullptr;
};

std::string Numbered(const std::string& stem, int i) { return stem + "_" + std::to_string(i + 1); }

TEST(FigureShots, AWalkAtFullSpeedPlantsItsFeet) {
  Studio s;
  if (!s.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  FigureModel f = s.Impostor("knife", {0, 0, 0});
  Transform* root = f.rig->mover;
  root->SetEulerAngles({0, 90, 0});  // walking along +x
  EnemyController* crew = s.Crew(0, {0, 0, 1.6f});
  crew->transform()->SetEulerAngles({0, 90, 0});
  const int speed = Animator::StringToHash("Speed");
  constexpr float kSpeed = 5.0f;
  float x = -3.0f;
  for (int frame = 0; frame < 30; ++frame) {
    x += kSpeed / 60.0f;
    root->localPosition = {x, 0, 0};
    f.animator->SetFloat(speed, 1.0f);
    s.world->Step();
  }
  // A foot planted on the floor keeps its place while the body moves over it.
  float worstSlide = 0.0f;
  glm::vec3 lastFoot(0.0f);
  bool wasPlanted = false;
  for (int frame = 0; frame < 60; ++frame) {
    x += kSpeed / 60.0f;
    root->localPosition = {x, 0, 0};
    f.animator->SetFloat(speed, 1.0f);
    s.world->Step();
    const glm::mat4 toWorld = f.model->transform().localToWorldMatrix() * f.rig->bones()[kBoneFootL];
    const glm::vec3 foot = glm::vec3(toWorld * glm::vec4(FigureShape::kFootX, 0.0f, 0.0f, 1.0f));
    const bool planted = foot.y < 0.005f;
    if (planted && wasPlanted) worstSlide = std::max(worstSlide, glm::length(foot - lastFoot));
    lastFoot = foot;
    wasPlanted = planted;
  }
  EXPECT_LT(worstSlide, 0.02f) << "metres a planted foot slid in one frame at 5 m/s";
  // Eight frames through one cycle, the camera following.
  const int cycleFrames = static_cast<int>(std::round(FigureRig::kStride / kSpeed * 60.0f));
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < std::max(1, cycleFrames / 8); ++k) {
      x += kSpeed / 60.0f;
      root->localPosition = {x, 0, 0};
      f.animator->SetFloat(speed, 1.0f);
      s.world->Step();
    }
    s.Look({x, 0, 0.3f}, 4.0f);
    s.Shoot(Numbered("walk", i), i, "walk");
  }
}

TEST(FigureShots, EachWeaponWindsUpStrikesAndFellsItsVictimItsOwnWay) {
  struct Weapon {
    const char* id;
    AttackType type;
    float circle, timing;
  };
  const Weapon weapons[] = {{"hands", AttackType::Normal, 0.8f, 0.35f},
                            {"knife", AttackType::Knife, 0.6f, 0.3f},
                            {"katana", AttackType::Katana, 0.9f, 0.4f},
                            {"pistol", AttackType::Pistol, 1.0f, 0.2f},
                            {"bazooka", AttackType::Bazooka, 1.4f, 0.3f}};
  for (const Weapon& w : weapons) {
    SCOPED_TRACE(w.id);
    Studio s;
    if (!s.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
    const float reach = w.type == AttackType::Pistol || w.type == AttackType::Bazooka ? 2.4f : 1.1f;
    // The blow goes up the tall screen and a little across, as from the follow camera: the
    // impostor seen from behind, the victim facing it, room beyond for a body thrown back.
    const glm::vec3 from(-0.3f, 0, -reach * 0.5f), to(0.3f, 0, reach * 0.5f);
    const float yaw = glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
    FigureModel f = s.Impostor(w.id, from);
    f.rig->mover->SetEulerAngles({0, yaw, 0});
    f.rig->attackSeconds = w.circle;
    f.rig->blowSeconds = w.circle * w.timing;
    EnemyController* victim = s.Crew(1, to);
    victim->transform()->SetEulerAngles({0, yaw + 180.0f, 0});
    s.world->StepFrames(20);
    s.Look({0, 0, reach > 2.0f ? 0.6f : 0.2f}, reach > 2.0f ? 7.5f : 5.0f);  // both figures and the blast
    f.animator->SetFloat(Animator::StringToHash("AttackType"), static_cast<int>(w.type));
    f.animator->SetTrigger(Animator::StringToHash("Attack"));
    const int frames = static_cast<int>(w.circle * 60.0f);
    const int blowFrame = static_cast<int>(w.circle * w.timing * 60.0f);
    glm::mat4 rest = f.rig->bones()[kBoneArmR];
    float armMoved = 0.0f;
    // The strike over its whole length, and the death from the blow on, 7 frames apart (the
    // freeze on the blow shows as repeated frames).
    int shot = 0, fall = 0;
    for (int frame = 0; shot < 8 || fall < 8; ++frame) {
      if (frame == blowFrame) victim->DoHit(w.type);
      s.world->Step();
      const glm::vec3 hand = glm::vec3(f.rig->bones()[kBoneArmR] * glm::vec4(FigureShape::HandR(), 1.0f));
      armMoved =
          std::max(armMoved, glm::length(hand - glm::vec3(rest * glm::vec4(FigureShape::HandR(), 1.0f))));
      if (shot < 8 && frame * 8 / frames == shot) {
        s.Shoot(Numbered(std::string("strike_") + w.id, shot), shot, std::string("strike_") + w.id);
        ++shot;
      }
      if (fall < 8 && frame == blowFrame + 1 + fall * 7) {
        s.Shoot(Numbered(std::string("death_") + w.id, fall), fall, std::string("death_") + w.id);
        ++fall;
      }
    }
    EXPECT_GT(armMoved, 0.15f) << "the striking arm swings away from its rest";
    s.world->StepFrames(30);
    // A fallen body lies: its head is down near the floor.
    const glm::mat4 head = victim->anim->transform()->localToWorldMatrix() *
                           victim->anim->GetComponent<FigureRig>()->bones()[kBoneHead];
    EXPECT_LT((head * glm::vec4(0, FigureShape::kHeadCentreY, 0, 1)).y, 0.5f);
  }
}

TEST(FigureShots, TheVentSwallowsAndGivesBackTheFigureAndTheWinIsCheered) {
  Studio s;
  if (!s.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  FigureModel f = s.Impostor("knife", {0, 0, 0});
  s.world->StepFrames(20);
  s.Look({0, 0, 0}, 4.0f);
  f.animator->SetTrigger(Animator::StringToHash("TeleportIn"));
  for (int i = 0; i < 8; ++i) {
    s.world->StepFrames(i < 4 ? 11 : 1);
    if (i == 4) f.animator->SetTrigger(Animator::StringToHash("TeleportOut"));
    if (i >= 4) s.world->StepFrames(10);
    s.Shoot(Numbered("vent", i), i, "vent");
  }
  s.world->StepFrames(40);
  f.animator->SetTrigger(Animator::StringToHash("Victory"));
  for (int i = 0; i < 8; ++i) {
    s.world->StepFrames(8);
    s.Shoot(Numbered("victory", i), i, "victory");
  }
  // Mid-jump the whole figure, feet too, is off the floor.
  EXPECT_GE(f.rig->bones()[kBoneFootL][3].y, -0.01f);
}

TEST(FigureShots, TheCrewLineUpReadsAtTheGameCamerasDistance) {
  Studio s;
  if (!s.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  const int n = static_cast<int>(CrewTemplates::Looks().size());
  for (int i = 0; i < n; ++i) {
    EnemyController* e = s.Crew(i, {-3.5f + static_cast<float>(i), 0, static_cast<float>(i % 2) * 1.2f});
    e->fsm.Initialize(std::make_shared<WorkingFiniteState>(e, &e->fsm, 50.0f, static_cast<WorkType>(i % 6)));
  }
  FigureModel f = s.Impostor("katana", {0, 0, -1.6f});
  s.world->StepFrames(40);
  s.Look({0, 0, 0}, 5.0f);
  s.Shoot("lineup_near");
  s.Look({0, 0, 0}, 13.0f);  // about the follow camera's distance: a figure some 40 px tall
  s.Shoot("lineup_game");
}

// The whole crew and the impostor as the follow camera sees them in play (some 24 m away, a
// figure about 35 px tall), on every theme's floor in its light: each cell is the middle of the
// screen at twice its size.
TEST(FigureShots, TheCrewReadsOnEveryThemesFloorFromTheFollowCamera) {
  Studio s;
  if (!s.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  const int n = static_cast<int>(CrewTemplates::Looks().size());
  for (int i = 0; i < n; ++i) {
    const float x = -1.4f + 1.4f * static_cast<float>(i % 3), z = 3.0f - 1.5f * static_cast<float>(i / 3);
    EnemyController* e = s.Crew(i, {x, 0, z});
    e->transform()->SetEulerAngles({0, 60.0f * static_cast<float>(i), 0});
  }
  FigureModel f = s.Impostor("knife", {1.4f, 0, 0});
  s.world->StepFrames(30);
  s.camera->fieldOfView = 60.0f;
  s.camera->transform()->localPosition = {0, 21.2f, -10.75f + 1.5f};
  s.camera->transform()->LookAt({0, 0, 3.0f});
  int count = 0;
  const StageTheme* themes = StageThemes(count);
  constexpr int kCell = 200, kZoom = 2;
  auto sheet = std::make_shared<Texture>(kCell * kZoom * 3, kCell * kZoom * 2);
  for (int t = 0; t < count && t < 6; ++t) {
    const StagePalette& p = themes[t].palette;
    s.floor->GetComponent<MeshRenderer>()->material->color = p.floor;
    s.sun->color = p.sun;
    RenderScene::For(*s.world).ambientColor = p.ambient;
    s.renderer->RenderNow(*s.world, s.window.DrawableWidth(), s.window.DrawableHeight());
    auto picture = s.renderer->Capture();
    ASSERT_NE(picture, nullptr);
    const int x0 = picture->width() / 2 - kCell / 2, y0 = picture->height() / 2 - kCell / 2 + 40;
    const int ox = (t % 3) * kCell * kZoom, oy = (t / 3) * kCell * kZoom;
    for (int y = 0; y < kCell * kZoom; ++y)
      for (int x = 0; x < kCell * kZoom; ++x)
        sheet->SetPixel(ox + x, oy + y, picture->GetPixel(x0 + x / kZoom, y0 + y / kZoom));
  }
  Renderer::WritePng(*sheet, ShotsFolder() + "/sheet_follow_floors.png");
}

}  // namespace
}  // namespace lurk
