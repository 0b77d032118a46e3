#include "game/ui/JoystickView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

namespace {
Image* MakeImage(GameObject& parent, const char* name, std::shared_ptr<Sprite> sprite) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->AddComponent<RectTransform>();
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = false;
  img->color = {1, 1, 1, 0};
  return img;
}

// A point of the joystick plane to screen pixels (y up) through the input manager's camera.
bool Project(const ScreenCamera& c, glm::vec3 p, glm::vec2& out) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
  const glm::vec3 v = glm::vec3(glm::inverse(world) * glm::vec4(p, 1.0f));
  const glm::vec2 size(c.viewport.z, c.viewport.w);
  if (size.x <= 0 || size.y <= 0) return false;
  glm::vec2 ndc;
  const float aspect = size.x / size.y;
  if (c.orthographic) {
    ndc = glm::vec2(v.x / (c.orthographicSize * aspect), v.y / c.orthographicSize);
  } else {
    if (v.z <= 1e-4f) return false;
    const float t = std::tan(glm::radians(c.fieldOfView) * 0.5f);
    ndc = glm::vec2(v.x / (v.z * t * aspect), v.y / (v.z * t));
  }
  out = glm::vec2(c.viewport.x, c.viewport.y) + (ndc * 0.5f + 0.5f) * size;
  return true;
}
}  // namespace

void JoystickView::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>()->Stretch();
  if (anchorImage == nullptr)
    anchorImage = MakeImage(*gameObject(), "DragAnchor", ProceduralSprites::Ring(256, 0.1f));
  if (pointImage == nullptr) pointImage = MakeImage(*gameObject(), "DragPoint", ProceduralSprites::Disc(128));
}

void JoystickView::LateUpdate() {
  InputManager* input = InputManager::instance;
  UISystem* ui = UISystem::Find(world());
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // Only an armed joystick (during play) is drawn.
  if (input == nullptr || ui == nullptr || canvas == nullptr || !input->active) {
    if (anchorImage != nullptr) anchorImage->color.a = 0;
    if (pointImage != nullptr) pointImage->color.a = 0;
    return;
  }
  const ScreenCamera cam = input->JoystickCamera();
  const float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  const glm::vec2 screenCentre = ui->screenSize() * 0.5f;
  auto place = [&](Image* img, const JoystickImage* source, float radius) {
    if (img == nullptr || source == nullptr) return;
    glm::vec2 centre, edge;
    if (!Project(cam, source->position, centre) ||
        !Project(cam, source->position + glm::vec3(radius, 0, 0), edge)) {
      img->color.a = 0;
      return;
    }
    RectTransform* rt = img->rectTransform();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = (centre - screenCentre) / scale;
    const float d = 2.0f * glm::length(edge - centre) / scale;
    rt->sizeDelta = {d, d};
    img->color.a = source->alpha;
  };
  place(anchorImage, input->dragAnchorTf, anchorRadius);
  place(pointImage, input->dragPointTf, pointRadius);
}

}  // namespace lurk
