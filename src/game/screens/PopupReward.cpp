/*
 * Runs one reward offer from the closed gift to the fade-out. The static Show calls hand over to
 * ShowReward on the live instance, which resets the panel, stores the callbacks, wires the buttons
 * and starts the show animation. Claim then shakes the gift and Open swaps it for the rising
 * reward, after which the popup either waits for the select button or closes on a timer. The
 * static calls have no effect until Awake has set the instance. onSelect is not an argument of
 * Show: it keeps whatever was assigned to it from outside.
 */
#include "game/screens/PopupReward.h"

#include <algorithm>
#include <cctype>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/screens/CoinFly.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIVibrate.h"

namespace lurk {

namespace {

void SetShown(Component* c, bool on) {
  if (c != nullptr) c->gameObject()->SetActive(on);
}

RectTransform* RectOf(Transform* t) {
  return t != nullptr ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

Transform* PopupReward::GiftTransform() { return instance != nullptr ? instance->giftTransform : nullptr; }
Transform* PopupReward::RewardTransform() {
  return instance != nullptr ? instance->rewardTransform : nullptr;
}

void PopupReward::Show(Action onClaim, Action onHide, const std::string& title,
                       const std::string& description, bool autoSelect) {
  if (instance == nullptr) return;
  // The coin picture goes in as the cover, so when it is set the gift stays still instead of
  // pulsing. The null reward picture hides imageReward.
  instance->ShowReward(std::move(onClaim), std::move(onHide), title, description, instance->coinSpriteDefault,
                       nullptr, autoSelect);
}

void PopupReward::Show(Action onClaim, Action onHide, const std::string& title,
                       const std::string& description, std::shared_ptr<Sprite> spriteCover,
                       std::shared_ptr<Sprite> spriteReward, bool autoSelect) {
  if (instance == nullptr) return;
  instance->ShowReward(std::move(onClaim), std::move(onHide), title, description, std::move(spriteCover),
                       std::move(spriteReward), autoSelect);
}

void PopupReward::Hide() {
  if (instance == nullptr) return;
  if (instance->onHide) {
    // The copy keeps the running callback alive even if it shows another offer, which replaces
    // onHide.
    Action hide = instance->onHide;  // stays set until the next ShowReward
    hide();
  }
  if (instance->anim != nullptr) instance->anim->Hide();
}

void PopupReward::Claim() {
  if (instance != nullptr) instance->Claim(0.25f);
}

void PopupReward::SetTrigger(const std::string& trigger) {
  giftTrigger = trigger;
  // A pulse loops without end, so it is killed before the scale is reset; its next step would undo
  // the reset.
  pulse_.Kill();
  if (giftTransform == nullptr) return;
  giftTransform->localScale = glm::vec3(1.0f);
  if (trigger != "Highlight") return;
  Ref<GameObject> gift(&giftTransform->gameObject());
  pulse_ = world()
               .tweens()
               .To(1.0f, 1.08f, 0.45f,
                   [gift](float s) {
                     if (GameObject* g = gift.Get()) g->transform().localScale = glm::vec3(s, s, 1.0f);
                   })
               .SetLoops(-1, LoopType::Yoyo)
               .SetUpdate(true)
               .SetTarget(giftTransform);
}

void PopupReward::ShowReward(Action claim, Action hide, const std::string& title,
                             const std::string& description, std::shared_ptr<Sprite> spriteCover,
                             std::shared_ptr<Sprite> spriteReward, bool autoSel) {
  if (titleReward != nullptr) {
    SetShown(titleReward, !title.empty());
    if (!title.empty()) titleReward->SetText(Upper(title));
  }
  if (descriptionReward != nullptr) {
    SetShown(descriptionReward, !description.empty());
    if (!description.empty()) descriptionReward->SetText(description);
  }
  const bool hasCover = spriteCover != nullptr;
  if (giftCover != nullptr) {
    giftCover->sprite = hasCover ? spriteCover : giftSpriteDefault;
    SetShown(giftCover, true);
  }
  if (imageReward != nullptr) {
    imageReward->sprite = spriteReward;
    SetShown(imageReward, spriteReward != nullptr);
  }
  if (giftCanvas != nullptr) giftCanvas->SetActive(true);
  if (rewardCanvas != nullptr) rewardCanvas->SetActive(false);
  if (RectTransform* gift = RectOf(giftTransform)) {
    // The resting place is read once, at the first show. Later shows stop a shake still running
    // and put the gift back there; otherwise a shake cut short would leave it off centre and Claim
    // would take that as its rest.
    if (!giftRestKnown_) {
      giftRest_ = glm::vec3(gift->anchoredPosition, 0.0f);
      giftRestKnown_ = true;
    }
    world().tweens().Kill(gift);
    gift->anchoredPosition = glm::vec2(giftRest_);
  }
  // Stored before the buttons are set up, since which of them show depends on onClaim and
  // autoSelect.
  onClaim = std::move(claim);
  onHide = std::move(hide);
  autoSelect = autoSel;

  if (claimByAdsButton != nullptr) {
    // A press runs onClaim alone; the gift stays shut until something calls Claim.
    claimByAdsButton->onClick.SetListener([this] {
      if (onClaim) {
        Action c = onClaim;
        c();
      }
    });
    SetShown(claimByAdsButton, static_cast<bool>(onClaim));
  }
  if (claimButton != nullptr) {
    claimButton->onClick.SetListener([this] {
      if (onSelect) onSelect();
      autoSelect = true;
      Claim(0.25f);
    });
    // At most one claim button shows: the ad one needs onClaim, this one needs it empty.
    SetShown(claimButton, !onClaim && onSelect && !autoSelect);
  }
  if (selectButton != nullptr) {
    selectButton->onClick.SetListener([] {
      if (instance != nullptr && instance->onSelect) instance->onSelect();
      PopupReward::Hide();
    });
    SetShown(selectButton, !autoSelect);
  }
  if (closeButton != nullptr) {
    closeButton->onClick.SetListener([] { PopupReward::Hide(); });
    SetShown(closeButton, !autoSelect);
  }
  if (anim == nullptr) return;
  Ref<PopupReward> self(this);
  anim->Show(
      nullptr,
      [self, hasCover] {
        PopupReward* p = self.Get();
        if (p == nullptr) return;
        p->SetTrigger(hasCover ? "Idle" : "Highlight");
        if (p->autoSelect) p->Claim(0.25f);
      },
      true);
}

void PopupReward::Claim(float t) {
  UIVibrate::Vibrate();
  SetShown(claimButton, false);
  SetShown(claimByAdsButton, false);
  SetShown(selectButton, false);
  // The pulse is tagged with the Transform and the shake with the RectTransform, so one kill by
  // target would not stop both.
  pulse_.Kill();
  RectTransform* gift = RectOf(giftTransform);
  if (gift != nullptr) world().tweens().Kill(gift);
  // The reverse of the test in Open: the close button goes when the popup will close on its timer
  // and stays when the player still has to choose.
  if (closeButton != nullptr && (autoSelect || !onSelect)) SetShown(closeButton, false);
  if (gift == nullptr) {
    Open(t);
    return;
  }
  Ref<RectTransform> giftRef(gift);
  // Read after the old shake is killed and used as the base for each offset, so the shaking does
  // not drift. With t at 0.25 it lasts 0.75 s.
  const glm::vec2 rest = gift->anchoredPosition;
  Ref<PopupReward> self(this);
  world()
      .tweens()
      .Shake(
          [giftRef, rest](glm::vec3 offset) {
            if (RectTransform* g = giftRef.Get()) g->anchoredPosition = rest + glm::vec2(offset);
          },
          3.0f * t, glm::vec3(10.0f, 10.0f, 0.0f), 10, 90.0f, true, true)
      .SetUpdate(true)
      .SetTarget(gift)
      .OnComplete([self, t] {
        if (PopupReward* p = self.Get()) p->Open(t);
      });
}

void PopupReward::Open(float t) {
  SoundManager::Play("sfx_unlock");
  if (giftCanvas != nullptr) giftCanvas->SetActive(false);
  if (rewardParticle != nullptr) rewardParticle->Emit(12, rewardTransform, giftTransform);
  RectTransform* reward = RectOf(rewardTransform);
  if (reward != nullptr) {
    world().tweens().Kill(reward);
    // Size and position are set before the reward is switched on, so it first appears at half size
    // where the gift was.
    rewardTransform->localScale = glm::vec3(0.5f, 0.5f, 1.0f);
    if (RectTransform* gift = RectOf(giftTransform)) reward->anchoredPosition = gift->anchoredPosition;
  }
  if (rewardCanvas != nullptr) rewardCanvas->SetActive(true);
  if (reward != nullptr) {
    Ref<RectTransform> r(reward);
    // The reward rises from the gift's height to y 150 while it grows to full size. Starting at y
    // 40, halfway through (k = 0.5) the scale is 0.75 and y is 40 + 110 * 0.5 = 95.
    const glm::vec2 from = reward->anchoredPosition;
    world()
        .tweens()
        .Progress(
            [r, from](float k) {
              RectTransform* rt = r.Get();
              if (rt == nullptr) return;
              const float s = 0.5f + 0.5f * k;
              rt->gameObject()->transform().localScale = glm::vec3(s, s, 1.0f);
              rt->anchoredPosition = {from.x, from.y + (150.0f - from.y) * k};
            },
            t)
        .SetUpdate(true)
        .SetTarget(reward);
  }
  if (!autoSelect && onSelect) {
    SetShown(selectButton, true);
    return;
  }
  Ref<PopupReward> self(this);
  // The timer starts together with the rise and both take 0.25 s by default, so the popup begins
  // to close as the reward arrives. Its target lets OnDestroy cancel it.
  world()
      .tweens()
      .DelayedCall(timeHideOnClaim,
                   [self] {
                     PopupReward* p = self.Get();
                     if (p == nullptr) return;
                     if (p->onSelect) p->onSelect();
                     PopupReward::Hide();
                   })
      .SetUpdate(true)
      .SetTarget(this);
}

void PopupReward::Awake() {
  instance = this;
  if (anim == nullptr) anim = GetComponent<UIAnimation>();
}

void PopupReward::OnDestroy() {
  world().tweens().Kill(this);
  pulse_.Kill();
  // A popup that woke later may have taken over the instance, and must not be cleared.
  if (instance == this) instance = nullptr;
}

}  // namespace lurk
