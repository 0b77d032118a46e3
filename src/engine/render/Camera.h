// A view of the stage: perspective (the gameplay camera) or orthographic (the minimap), drawn to
// the window or into a render-target texture, cleared to its background colour. Cameras draw in
// depth order; the UI's screen canvases go on top of the last one.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Texture.h"

namespace lurk {

enum class CameraClear : std::uint8_t { SolidColor, DepthOnly, Nothing };

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 300.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, in units
  glm::vec4 backgroundColor{0.06f, 0.07f, 0.12f, 1.0f};
  CameraClear clearFlags = CameraClear::SolidColor;
  float depth = 0.0f;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // by object layer
  std::shared_ptr<Texture> targetTexture;   // render target (renderTarget = true), or null = window
  bool drawWorldCanvases = true;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // World point → screen pixels (y up) and depth in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const;
  Ray ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen) const;
  // The same in two steps, for many points of one view: the inverse of the view and projection
  // once, then each point's ray through it.
  glm::mat4 ScreenToWorldMatrix(glm::vec2 screen) const;
  static Ray RayThrough(const glm::mat4& screenToWorld, glm::vec2 pixel, glm::vec2 screen);

  // The window camera with the highest depth that is tagged MainCamera, else the first window camera.
  static Camera* Main(World& world);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
