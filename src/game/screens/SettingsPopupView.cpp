/*
 * Builds the settings popup and opens or closes it on request. BuildSettingsPopup lays out fixed
 * rows, takes over the music and sound objects handed in, makes a vibration switch of its own and
 * leaves the finished popup in a file-level reference. ShowSettingsPopup and HideSettingsPopup
 * take no arguments and work through that reference, so the build has to come first.
 */
#include "game/screens/SettingsPopupView.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/PanelBuilder.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIVibrate.h"
#include "game/util/OnOffToggle.h"

namespace lurk {

namespace {

Ref<UIAnimation> popup;

constexpr glm::vec2 kSwitchSize{230, 104};
// The label is 420 wide around -150 and so ends at 60, while the 230 wide switch around 220 begins
// at 105, which leaves a gap of 45.
constexpr float kSwitchX = 220.0f;

void RowLabel(GameObject* box, const char* name, const char* text, float y) {
  GameObject* go = ui::Centered(box, name, {-150, y}, {420, 110});
  Text* label = ui::Label(go, 60);
  label->alignment = TextAnchor::MiddleLeft;
  label->SetText(text);
}

// Moves an existing switch object into the row and gives it its on-screen switch.
void AdoptSwitch(GameObject* box, OnOffToggle* toggle, float y) {
  GameObject* go = toggle->gameObject();
  go->transform().SetParent(&box->transform(), false);
  auto* rt = go->GetComponent<RectTransform>();
  if (rt == nullptr) rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->anchoredPosition = {kSwitchX, y};
  rt->sizeDelta = kSwitchSize;
  // An object that already has a Toggle keeps it with its listeners, so adopting it again adds no
  // second one.
  if (go->GetComponent<Toggle>() == nullptr) {
    Toggle* control = ui::MakeSwitch(go);
    // The switch object may have started already (it lives from the first frame): bind now.
    control->SetIsOnWithoutNotify(toggle->isOn());
    if (toggle->started()) {
      // The listener tests this reference before use, as the control may outlive the OnOffToggle.
      Ref<OnOffToggle> self(toggle);
      control->onValueChanged.AddListener([self](bool on) {
        if (self) self->SetIsOn(on);
      });
    }
  }
}

}  // namespace

UIAnimation* BuildSettingsPopup(GameObject* canvas, OnOffToggle* musicToggle, OnOffToggle* soundToggle) {
  UIAnimation* anim = ui::PopupRoot(canvas, "SettingsPopup");
  ui::PlaceUnderOverlays(anim->gameObject());
  GameObject* box = ui::Centered(anim->gameObject(), "Box", {0, 0}, {860, 920});
  ui::Panel(box, ui::kPanel, 48);
  Text* title = ui::Label(ui::Node(box, "Title", {0, 1}, {1, 1}, {0, -100}, {-80, 130}), 80, ui::kGold, 4.0f);
  title->SetText("SETTINGS");

  // Rows sit at fixed heights 150 apart, so a missing switch leaves its place empty and the others
  // do not move up.
  if (musicToggle != nullptr) {
    RowLabel(box, "MusicLabel", "Music", 190);
    AdoptSwitch(box, musicToggle, 190);
  } else {
    Log::Warning("[Settings] no music switch");
  }
  if (soundToggle != nullptr) {
    RowLabel(box, "SoundLabel", "Sound", 40);
    AdoptSwitch(box, soundToggle, 40);
  } else {
    Log::Warning("[Settings] no sound switch");
  }
  RowLabel(box, "VibrateLabel", "Vibration", -110);
  GameObject* vibrate = ui::Centered(box, "VibrateToggle", {kSwitchX, -110}, kSwitchSize);
  ui::MakeSwitch(vibrate);
  vibrate->AddComponent<UIVibrate>();

  Button* close = ui::MakeButton(box, "CloseButton", {0, -330}, {380, 130}, ui::kAccent, "Close", 56);
  close->onClick.AddListener([] { HideSettingsPopup(); });
  popup = anim;
  return anim;
}

void ShowSettingsPopup() {
  if (UIAnimation* a = popup.Get()) {
    // A popup on its way out may be reopened, but a press while it is up or coming up is ignored,
    // so the animation does not start over.
    if (a->Status() == UIAnimStatus::IsHide || a->Status() == UIAnimStatus::IsAnimationHide) a->Show();
    return;
  }
  Log::Warning("[Settings] no settings popup in this scene");
}

void HideSettingsPopup() {
  if (UIAnimation* a = popup.Get()) {
    if (a->Status() == UIAnimStatus::IsShow || a->Status() == UIAnimStatus::IsAnimationShow) a->Hide();
  }
}

}  // namespace lurk
