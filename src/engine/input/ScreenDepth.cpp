/*
 * Casts a ray from the camera through a screen pixel and picks a world point on it, either where
 * it meets a plane or at a set distance.
 */
#include "engine/input/ScreenDepth.h"

#include <cmath>

namespace lurk {

ScreenRay ScreenPointToRay(const ScreenCamera& camera, glm::vec2 screen) {
  // An empty viewport counts as one pixel, which avoids dividing by zero.
  const float w = camera.viewport.z > 0.0f ? camera.viewport.z : 1.0f;
  const float h = camera.viewport.w > 0.0f ? camera.viewport.w : 1.0f;
  // -1..1 across the viewport.
  const float nx = (screen.x - camera.viewport.x) / w * 2.0f - 1.0f;
  const float ny = (screen.y - camera.viewport.y) / h * 2.0f - 1.0f;
  const float aspect = w / h;
  const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
  const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
  ScreenRay ray;
  if (camera.orthographic) {
    const float halfH = camera.orthographicSize;
    // Orthographic rays are parallel, so the origin moves instead of the direction. With size 5
    // and a 540x960 viewport, the right edge lies 5 * 0.5625 = 2.8125 units from the centre.
    ray.origin = camera.position + right * (nx * halfH * aspect) + up * (ny * halfH);
    ray.direction = glm::normalize(forward);
  } else {
    const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    ray.origin = camera.position;
    ray.direction = glm::normalize(forward + right * (nx * t * aspect) + up * (ny * t));
  }
  return ray;
}

bool ScreenDepth::TryConvert(const ScreenCamera& camera, glm::vec2 screen, glm::vec3& out) const {
  const ScreenRay ray = ScreenPointToRay(camera, screen);
  if (conversion == Conversion::FixedDistance) {
    // The distance runs along the ray, so points near the screen's edge lie less deep in a
    // perspective view.
    out = ray.origin + ray.direction * distance;
    return true;
  }
  const float denom = glm::dot(planeNormal, ray.direction);
  if (std::fabs(denom) < 1e-6f) return false;
  // From z = -10 looking along +z at the plane z = 0, t is 10 / 1 = 10.
  const float t = glm::dot(planePoint - ray.origin, planeNormal) / denom;
  if (t < 0.0f) return false;
  out = ray.origin + ray.direction * t;
  return true;
}

}  // namespace lurk
