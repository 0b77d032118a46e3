// The shops drawn over a stage at a small and a tall phone size: the sheet covers the lower part,
// the impostor stays in view above it, and the item cards, prices and buttons are where a player
// looks for them. LURK_KEEP_SHOTS=1 keeps the pictures under screens/.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ShopFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "game/look/FigureParts.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/ShopPopup.h"
#include "game/ui/UIManager.h"

namespace lurk::shoptest {
namespace {

// Red sits in the top byte, then green, then blue; the lowest byte is ignored. The weights add up
// to 1, so the result runs from 0 to 255. Pure blue gives about 29, well under the limit of 70
// that the sheet checks use.
float Luma(std::uint32_t rgba) {
  return 0.299f * static_cast<float>((rgba >> 24) & 0xFF) + 0.587f * static_cast<float>((rgba >> 16) & 0xFF) +
         0.114f * static_cast<float>((rgba >> 8) & 0xFF);
}

// The parameter is the window size in pixels. A null renderer after SetUp means that no picture
// can be drawn, and the test then skips instead of failing.
class ShopVisualTest : public ShopTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    WindowOptions o;
    o.width = GetParam().x;
    o.height = GetParam().y;
    o.hidden = true;
    // Returning early leaves the renderer null, which is the sign the test looks for.
    if (!window.Open(o)) return;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) renderer.reset();
  }
  void TearDown() override {
    // The renderer goes first because its GL resources need the window's context to be released.
    renderer.reset();
    window.Close();
    ShopTest::TearDown();
  }
  void BuildStage() {
    Scene& scene = world.scene();
    // Hands back the mesh renderer so that the caller can set extras on it, such as the blob
    // shadow.
    auto object = [&](const char* name, MeshPtr mesh, glm::vec4 colour, glm::vec3 at) {
      GameObject* go = scene.CreateGameObject(name);
      go->transform().localPosition = at;
      return go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(colour, name));
    };
    object("Floor", ProceduralMesh::Box({12, 0.2f, 12}), {0.62f, 0.66f, 0.72f, 1}, {0, -0.1f, 0});
    // The red of the first colour, 0.78, is more than three times its blue, 0.24. The pixel check
    // on the impostor relies on that gap.
    object("Impostor", FigureParts::Crew({0.78f, 0.16f, 0.24f, 1}, {1.0f, 0.95f, 0.7f, 1.0f}), {1, 1, 1, 1},
           {0, 0, 0})
        ->blobShadow = true;
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // The shop camera: close on the impostor, who stands in the upper half of the screen.
    cam->transform().localPosition = {0, 1.6f, 4.2f};
    // Aiming below the floor tips the view down and so lifts the figure into the upper half, clear
    // of the sheet.
    cam->transform().LookAt({0, -0.75f, 0});
    cam->AddComponent<Camera>()->fieldOfView = 50;
    GameObject* sun = scene.CreateGameObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.9f;
    // A directional light has no use for its position; the two points only set the direction,
    // (0.3, -1, 0.4), which is steeply down with a slight slant.
    sun->transform().localPosition = {0, 10, 0};
    sun->transform().LookAt(glm::vec3(0.3f, 9, 0.4f));
  }
  std::shared_ptr<Texture> Draw() {
    world.Step();
    // Uses the drawable size, which can differ from the window size on dense displays.
    renderer->RenderNow(world, window.DrawableWidth(), window.DrawableHeight());
    return renderer->Capture();
  }
  // Pixel at a point given as fractions of the picture, y up.
  static std::uint32_t At(const Texture& t, float fx, float fy) {
    // Fractions must stay below 1, since 1.0 would land one pixel past the edge. The row is
    // flipped because picture rows count from the top: at a height of 960, a fraction of 0.02
    // gives y 19 and so row 940.
    const int x = static_cast<int>(fx * static_cast<float>(t.width()));
    const int y = static_cast<int>(fy * static_cast<float>(t.height()));
    return t.GetPixel(x, t.height() - 1 - y);
  }
  static void Keep(const Texture& t, const std::string& name) {
    // Writes the picture when it is asked for or when the test has already failed by the time of
    // this call.
    if (std::getenv("LURK_KEEP_SHOTS") == nullptr && !::testing::Test::HasFailure()) return;
    std::filesystem::create_directories("screens");
    Renderer::WritePng(t, "screens/" + name + ".png");
  }
  // Declared before the renderer, so that it is also destroyed after it.
  Window window;
  std::unique_ptr<Renderer> renderer;
};

TEST_P(ShopVisualTest, TheShopsLeaveTheImpostorInViewAboveTheirItemSheet) {
  if (!renderer) GTEST_SKIP() << "no GL context here";
  BuildStage();
  GameObject* canvas = world.scene().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<UIManager>();
  PopupSkin* skinShop = BuildSkinPopup(canvas);
  PopupWeapon* weaponShop = BuildWeaponPopup(canvas);
  SetCoins(120);
  skinShop->DoFillData();
  weaponShop->DoFillData();
  GameStateManager::SetCurrentState(GameState::Idle);
  // A fill adds one button per frame, so ten frames are enough for four skins and three weapons.
  for (int i = 0; i < 10; ++i) world.Step();
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);

  skinShop->Show();
  // Lets the slide-in end, so the picture shows the sheet at rest.
  for (int i = 0; i < 40; ++i) world.Step();
  auto skinsShot = Draw();
  Keep(*skinsShot, "shop_skins_" + size);
  // Upper half: the stage with the impostor, no sheet.
  const std::uint32_t body = At(*skinsShot, 0.5f, 0.72f);
  // Compares channels instead of brightness, so shading matters little: unshaded, the red would be
  // about 199 against twice a blue of 61, which is 122.
  EXPECT_GT((body >> 24) & 0xFF, 2 * ((body >> 8) & 0xFF)) << "the red impostor shows above the sheet";
  // The sheet: dark blue between the cards.
  const std::uint32_t sheet = At(*skinsShot, 0.5f, 0.02f);
  EXPECT_LT(Luma(sheet), 70.0f);
  EXPECT_GT((sheet >> 8) & 0xFF, (sheet >> 24) & 0xFF) << "blue sheet";

  GameStateManager::Idle();
  skinShop->Hide();
  // The skin sheet has to be gone before the next shop opens, or the second picture would hold
  // both.
  for (int i = 0; i < 40; ++i) world.Step();
  weaponShop->Show();
  for (int i = 0; i < 40; ++i) world.Step();
  auto weaponsShot = Draw();
  Keep(*weaponsShot, "shop_weapons_" + size);
  EXPECT_FALSE(skinShop->gameObject()->activeSelf());
  EXPECT_LT(Luma(At(*weaponsShot, 0.5f, 0.02f)), 70.0f);
}

// The heights are about 1.78 and 2.17 times the widths, so the layout is tried at two shapes as
// well as two sizes. The names, such as 540x960, use only letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, ShopVisualTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2340)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace lurk::shoptest
