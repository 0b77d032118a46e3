// The settings popup: music, sound and vibration switches, each remembered across launches.
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIVibrate.h"
#include "game/util/OnOffToggle.h"

namespace lurk {

namespace {

// One row: the name on the left, a switch on the right (green knob when on).
Toggle* SwitchRow(GameObject* box, const std::string& name, const std::string& caption, float y) {
  using namespace kit;
  GameObject* row = Node(box, name, Anchor::At(0.5f, 1.0f), {0, y}, {760, 150});
  GameObject* label = Node(row, "Caption", Anchor::Fill(), {-130, 0}, {-260, 0});
  Text* text = Label(label, "Text", caption, 64);
  text->alignment = TextAnchor::MiddleLeft;
  return Switch(row, "Switch", Anchor::At(1.0f, 0.5f), {-120, 0}, {220, 110}, {55, 52.0f, 52.0f, 2.0f});
}

// Keeps a stored switch and its control in step both ways.
void Bind(OnOffToggle* setting, Toggle* control) {
  if (setting == nullptr || control == nullptr) return;
  control->SetIsOnWithoutNotify(setting->isOn());
  Ref<OnOffToggle> ref(setting);
  control->onValueChanged.AddListener([ref](bool isOn) {
    if (ref) ref->SetIsOn(isOn);
  });
  Ref<Toggle> controlRef(control);
  setting->onValueChanged.Add(CallbackList<void(bool)>::Callback(control, [controlRef](bool isOn) {
    if (controlRef) controlRef->SetIsOnWithoutNotify(isOn);
  }));
}

}  // namespace

UIAnimation* MakeSettingsPopup(GameObject* canvas, OnOffToggle* music, OnOffToggle* sound) {
  using namespace kit;
  GameObject* root = Node(canvas, "Settings", Anchor::Fill(), {0, 0}, {0, 0});
  Flat(root, kDim);
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.25f, 0.2f);
  GameObject* box = Node(root, "Box", Anchor::At(0.5f, 0.5f), {0, 0}, {900, 900});
  Panel(box, kPanel, 48);
  GameObject* title = Node(box, "Title", Anchor::At(0.5f, 1.0f), {0, -100}, {800, 120});
  Label(title, "Text", "SETTINGS", 80, kGold, 4.0f);
  Bind(music, SwitchRow(box, "Music", "Music", -260));
  Bind(sound, SwitchRow(box, "Sound", "Sound", -430));
  Toggle* vibration = SwitchRow(box, "Vibration", "Vibration", -600);
  // The switch reads its stored state when it wakes: key and control are set before that.
  vibration->gameObject()->SetActive(false);
  auto* vibrate = vibration->gameObject()->AddComponent<UIVibrate>();
  vibrate->key = "VibrateToggle";
  vibrate->toggle = vibration;
  vibration->gameObject()->SetActive(true);
  Button* close =
      TextButton(box, "CloseButton", Anchor::At(0.5f, 0.0f), {0, 120}, {400, 140}, kRed, "CLOSE", 60);
  Ref<UIAnimation> panel(anim);
  close->onClick.SetListener([panel] {
    if (panel) panel->Hide();
  });
  return anim;
}

}  // namespace lurk
