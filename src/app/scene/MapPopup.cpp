// The map popup: opened from the in-game map button, it tells the camera and the touch input
// when it shows and hides; a tap anywhere closes it.
#include "app/scene/SceneScreens.h"
#include "app/scene/UIBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupMap.h"

namespace lurk {

void BuildMapPopup(SceneUI& ui) {
  using namespace ui;
  GameObject* root = Node(ui.canvas, "PopupMap", Anchor::Fill(), {0, 0}, {0, 0});
  Fill(root, {0.02f, 0.03f, 0.08f, 0.35f});
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.25f, 0.2f);
  auto* map = root->AddComponent<PopupMap>();
  Ref<PopupMap> ref(map);
  anim->OnStart().Add(CallbackList<void()>::Callback(map, [ref] {
    if (ref) ref->Ins_OnShow();
  }));
  anim->OnHideCompleted().Add(CallbackList<void()>::Callback(map, [ref] {
    if (ref) ref->Ins_OnHide();
  }));
  GameObject* frame = Node(root, "Frame", Anchor::At(0.5f, 0.5f), {0, 80}, {980, 1300});
  Panel(frame, {1, 1, 1, 0.08f}, 48);
  GameObject* title = Node(root, "Title", Anchor::At(0.5f, 0.5f), {0, 800}, {900, 120});
  Label(title, "Text", "MAP", 80, kGold, 4.0f);
  Button* close = TextButton(root, "CloseButton", Anchor::At(0.5f, 0.0f), {0, 180}, {400, 140}, kRed, "CLOSE", 60);
  Ref<UIAnimation> panel(anim);
  close->onClick.SetListener([panel] {
    if (panel) panel->Hide();
  });
  ui.flow->popupMap = anim;
}

}  // namespace lurk
