// The impostor as the player sees it is never hidden by the interface: on a small phone, a tall
// phone and a desktop window, every frame of play projects the impostor's figure to a box on the
// screen and looks at every piece of the screen interface drawn over it (toasts, the hint line,
// the stage name, the counters, the KILL buttons, the item buttons). A piece that shows more than
// half its colour over the figure for longer than a quick fade is a fault. The world-space bars
// over the crew's heads are part of the stage and the joystick sits under the player's own
// finger, so neither counts.
//
// Two runs per screen: a thumb walks the impostor to the north wall and along it (then round the
// other walls) while toasts keep coming up, the fresh profile's first hints and the stage name
// showing (the item buttons whole on the screen first); and the win bot plays a stage from the main
// screen to its result.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/PlayerController.h"
#include "game/screens/InGameItems.h"
#include "game/ui/ToastCenter.h"
#include "game/ui/UIToast.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

constexpr float kOpaque = 0.5f;  // a piece showing more than this much of its colour hides what is under it
constexpr float kGraceSeconds = 0.25f;  // a piece may take this long to get out of the way
// The figure: about 1.1 m tall with the lure and a hat, fins and brims about 0.7 m across.
constexpr float kFigureHalfWidth = 0.35f;
constexpr float kFigureHeight = 1.25f;

struct Screen {
  const char* name;
  glm::vec2 pixels;
};
const Screen kScreens[] = {{"540x960", {540, 960}}, {"1080x2340", {1080, 2340}}, {"1280x720", {1280, 720}}};

std::string PathOf(const GameObject& go) {
  std::string path = go.name;
  for (const Transform* t = go.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

bool FigureOnScreen(World& world, glm::vec2 screen, glm::vec2& lo, glm::vec2& hi) {
  const PlayerController* player = world.scene().FindObjectOfType<PlayerController>();
  const Camera* camera = Camera::Main(world);
  if (player == nullptr || camera == nullptr) return false;
  const glm::vec3 feet = player->transform()->position();
  lo = glm::vec2(1e9f);
  hi = glm::vec2(-1e9f);
  for (const float x : {-kFigureHalfWidth, kFigureHalfWidth}) {
    for (const float y : {0.0f, kFigureHeight}) {
      for (const float z : {-kFigureHalfWidth, kFigureHalfWidth}) {
        const glm::vec3 s = camera->WorldToScreenPoint(feet + glm::vec3(x, y, z), screen);
        if (s.z <= 0.0f) return false;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
      }
    }
  }
  return true;
}

// What covers the figure, piece by piece, and for how long without a break.
struct Watch {
  std::map<std::string, float> running;  // seconds each piece has covered the figure until now
  std::map<std::string, float> longest;
  std::map<std::string, std::string> where;  // the impostor's box when the longest stretch ended
  int framesLooked = 0;

  void Visit(const Transform& t, glm::vec2 lo, glm::vec2 hi, std::map<std::string, bool>& now) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.name == "Joystick") return;
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
      float shown = 0.0f;
      for (const auto& c : go.components()) {
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g != nullptr && g->enabled())
          shown = std::max(shown, rt->placedAlpha * g->color.a);
      }
      if (shown > kOpaque) {
        glm::vec2 a(1e9f), b(-1e9f);
        for (const glm::vec3& c : rt->CanvasCorners()) {
          a = glm::min(a, glm::vec2(c));
          b = glm::max(b, glm::vec2(c));
        }
        if (a.x < hi.x && b.x > lo.x && a.y < hi.y && b.y > lo.y) now[PathOf(go)] = true;
      }
    }
    for (const Transform* child : t.children()) Visit(*child, lo, hi, now);
  }

  void Look(World& world, glm::vec2 screen) {
    const GameState state = GameStateManager::CurrentState();
    if (state != GameState::Play) {
      running.clear();
      return;
    }
    glm::vec2 lo, hi;
    if (!FigureOnScreen(world, screen, lo, hi)) return;
    ++framesLooked;
    std::map<std::string, bool> now;
    std::vector<Canvas*> canvases;
    world.scene().FindObjectsOfType(canvases);
    for (const Canvas* canvas : canvases) {
      if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay || !canvas->isActiveAndEnabled())
        continue;
      const Transform* p = canvas->transform()->parent();
      if (p != nullptr && p->gameObject().GetComponentInParent<Canvas>() != nullptr)
        continue;  // drawn by its parent
      Visit(*canvas->transform(), lo, hi, now);
    }
    const float dt = world.time().unscaledDeltaTime;
    for (auto it = running.begin(); it != running.end();) {
      it = now.count(it->first) != 0 ? std::next(it) : running.erase(it);
    }
    for (const auto& [path, on] : now) {
      float& r = running[path];
      r += dt;
      if (r > longest[path]) {
        longest[path] = r;
        char box[96];
        std::snprintf(box, sizeof box, "figure (%.0f..%.0f, %.0f..%.0f)", lo.x, hi.x, lo.y, hi.y);
        where[path] = box;
      }
    }
  }

  // Every piece that stayed over the figure past the grace, one line each.
  std::string Faults() const {
    std::string out;
    for (const auto& [path, seconds] : longest) {
      if (seconds <= kGraceSeconds) continue;
      char line[64];
      std::snprintf(line, sizeof line, " %.2f s, ", seconds);
      out += "\n  " + path + ":" + line + where.at(path);
    }
    return out;
  }
};

glm::vec4 ScreenRect(const GameObject& go) {
  glm::vec2 a(1e9f), b(-1e9f);
  for (const glm::vec3& c : go.GetComponent<RectTransform>()->CanvasCorners()) {
    a = glm::min(a, glm::vec2(c));
    b = glm::max(b, glm::vec2(c));
  }
  return {a, b};
}

// Every item button whole on the screen, its badge too, and none on the coin counter or another.
void ExpectItemsOnScreen(World& world, glm::vec2 screen) {
  const GameObject* coins = UIPath::Find(world.scene(), "Canvas/CoinDisplay");
  ASSERT_NE(coins, nullptr);
  std::vector<glm::vec4> seen{ScreenRect(*coins)};
  for (const InGameItem& item : InGameItems()) {
    const GameObject* button = UIPath::Find(world.scene(), std::string("Canvas/InGameScreen/") + item.name);
    ASSERT_NE(button, nullptr) << item.name;
    ASSERT_TRUE(button->activeInHierarchy()) << item.name;
    glm::vec4 r = ScreenRect(*button);
    if (const Transform* badge = button->transform().Find("Video")) {
      const glm::vec4 b = ScreenRect(badge->gameObject());
      r = {glm::min(glm::vec2(r), glm::vec2(b)), glm::max(glm::vec2(r.z, r.w), glm::vec2(b.z, b.w))};
    }
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= screen.x && r.w <= screen.y)
        << item.name << " off the screen: " << r.x << ".." << r.z << ", " << r.y << ".." << r.w;
    for (const glm::vec4& o : seen) {
      EXPECT_FALSE(r.x < o.z && r.z > o.x && r.y < o.w && r.w > o.y) << item.name << " lies on another piece";
    }
    seen.push_back(r);
  }
}

struct ScreenRun {
  test::ScratchFolder folder;
  std::unique_ptr<World> world;
  glm::vec2 screen;

  explicit ScreenRun(glm::vec2 pixels) : screen(pixels) {
    DataFolder::SetPathForTests(folder.Path());
    Settings::Main().DeleteAll();  // a fresh profile: the first game's hints show
    Log::SetLevel(LogLevel::Warning);
    WorldOptions o;
    o.headless = true;
    o.seed = 5;
    world = std::make_unique<World>(o);
    BuildMainScene(*world);
    UISystem::For(*world).SetScreenSize(screen);
    TouchInput::Of(*world).screenSize = screen;
    world->Step();
  }
  ~ScreenRun() {
    world.reset();
    Settings::Main().DeleteAll();
  }
  bool StepUntil(GameState wanted, int frames, Watch* watch = nullptr) {
    for (int i = 0; i < frames && GameStateManager::CurrentState() != wanted; ++i) Step(watch);
    return GameStateManager::CurrentState() == wanted;
  }
  void Step(Watch* watch) {
    world->Step();
    if (watch != nullptr) watch->Look(*world, screen);
  }
};

TEST(ImpostorUncovered, AlongTheWallsWithToastsUpNothingStaysOverTheImpostor) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    ScreenRun run(s.pixels);
    ASSERT_TRUE(run.StepUntil(GameState::Idle, 60 * 30));
    // A deep stage, so the follow camera travels right up to its north wall.
    for (const auto& stage : DataManager::StagesAsset->list) {
      if (stage && stage->id == "Stage_14") DataManager::CurrentStage(stage);
    }
    GameStateManager::LoadGame(false);
    ASSERT_TRUE(run.StepUntil(GameState::Play, 60 * 30));
    World& world = *run.world;
    for (int i = 0; i < 30; ++i) run.Step(nullptr);  // the controls come in
    ExpectItemsOnScreen(world, s.pixels);
    // The walk is about the picture: nobody reports the impostor.
    for (EnemyController* e : world.scene().FindObjectOfType<EnemiesManager>(true)->enemies) {
      if (auto* eyes = e->gameObject()->GetComponentInChildren<InteractRadaEnemy>(true))
        eyes->ignoreScan = true;
    }
    // The thumb on the joystick, low on the screen's left half, pushing one way at a time.
    const glm::vec2 anchor(s.pixels.x * 0.4f, s.pixels.y * 0.3f);
    const float reach = 60.0f * s.pixels.y / 960.0f;
    TouchInput& touch = TouchInput::Of(world);
    touch.BeginFinger(1, anchor);
    Watch watch;
    const glm::vec2 pushes[] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    const float seconds[] = {5.0f, 3.0f, 5.0f, 4.0f};
    int frame = 0;
    for (int leg = 0; leg < 4 && GameStateManager::CurrentState() == GameState::Play; ++leg) {
      touch.MoveFinger(1, anchor + pushes[leg] * reach);
      for (int i = 0; i < static_cast<int>(seconds[leg] * 60.0f); ++i, ++frame) {
        // Something to tell the player every second and a half, as play does.
        if (frame % 90 == 0) UIToast::ShowNotice("Something to tell you!");
        if (frame % 90 == 45) ToastCenter::Show("HIGH SCORE");
        run.Step(&watch);
      }
    }
    touch.EndFinger(1);
    EXPECT_GT(watch.framesLooked, 60 * 14);
    EXPECT_EQ(watch.Faults(), "") << "over the impostor at " << s.name;
  }
}

std::vector<std::string> results;

// The bot's thumb plays the same on every screen (it drags the same share of it), so the stage
// takes about as long at every size.
TEST(ImpostorUncovered, TheWinBotPlaysAStageWithNothingOverTheImpostor) {
  std::vector<float> times;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    ScreenRun run(s.pixels);
    results.clear();
    AttachStageRun(*run.world, "Stage_3", "win", [](const std::string& line) { results.push_back(line); });
    Watch watch;
    for (int i = 0; i < 60 * 90 && !run.world->quitRequested(); ++i) run.Step(&watch);
    EXPECT_GT(watch.framesLooked, 60 * 5);
    EXPECT_EQ(watch.Faults(), "") << "over the impostor at " << s.name;
    ASSERT_FALSE(results.empty()) << "no result at " << s.name;
    const std::string& line = results.front();
    EXPECT_NE(line.find("outcome=complete"), std::string::npos) << line;
    const std::size_t at = line.find("time=");
    ASSERT_NE(at, std::string::npos) << line;
    times.push_back(std::stof(line.substr(at + 5)));
  }
  for (const float t : times) EXPECT_LT(t, times.front() * 1.5f + 2.0f) << "the win took " << t << " s here";
}

}  // namespace
}  // namespace lurk
