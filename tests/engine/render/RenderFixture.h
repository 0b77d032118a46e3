// A hidden window on SDL's offscreen driver with our renderer, and a small stage to draw: a floor,
// darker walls, crew figures with a HUD above each and the impostor under a warm spot light.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace lurk::testing {

inline float Luma(std::uint32_t rgba) {
  // Red sits in the top byte and alpha in the lowest, which is ignored. The weights add up to 1,
  // so the result stays within 0 to 255: pure red, 0xFF0000FF, gives about 76.
  return 0.299f * static_cast<float>((rgba >> 24) & 0xFF) + 0.587f * static_cast<float>((rgba >> 16) & 0xFF) +
         0.114f * static_cast<float>((rgba >> 8) & 0xFF);
}

// A character-sized stand-in: a capsule 1.1 m tall standing on y = 0, in `colour`.
inline MeshPtr StandIn(glm::vec4 colour) {
  auto m = std::make_shared<Mesh>();
  // Lifting the capsule by half its height, 0.55 of 1.1, puts its lower end on y = 0.
  m->Append(*ProceduralMesh::Capsule(0.45f, 1.1f, 18), glm::translate(glm::mat4(1.0f), {0, 0.55f, 0}),
            colour);
  return m;
}

// A test first asserts ok(), then fills the world with BuildStage or with its own objects and
// camera, calls Draw, and reads the picture through At or AreaLuma, with Project turning world
// points into screen points.
struct RenderFixture {
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  RenderFixture() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    // A window that fails to open leaves both renderer and world null, while a failed renderer
    // still leaves a world. In either case ok() is false, and a test must stop there before
    // touching the world.
    if (!window.Open(o)) return;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) renderer.reset();
    world = std::make_unique<World>();
  }
  ~RenderFixture() {
    // World and renderer go before the window closes, because GL objects have to be freed while
    // their context still exists.
    world.reset();
    renderer.reset();
    window.Close();
  }
  bool ok() const { return renderer != nullptr; }

  int width() const { return window.DrawableWidth(); }
  int height() const { return window.DrawableHeight(); }

  GameObject* Object(const std::string& name, MeshPtr mesh, glm::vec4 color, glm::vec3 at,
                     GameObject* parent = nullptr) {
    GameObject* go =
        world->scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
    // The position is local, so with a parent it counts from that parent and not from the world's
    // origin.
    go->transform().localPosition = at;
    go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(color, name));
    return go;
  }

  GameObject* AddLight(const std::string& name, LightType type, glm::vec3 at, glm::vec3 color,
                       float intensity, float range) {
    GameObject* go = world->scene().CreateGameObject(name);
    go->transform().localPosition = at;
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return go;
  }

  // The room: 12 × 12 floor, walls around it, camera above and behind, a sun.
  void BuildStage(int crew = 3) {
    // The box is 0.2 thick and centred at -0.1, so its top lies at y = 0, where the figures stand.
    // The walls are centred at 1.25, half their height, for the same reason.
    Object("Floor", ProceduralMesh::Box({12, 0.2f, 12}), {0.62f, 0.66f, 0.72f, 1}, {0, -0.1f, 0});
    const glm::vec4 wall(0.25f, 0.28f, 0.36f, 1);
    Object("WallN", ProceduralMesh::Box({12, 2.5f, 0.4f}), wall, {0, 1.25f, 6});
    Object("WallS", ProceduralMesh::Box({12, 2.5f, 0.4f}), wall, {0, 1.25f, -6});
    Object("WallE", ProceduralMesh::Box({0.4f, 2.5f, 12}), wall, {6, 1.25f, 0});
    Object("WallW", ProceduralMesh::Box({0.4f, 2.5f, 12}), wall, {-6, 1.25f, 0});
    GameObject* cam = world->scene().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 11, -7};
    cam->transform().LookAt({0, 0, 0.5f});
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    sun = AddLight("Sun", LightType::Directional, {0, 10, 0}, {1, 0.97f, 0.92f}, 0.9f, 0)
              ->GetComponent<Light>();
    // A directional light needs just a direction, so the target is its own position plus the way
    // it should shine: down and slightly to the side.
    sun->transform()->LookAt(sun->transform()->position() + glm::vec3(0.3f, -1, 0.4f));

    // The colour is in the mesh and the material stays white, so the red is not tinted a second
    // time. The crew below are built the same way.
    impostor = Object("Impostor", StandIn({0.85f, 0.12f, 0.15f, 1}), {1, 1, 1, 1}, {0, 0, 0});
    impostor->GetComponent<MeshRenderer>()->blobShadow = true;
    // The spot starts at intensity 0, as do the crew lights; SetLightsOff raises them.
    impostorSpot = AddLight("ImpostorSpot", LightType::Spot, {0, 4, 0}, {1.0f, 0.8f, 0.55f}, 0.0f, 8)
                       ->GetComponent<Light>();
    impostorSpot->spotAngle = 50;
    impostorSpot->innerSpotAngle = 30;
    // The spot looks straight down, so an up vector along y would be parallel to its view. Passing
    // z keeps the orientation defined.
    impostorSpot->transform()->LookAt({0, 0, 0}, {0, 0, 1});
    const glm::vec4 colours[] = {
        {0.2f, 0.5f, 0.95f, 1}, {0.25f, 0.8f, 0.3f, 1}, {0.95f, 0.85f, 0.2f, 1}, {0.7f, 0.3f, 0.9f, 1}};
    for (int i = 0; i < crew; ++i) {
      // Three crew stand at x = -3.5, 0 and 3.5. A fourth would be at 7, beyond the wall at x = 6,
      // so tests that need everyone in the room keep to three.
      const glm::vec3 at(-3.5f + 3.5f * static_cast<float>(i), 0, 3.0f);
      GameObject* c = Object("Crew" + std::to_string(i), StandIn(colours[i % 4]), {1, 1, 1, 1}, at);
      c->GetComponent<MeshRenderer>()->blobShadow = true;
      crewMembers.push_back(c);
      crewLights.push_back(AddLight("CrewLight" + std::to_string(i), LightType::Point,
                                    at + glm::vec3(0, 1.4f, 0), {0.6f, 0.75f, 1.0f}, 0.0f, 3.0f)
                               ->GetComponent<Light>());
      // The HUD: a small world-space canvas above the head, facing like the camera.
      GameObject* hud = world->scene().CreateGameObject("Hud", &c->transform());
      hud->transform().localPosition = {0, 1.7f, 0};
      // At this scale the 120 by 40 canvas measures 1.2 by 0.4 in the world, small enough to sit
      // above one head.
      hud->transform().localScale = glm::vec3(0.01f);
      auto* canvas = hud->AddComponent<Canvas>();
      canvas->renderMode = CanvasRenderMode::WorldSpace;
      hud->GetComponent<RectTransform>()->sizeDelta = {120, 40};
      hud->AddComponent<Billboard>();
      GameObject* bar = world->scene().CreateGameObject("Bar", &hud->transform());
      bar->AddComponent<RectTransform>()->Stretch();
      bar->AddComponent<Image>()->color = {0.1f, 0.95f, 0.2f, 1};
      // The list holds the green bars, not the canvases that carry them.
      huds.push_back(bar);
    }
  }

  // Needs BuildStage first, since sun and impostorSpot are null until then. Passing false restores
  // the sun's 0.9 and puts the other lights back to 0, but also sets an ambient colour that
  // BuildStage leaves alone.
  void SetLightsOff(bool off) {
    RenderScene& s = RenderScene::For(*world);
    s.ambientColor = off ? glm::vec3(0.04f, 0.05f, 0.12f) : glm::vec3(0.42f, 0.45f, 0.52f);
    sun->intensity = off ? 0.0f : 0.9f;
    impostorSpot->intensity = off ? 2.5f : 0.0f;
    for (Light* l : crewLights) l->intensity = off ? 1.2f : 0.0f;
  }

  std::shared_ptr<Texture> Draw() {
    // Stepping before rendering lets changes made since the last call take effect in this picture.
    // Each call therefore also moves the world on by one step.
    world->Step();
    renderer->RenderNow(*world, width(), height());
    return renderer->Capture();
  }

  // Pixel at a screen point (y up).
  static std::uint32_t At(const Texture& t, glm::vec2 p) {
    // Texture rows count from the top, so y is flipped: in a picture 480 high, y = 0 reads row 479
    // and y = 479 reads row 0. Fractions are cut off, and the point must lie inside the picture.
    return t.GetPixel(static_cast<int>(p.x), t.height() - 1 - static_cast<int>(p.y));
  }
  glm::vec2 Project(glm::vec3 worldPoint) const {
    return glm::vec2(camera->WorldToScreenPoint(worldPoint, glm::vec2(width(), height())));
  }
  // Average brightness of a small square around a screen point.
  static float AreaLuma(const Texture& t, glm::vec2 p, int r = 3) {
    // The default r = 3 averages 7 by 7 = 49 pixels, so the point has to be at least r pixels from
    // each edge.
    float sum = 0;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx, ++n) sum += Luma(At(t, p + glm::vec2(dx, dy)));
    return sum / static_cast<float>(n);
  }

  // Keeps the picture under build/ when a test fails (or always with LURK_KEEP_SHOTS=1), for a
  // person to look at.
  static void KeepOnFailure(const Texture& t, const std::string& name) {
    // HasFailure knows just the checks made so far, so call this after the last one. For the
    // environment variable it matters whether it is set, not what it holds.
    if (!::testing::Test::HasFailure() && std::getenv("LURK_KEEP_SHOTS") == nullptr) return;
    std::filesystem::create_directories("visual-failures");
    Renderer::WritePng(t, "visual-failures/" + name + ".png");
  }

  Window window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<World> world;
  // These pointers, and those in the lists below, refer to objects that belong to the world. They
  // must not be used once it is reset.
  Camera* camera = nullptr;
  Light* sun = nullptr;
  Light* impostorSpot = nullptr;
  GameObject* impostor = nullptr;
  std::vector<GameObject*> crewMembers;
  std::vector<Light*> crewLights;
  std::vector<GameObject*> huds;
};

}  // namespace lurk::testing
