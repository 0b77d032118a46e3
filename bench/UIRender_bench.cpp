// Frame costs of the interface and the stage picture: the UI pass (layout, draw lists, raycast
// list) of the busiest screen (a shop grid of 24 items in a scroll view with a tab strip and a
// coin bar), the CPU part of a stage frame with 12 crew and their HUDs, and a whole GL frame of
// that stage on the offscreen driver (draw calls per frame), with allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/look/FigureParts.h"
#include "support/BenchWindow.h"
#include "support/CountingAllocator.h"

namespace lurk {
namespace {

// Two scene builders feed benchmarks that go from a bare UI refresh, through a whole world step,
// to a step followed by GL rendering. The builders create parents before children, because a child
// is attached through its parent's transform at creation; a null parent puts the object at the
// root of the scene. Each benchmark builds its scene and runs a few frames before the timed loop,
// so start-up work stays out of the times and the allocation counts. Counters are filled after the
// loop, from totals or from the state the last frame left.
GameObject* Node(World& w, const std::string& name, GameObject* parent, glm::vec2 size) {
  GameObject* go = w.scene().CreateGameObject(name, parent != nullptr ? &parent->transform() : nullptr);
  go->AddComponent<RectTransform>()->sizeDelta = size;
  return go;
}

// Labels start as 200 x 60 boxes, whatever the text. The returned Text lets the caller reach the
// RectTransform on the same object and move the label.
Text* Label(World& w, GameObject* parent, const std::string& text, float size) {
  GameObject* go = Node(w, "Label", parent, {200, 60});
  auto* t = go->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->outlineWidth = 3;
  return t;
}

// The shop: coin bar, two tabs, a scroll view with a grid of 24 items (panel, icon, name, price, lock).
void BuildShop(World& w) {
  GameObject* canvas = w.scene().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* shop = Node(w, "ShopScreen", canvas, {0, 0});
  shop->GetComponent<RectTransform>()->Stretch();
  shop->AddComponent<Image>()->color = {0.1f, 0.12f, 0.2f, 1};
  GameObject* bar = Node(w, "CoinBar", shop, {1000, 140});
  bar->GetComponent<RectTransform>()->anchoredPosition = {0, 850};
  bar->AddComponent<Image>()->sprite = ProceduralSprites::RoundedRect(32);
  bar->GetComponent<Image>()->type = ImageType::Sliced;
  auto* row = bar->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  Node(w, "Coin", bar, {100, 100})->AddComponent<Image>()->sprite = ProceduralSprites::Icon("coin");
  Label(w, bar, "<color=#FFD23F>12,450</color>", 64);
  for (int i = 0; i < 2; ++i) {
    GameObject* tab = Node(w, "Tab" + std::to_string(i), shop, {480, 120});
    // The tabs land at x = -250 and x = 250. At a width of 480 that leaves 20 units between them.
    tab->GetComponent<RectTransform>()->anchoredPosition = {-250.0f + 500.0f * static_cast<float>(i), 680};
    tab->AddComponent<Image>();
    tab->AddComponent<CanvasGroup>();
    tab->AddComponent<Button>();
    Label(w, tab, i == 0 ? "SKINS" : "WEAPONS", 56);
  }
  GameObject* view = Node(w, "ScrollView", shop, {1000, 1300});
  view->GetComponent<RectTransform>()->anchoredPosition = {0, -150};
  view->AddComponent<RectMask2D>();
  view->AddComponent<Image>()->color = {0, 0, 0, 0.2f};
  GameObject* content = Node(w, "Content", view, {1000, 0});
  // Pivot and both anchors sit at the top centre, so the content hangs from the top edge of the
  // view and grows downwards as its height changes. With a centred pivot, growth would push the
  // first row up and out of the mask.
  content->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
  content->GetComponent<RectTransform>()->anchorMin =
      content->GetComponent<RectTransform>()->anchorMax = {0.5f, 1.0f};
  auto* grid = content->AddComponent<GridLayoutGroup>();
  // Three cells and two gaps take 3 * 310 + 2 * 20 = 970 of the 1000 units of width. The 24 items
  // then fill 8 rows, 8 * 380 + 7 * 20 = 3180 units high against a view of 1300, so part of the
  // grid lies outside the mask.
  grid->cellSize = {310, 380};
  grid->spacing = {20, 20};
  grid->constraintCount = 3;
  // The content was created with height 0; the fitter takes the height from what the grid prefers,
  // so changing the number of items needs no new size here.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  for (int i = 0; i < 24; ++i) {
    GameObject* item = Node(w, "Item" + std::to_string(i), content, {310, 380});
    auto* bg = item->AddComponent<Image>();
    bg->sprite = ProceduralSprites::RoundedRect(32);
    bg->type = ImageType::Sliced;
    item->AddComponent<Button>();
    Node(w, "Icon", item, {200, 200})->AddComponent<Image>()->sprite = ProceduralSprites::Icon("star");
    Label(w, item, "Skin " + std::to_string(i + 1), 44)->GetComponent<RectTransform>()->anchoredPosition = {
        0, -120};
    // Prices run from 250 to 6000, and the size tag puts two font sizes into one label, so these
    // texts go through the rich text path as the coin bar does.
    Label(w, item, "<size=36>x</size>" + std::to_string(250 * (i + 1)), 48)
        ->GetComponent<RectTransform>()
        ->anchoredPosition = {0, -165};
    // Items 0, 3, 6 and so on to 21 get a lock, 8 of the 24.
    if (i % 3 == 0)
      Node(w, "Lock", item, {80, 80})->AddComponent<Image>()->sprite = ProceduralSprites::Icon("lock");
  }
}

void BM_UIPassBusiestScreen(benchmark::State& state) {
  World world;
  BuildShop(world);
  UISystem& ui = UISystem::For(world);
  ui.SetScreenSize({1080, 1920});
  // Set before the warm-up frames, so that the first building of the lists happens there and not
  // inside the counted loop.
  ui.buildDrawLists = true;
  world.StepFrames(3);
  const bench::AllocationScope allocations;
  // Refresh is called directly instead of stepping the world, which keeps other components out of
  // the time. Nothing changes between iterations, so this is the cost of an unchanged screen.
  for (auto _ : state) ui.Refresh();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
  state.counters["elements"] = static_cast<double>(ui.lastElementCount());
  std::size_t vertices = 0, batches = 0;
  for (const Canvas* c : ui.canvases()) {
    vertices += c->drawList.vertices.size();
    batches += c->drawList.commands.size();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["batches"] = static_cast<double>(batches);
  // What the renderer makes of those batches: draw calls of the screen pass.
  UIBatch merged;
  // The merge comes after the loop and after the allocation count was read, so it adds to neither
  // result.
  for (const Canvas* c : ui.canvases()) merged.Add(c->drawList);
  state.counters["drawCalls"] = static_cast<double>(merged.calls.size());
}
BENCHMARK(BM_UIPassBusiestScreen)->Unit(benchmark::kMicrosecond);

// The same pass headless (no draw lists), as the bot and the scripted runs have it every frame:
// with nothing changed, no element is laid out again.
void BM_UIPassBusiestScreenHeadless(benchmark::State& state) {
  World world;
  BuildShop(world);
  UISystem& ui = UISystem::For(world);
  ui.SetScreenSize({1080, 1920});
  world.StepFrames(3);
  for (auto _ : state) ui.Refresh();
  // Allows a check that this run covers as many elements as the one with draw lists, without which
  // the two times can't be compared.
  state.counters["elements"] = static_cast<double>(ui.lastElementCount());
}
BENCHMARK(BM_UIPassBusiestScreenHeadless)->Unit(benchmark::kMicrosecond);

// The stage: a floor, walls, 12 crew with a HUD each, the impostor, a sun and 13 point lights.
void BuildStage(World& w) {
  auto mat = [](glm::vec4 c) { return Material::Make(c); };
  // Takes the mesh by value and moves it into the renderer. The blob shadow is on by default, and
  // the object is returned so that callers can turn it off, rotate the object or hang children on
  // it.
  auto object = [&](const std::string& name, MeshPtr mesh, glm::vec4 c, glm::vec3 at) {
    GameObject* go = w.scene().CreateGameObject(name);
    go->transform().localPosition = at;
    go->AddComponent<MeshRenderer>(std::move(mesh), mat(c))->blobShadow = true;
    return go;
  };
  // Centred at y = -0.1 with a thickness of 0.2, the floor has its top at y = 0, the height at
  // which the figures are placed.
  object("Floor", ProceduralMesh::Box({20, 0.2f, 20}), {0.6f, 0.65f, 0.7f, 1}, {0, -0.1f, 0})
      ->GetComponent<MeshRenderer>()
      ->blobShadow = false;
  for (int i = 0; i < 4; ++i) {
    // Quarter turns: the walls stand at z = 10, x = 10, z = -10 and x = -10. Each is rotated by
    // the same angle, so its long side follows an edge of the 20 x 20 floor.
    const float a = static_cast<float>(i) * 1.5707963f;
    object("Wall", ProceduralMesh::Box({20, 2.5f, 0.4f}), {0.25f, 0.28f, 0.36f, 1},
           {10 * std::sin(a), 1.25f, 10 * std::cos(a)})
        ->transform()
        .SetEulerAngles({0, glm::degrees(a), 0});
  }
  GameObject* cam = w.scene().CreateGameObject("Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 12, -8};
  cam->transform().LookAt({0, 0, 0});
  cam->AddComponent<Camera>();
  GameObject* sun = w.scene().CreateGameObject("Sun");
  sun->AddComponent<Light>()->type = LightType::Directional;
  sun->transform().LookAt({0.3f, -1, 0.4f});
  object("Impostor", FigureParts::Crew({0.85f, 0.1f, 0.15f, 1}, {1.0f, 0.95f, 0.7f, 1.0f}), {1, 1, 1, 1},
         {0, 0, 0});
  for (int i = 0; i < 12; ++i) {
    // Two rows of six, with x from -7.5 to 7.5 in steps of 3. Crew 7, for example, has column 1
    // and stands at x = -4.5, z = -3.
    const glm::vec3 at(-7.5f + 3.0f * static_cast<float>(i % 6), 0, i < 6 ? 4.0f : -3.0f);
    // The red part rises from 0.2 to 0.86, so each crew member asks for a differently coloured
    // figure, while the material stays white.
    GameObject* crew = object(
        "Crew",
        FigureParts::Crew({0.2f + 0.06f * static_cast<float>(i), 0.5f, 0.9f, 1}, {1.0f, 0.95f, 0.7f, 1.0f}),
        {1, 1, 1, 1}, at);
    GameObject* light = w.scene().CreateGameObject("CrewLight", &crew->transform());
    light->transform().localPosition = {0, 1.4f, 0};
    light->AddComponent<Light>()->range = 3;
    GameObject* hud = w.scene().CreateGameObject("Hud", &crew->transform());
    hud->transform().localPosition = {0, 1.7f, 0};
    // Scales interface units to the world: the 120 x 60 canvas becomes 1.2 x 0.6 units above the
    // head.
    hud->transform().localScale = glm::vec3(0.01f);
    hud->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    // No RectTransform is added to the HUD here; it is expected to come with the Canvas, so the
    // Canvas must be added first.
    hud->GetComponent<RectTransform>()->sizeDelta = {120, 60};
    hud->AddComponent<Billboard>();
    GameObject* bar = Node(w, "Bar", hud, {110, 20});
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillAmount = 0.6f;
    fill->color = {0, 1, 0, 1};
    Node(w, "Icon", hud, {40, 40})->AddComponent<Image>()->sprite = ProceduralSprites::Icon("work", 64);
    Node(w, "Attack", hud, {60, 60})->AddComponent<Button>();
  }
}

void BM_StageFrameCpu12Crew(benchmark::State& state) {
  World world;
  BuildStage(world);
  UISystem& ui = UISystem::For(world);
  ui.SetScreenSize({540, 960});
  ui.buildDrawLists = true;
  world.StepFrames(3);
  const bench::AllocationScope allocations;
  // A full step, so the time holds the updates of all components as well as the UI, but no
  // rendering.
  for (auto _ : state) world.Step();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StageFrameCpu12Crew)->Unit(benchmark::kMicrosecond);

void BM_StageFrameGl12Crew(benchmark::State& state) {
  Window window;
  if (!bench::OpenBenchWindow(window)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    // The inner block makes the world and then the renderer go away before the window is closed,
    // while the GL context still exists.
    Renderer renderer;
    renderer.Init();
    World world;
    BuildStage(world);
    if (state.range(0) != 0) BuildShop(world);  // the shop over the stage: a worst case for draw calls
    world.StepFrames(2);
    // The driver compiles its shader variants during the first frames.
    for (int i = 0; i < 5; ++i) renderer.RenderNow(world, window.DrawableWidth(), window.DrawableHeight());
    const bench::AllocationScope allocations;
    for (auto _ : state) {
      world.Step();
      renderer.RenderNow(world, window.DrawableWidth(), window.DrawableHeight());
      window.Present();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                        static_cast<double>(state.iterations()));
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    // A rate counter divides by elapsed time: 600 iterations in 2 seconds show as 300. UseRealTime
    // makes that wall time, so waiting for the driver counts too.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  window.Close();
}
// Argument 0: the stage with its HUDs; 1: the shop screen drawn over it as well.
BENCHMARK(BM_StageFrameGl12Crew)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
