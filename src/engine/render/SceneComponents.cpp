// Registration of the drawable components with their world's render scene, and camera maths.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace lurk {

// Awake goes through For, while OnDestroy uses Find and checks for null, so a component torn down
// when its world has no scene simply does nothing. The three pairs below follow the same pattern
// with their own lists.
void MeshRenderer::Awake() { RenderScene::Add(RenderScene::For(world()).renderers, this); }
void MeshRenderer::OnDestroy() {
  if (RenderScene* s = RenderScene::Find(world())) RenderScene::Remove(s->renderers, this);
}
void Light::Awake() { RenderScene::Add(RenderScene::For(world()).lights, this); }
void Light::OnDestroy() {
  if (RenderScene* s = RenderScene::Find(world())) RenderScene::Remove(s->lights, this);
}
void Camera::Awake() { RenderScene::Add(RenderScene::For(world()).cameras, this); }
void Camera::OnDestroy() {
  if (RenderScene* s = RenderScene::Find(world())) RenderScene::Remove(s->cameras, this);
}
void Billboard::Awake() { RenderScene::Add(RenderScene::For(world()).billboards, this); }
void Billboard::OnDestroy() {
  if (RenderScene* s = RenderScene::Find(world())) RenderScene::Remove(s->billboards, this);
}

glm::mat4 Camera::ViewMatrix() const {
  // The camera looks along its +z; GL looks along -z.
  const glm::mat4 world =
      glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  // The inverse brings a point into camera space and the mirror then negates z: a point 5 units
  // ahead ends at z = -5. The transform's scale is left out, and the mirror reverses handedness,
  // and with it the apparent winding of triangles.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // Half the visible height: a size of 5 at aspect 2 shows 20 by 10 units.
    const float h = orthographicSize;
    const float w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// Gives pixels counted from the bottom left, with z as the distance ahead of the camera. Behind a
// perspective camera w is negative and x and y come out mirrored, so check z before using them.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p, glm::vec2 screen) const {
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(p, 1.0f);
  const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(p, 1.0f));
  if (clip.w == 0.0f) return {0, 0, -view.z};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, -view.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen) const {
  return RayThrough(ScreenToWorldMatrix(screen), pixel, screen);
}

glm::mat4 Camera::ScreenToWorldMatrix(glm::vec2 screen) const {
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  return glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
}

// Unprojects the pixel on the near and far planes, so the ray starts on the near plane, not at the
// camera. On an 800x600 screen, pixel (600, 150) becomes (0.5, -0.5). Both screen sides must be
// non-zero. Many pixels can share one inverse matrix.
Ray Camera::RayThrough(const glm::mat4& inv, glm::vec2 pixel, glm::vec2 screen) {
  const glm::vec2 ndc(pixel.x / screen.x * 2.0f - 1.0f, pixel.y / screen.y * 2.0f - 1.0f);
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

Camera* Camera::Main(World& world) {
  RenderScene* s = RenderScene::Find(world);
  if (s == nullptr) return nullptr;
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : s->cameras) {
    if (!c->isActiveAndEnabled() || c->targetTexture) continue;
    if (first == nullptr) first = c;
    // The strict comparison keeps the earlier camera when tagged depths are equal. Without a
    // tagged one, the first usable camera in the list wins, whatever its depth.
    if (c->gameObject()->CompareTag("MainCamera") && (tagged == nullptr || c->depth > tagged->depth))
      tagged = c;
  }
  return tagged != nullptr ? tagged : first;
}

}  // namespace lurk
