// The root of a UI tree. A screen canvas covers the window and is scaled from the 1080 × 1920
// reference resolution (blending width and height matching); a world-space canvas lives in the
// stage (the crew HUDs) with its own size in canvas units and its Transform's scale. Canvases are
// drawn in sorting order, world-space ones with the 3D scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/UIDrawList.h"

namespace lurk {

enum class CanvasRenderMode : std::uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  glm::vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height

  // Canvas units → screen pixels, written by the UI system each frame (1 for world canvases).
  float scaleFactor = 1.0f;
  // Filled by the UI system when a renderer wants pixels.
  UIDrawList drawList;
  // Written by the UI system: whether the canvas hangs under another canvas (which draws it),
  // worked out again only when its scene's hierarchy changes.
  bool nestedInCanvas = false;
  std::uint64_t nestedCheckedAt = 0;  // the scene's structure revision + 1 (0: never)

  // The scale for a screen of this size.
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
