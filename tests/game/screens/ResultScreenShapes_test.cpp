// The result screen keeps its shape on every screen: on a small and a tall phone, a desktop window
// and a full-HD browser window, each piece of the win screen (the ribbon, the coins won, the
// multiplier offer, the next gift's bar, the score, NEXT and MAIN MENU) lies whole on the screen
// and none lies on another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

const GameObject* Named(const Transform& t, const std::string& name) {
  if (t.gameObject().name == name && t.gameObject().activeInHierarchy()) return &t.gameObject();
  for (const Transform* child : t.children()) {
    if (const GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}

glm::vec4 OnScreen(const GameObject& go) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& c : go.GetComponent<RectTransform>()->CanvasCorners()) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo, hi};
}

TEST(ResultScreenShapes, EveryPieceOfTheWinScreenIsWholeAndApartAtEverySize) {
  const glm::vec2 sizes[] = {{540, 960}, {1080, 2340}, {1280, 720}, {1920, 1080}};
  const char* pieces[] = {"Ribbon", "CoinRow",    "ScaleCoinGroup", "RewardBar",
                          "Score",  "NextButton", "BackButton"};
  for (const glm::vec2 size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    ScreensWorld w(size);
    MakeCoinDisplay(w.canvas);
    UIGameOver* screen = MakeGameOverScreen(w.canvas);
    MakeGameOverScore(screen->gameObject());
    w.Step();
    GameStateManager::Init();
    GameStateManager::Ready();
    GameStateManager::Play();
    GameStateManager::WaitComplete();
    GameStateManager::Complete();
    screen->Show(GameState::Complete, Payload());
    w.Run(1.0f);
    std::vector<std::pair<std::string, glm::vec4>> placed;
    for (const char* name : pieces) {
      const GameObject* go = Named(*screen->transform(), name);
      ASSERT_NE(go, nullptr) << name << " is not shown";
      const glm::vec4 r = OnScreen(*go);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= size.x && r.w <= size.y)
          << name << " leaves the screen: " << r.x << ".." << r.z << ", " << r.y << ".." << r.w;
      for (const auto& [other, o] : placed) {
        EXPECT_FALSE(r.x < o.z && r.z > o.x && r.y < o.w && r.w > o.y) << name << " lies on " << other;
      }
      placed.emplace_back(name, r);
    }
  }
}

}  // namespace
}  // namespace lurk
