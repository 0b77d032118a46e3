// The map popup: opened from the in-game map button, it shows the whole stage from above (the
// picture the rig's minimap camera draws while the map is open, framed on the stage each time the
// map opens) and tells the camera and the touch input when it shows and hides.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CameraController.h"
#include "game/screens/PopupMap.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIKit.h"

namespace lurk {

namespace {

Camera* MinimapCamera(Scene& scene) {
  auto* rig = scene.FindObjectOfType<CameraController>(true);
  GameObject* map = rig != nullptr ? rig->minimapCamera.Get() : nullptr;
  return map != nullptr ? map->GetComponent<Camera>() : nullptr;
}

// Puts the (square, looking straight down) minimap camera over the middle of everything drawn
// under the stage root (the ground around the rooms aside), wide enough for all of it with a
// small margin. No stage: left as it is.
void FrameStage(Camera& camera, Scene& scene) {
  GameObject* root = scene.Find("Enviroiment");
  if (root == nullptr) return;
  std::vector<MeshRenderer*> renderers;
  root->GetComponentsInChildren<MeshRenderer>(renderers);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (MeshRenderer* r : renderers) {
    if (r->mesh == nullptr || r->gameObject()->name == "Backdrop") continue;  // not the ground around it
    glm::vec3 mn, mx;
    r->mesh->Bounds(mn, mx);
    if (mn.x > mx.x) continue;  // no positions
    const glm::mat4 m = r->transform()->localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local{(corner & 1) ? mx.x : mn.x, (corner & 2) ? mx.y : mn.y,
                            (corner & 4) ? mx.z : mn.z};
      const glm::vec3 p = glm::vec3(m * glm::vec4(local, 1.0f));
      lo = glm::min(lo, glm::vec2(p.x, p.z));
      hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
  }
  if (lo.x > hi.x) return;
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f;
  Transform* t = camera.transform();
  t->SetPosition({centre.x, t->position().y, centre.y});
  camera.orthographicSize = std::max({half.x, half.y, 4.0f}) * 1.06f;
}

}  // namespace

UIAnimation* MakeMapPopup(GameObject* canvas) {
  using namespace kit;
  Scene& scene = canvas->scene();
  GameObject* root = Node(canvas, "PopupMap", Anchor::Fill(), {0, 0}, {0, 0});
  // Dark enough that the controls underneath do not compete with the map.
  Flat(root, WithAlpha(kShade, 0.82f));
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.25f, 0.2f);
  auto* map = root->AddComponent<PopupMap>();
  Ref<PopupMap> ref(map);
  Camera* camera = MinimapCamera(scene);
  Ref<Camera> cameraRef(camera);
  anim->OnStart().Add(CallbackList<void()>::Callback(map, [ref, cameraRef, &scene] {
    if (Camera* c = cameraRef.Get()) FrameStage(*c, scene);
    if (ref) ref->Ins_OnShow();
  }));
  anim->OnHideCompleted().Add(CallbackList<void()>::Callback(map, [ref] {
    if (ref) ref->Ins_OnHide();
  }));
  // Narrow enough for the tallest phones, where the canvas is under 980 units wide.
  GameObject* frame = Node(root, "Frame", Anchor::At(0.5f, 0.5f), {0, 60}, {920, 1120});
  Panel(frame, kPanel, 48);
  GameObject* title = Node(frame, "Title", Anchor::At(0.5f, 1.0f), {0, -80}, {800, 110});
  Label(title, "Text", "MAP", 80, kGold, 4.0f);
  if (camera != nullptr && camera->targetTexture != nullptr) {
    GameObject* minimap = Node(frame, "Minimap", Anchor::At(0.5f, 0.0f), {0, 470}, {880, 880});
    auto* image = minimap->AddComponent<Image>();
    image->sprite = Sprite::FromTexture(camera->targetTexture, "Minimap");
    image->preserveAspect = true;
    image->raycastTarget = false;
  }
  Button* close =
      TextButton(root, "CloseButton", Anchor::At(0.5f, 0.5f), {0, -640}, {400, 140}, kRed, "CLOSE", 60);
  Ref<UIAnimation> panel(anim);
  close->onClick.SetListener([panel] {
    if (panel) panel->Hide();
  });
  return anim;
}

}  // namespace lurk
