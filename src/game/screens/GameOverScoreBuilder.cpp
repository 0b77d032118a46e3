// The result screen's running score of the attempt, with its combo, under the gift bar.
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIScore.h"
#include "game/ui/UIBuilder.h"

namespace lurk {

UIScore* MakeGameOverScore(GameObject* screen) {
  using namespace ui;
  // One line: "SCORE 1234", and the stage's best beside it for the player to beat.
  GameObject* root = Node(screen, "Score", Anchor::At(0.5f, 0.5f), {0, -370}, {900, 90});
  auto* score = root->AddComponent<UIScore>();
  GameObject* caption = Node(root, "Caption", Anchor{{0, 0}, {0.36f, 1}}, {0, 0}, {0, 0});
  Label(caption, "Text", "SCORE", 48, kWhite, 3.0f)->alignment = TextAnchor::MiddleRight;
  score->scoreText = Label(root, "Value", "0", 56, kGold, 3.0f);
  score->scoreText->rectTransform()->anchorMin = {0.36f, 0.0f};
  score->scoreText->rectTransform()->anchoredPosition = {24, 0};
  score->scoreText->alignment = TextAnchor::MiddleLeft;
  score->comboText = Label(root, "Combo", "1", 48, kOrange, 3.0f);
  score->comboText->rectTransform()->anchorMin = {0.8f, 0.0f};
  score->comboText->gameObject()->SetActive(false);
  GameObject* best = Node(root, "Best", Anchor{{0.66f, 0}, {1, 1}}, {0, 0}, {0, 0});
  score->bestText = Label(best, "Text", "", 40, {0.85f, 0.88f, 0.95f, 1.0f}, 3.0f);
  score->bestText->alignment = TextAnchor::MiddleLeft;
  score->bestText->gameObject()->SetActive(false);
  return score;
}

}  // namespace lurk
