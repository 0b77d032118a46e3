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
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kBacking{0.04f, 0.05f, 0.09f};

// Made invisible: the frame's placement gives it its opacity.
Image* MakeImage(GameObject& parent, const char* name, std::shared_ptr<Sprite> sprite, glm::vec3 rgb) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  go->AddComponent<RectTransform>();
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = false;
  img->color = glm::vec4(rgb, 0.0f);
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
  // Made back to front: the backing, the ring, the knob's rim, the knob.
  if (anchorBacking == nullptr)
    anchorBacking = MakeImage(*gameObject(), "DragBacking", ProceduralSprites::Disc(128), kBacking);
  if (anchorImage == nullptr)
    anchorImage = MakeImage(*gameObject(), "DragAnchor", ProceduralSprites::Ring(256, 0.1f), kWhite);
  if (pointShadow == nullptr)
    pointShadow = MakeImage(*gameObject(), "DragPointRim", ProceduralSprites::Disc(128), kBacking);
  if (pointImage == nullptr)
    pointImage = MakeImage(*gameObject(), "DragPoint", ProceduralSprites::Disc(128), kWhite);
}

void JoystickView::LateUpdate() {
  // The pictures take no taps: while nothing draws there is nothing to place.
  if (!world().drawing()) return;
  InputManager* input = InputManager::instance;
  UISystem* ui = UISystem::Find(world());
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // Only an armed joystick (during play) is drawn.
  if (input == nullptr || ui == nullptr || canvas == nullptr || !input->active) {
    for (Image* img : {anchorBacking, anchorImage, pointShadow, pointImage})
      if (img != nullptr) img->color.a = 0;
    return;
  }
  const ScreenCamera cam = input->JoystickCamera();
  const float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
  const glm::vec2 screenCentre = ui->screenSize() * 0.5f;
  // opacity: a share of the source's alpha (the backings stay faint so the floor shows through).
  auto place = [&](Image* img, const JoystickImage* source, float radius, float opacity) {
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
    img->color.a = source->alpha * opacity;
  };
  place(anchorBacking, input->dragAnchorTf, anchorRadius, 0.22f);
  place(anchorImage, input->dragAnchorTf, anchorRadius, 1.0f);
  place(pointShadow, input->dragPointTf, pointRadius * 1.14f, 0.35f);
  place(pointImage, input->dragPointTf, pointRadius, 1.0f);
}

}  // namespace lurk
