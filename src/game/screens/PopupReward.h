// The reward popup: a closed gift (a coin sack or a skin) with a title and a description, claimed
// by watching a video or directly. Claiming shakes the gift, opens it with a burst, lets the reward
// rise and closes the popup a quarter of a second later. The main screen's free coins and the
// special offer after a few wins use it. One instance; the operations are static.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/WorldState.h"

namespace lurk {

class Button;
class CoinFly;
class GameObject;
class Image;
class Text;
class Transform;
class UIAnimation;

class PopupReward : public Component {
 public:
  using Action = std::function<void()>;

  UIAnimation* anim = nullptr;
  GameObject* giftCanvas = nullptr;
  Image* giftCover = nullptr;
  std::shared_ptr<Sprite> giftSpriteDefault;
  std::shared_ptr<Sprite> coinSpriteDefault;
  Transform* giftTransform = nullptr;
  GameObject* titleDesGroup = nullptr;
  Text* titleReward = nullptr;
  Text* descriptionReward = nullptr;
  GameObject* rewardCanvas = nullptr;
  Transform* rewardTransform = nullptr;
  CoinFly* rewardParticle = nullptr;
  Image* imageReward = nullptr;
  Button* claimButton = nullptr;
  Button* claimByAdsButton = nullptr;
  Button* selectButton = nullptr;
  Button* closeButton = nullptr;
  Action onClaim, onSelect, onHide;
  bool autoSelect = false;
  float timeHideOnClaim = 0.25f;
  bool isClaimed = false;
  // The gift's animation trigger last set ("Highlight" pulses the gift, "Idle" keeps it still).
  std::string giftTrigger;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    PopupReward* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static Transform* GiftTransform();
  static Transform* RewardTransform();

  // The coin offer; the second callback is the hide action.
  static void Show(Action onClaim, Action onHide, const std::string& title, const std::string& description,
                   bool autoSelect);
  static void Show(Action onClaim, Action onHide, const std::string& title, const std::string& description,
                   std::shared_ptr<Sprite> spriteCover, std::shared_ptr<Sprite> spriteReward,
                   bool autoSelect);
  static void Hide();
  static void Claim();

  void ShowReward(Action onClaim, Action onHide, const std::string& title, const std::string& description,
                  std::shared_ptr<Sprite> spriteCover, std::shared_ptr<Sprite> spriteReward, bool autoSelect);
  void Claim(float t);

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetTrigger(const std::string& trigger);
  void Open(float t);
  glm::vec3 giftRest_{0.0f};
  bool giftRestKnown_ = false;
  TweenHandle pulse_;
};

}  // namespace lurk
