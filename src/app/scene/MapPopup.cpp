// The map popup: opened from the in-game map button, it shows the stage from above (the picture
// the rig's minimap camera draws while the map is open) and tells the camera and the touch input
// when it shows and hides.
#include "app/scene/SceneScreens.h"
#include "app/scene/UIBuilder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CameraController.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupMap.h"

namespace lurk {

namespace {

// The picture the minimap camera draws into; nullptr when the scene has no camera rig.
std::shared_ptr<Texture> MinimapPicture(Scene& scene) {
  auto* rig = scene.FindObjectOfType<CameraController>(true);
  GameObject* map = rig != nullptr ? rig->minimapCamera.Get() : nullptr;
  Camera* camera = map != nullptr ? map->GetComponent<Camera>() : nullptr;
  return camera != nullptr ? camera->targetTexture : nullptr;
}

}  // namespace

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
  if (std::shared_ptr<Texture> picture = MinimapPicture(ui.canvas->scene())) {
    GameObject* minimap = Node(frame, "Minimap", Anchor::At(0.5f, 0.5f), {0, -20}, {940, 940});
    auto* image = minimap->AddComponent<Image>();
    image->sprite = Sprite::FromTexture(std::move(picture), "Minimap");
    image->preserveAspect = true;
    image->raycastTarget = false;
  }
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
