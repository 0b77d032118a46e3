// The UI of one World: the canvases, the layout pass that places every rectangle (layout groups
// and size fitters first), the draw lists a renderer reads, the raycast list, and pointer input
// turned into down / up / click / drag events for the topmost target. Created on demand by the
// first canvas; the pass runs every frame just before rendering, also headless (scripted taps and
// visibility checks need the layout), while the draw lists are only built when a renderer asks.
// An element is laid out again only when something it hangs on changed (its rectangle, anchors,
// scale, rotation, depth, a parent's layout, the screen size); otherwise it keeps its matrix.
// Fingers come from the world's touch layer (mouse, touches and scripted touches alike).
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class World;

class UISystem {
 public:
  explicit UISystem(World& world);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The world's UI system, created (and hooked into the frame) on first use.
  static UISystem& For(World& world);
  static UISystem* Find(World& world);

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Canvases in drawing order (sorting order, then creation).
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // The drawable size in pixels (the window, or the headless default of 540 × 960).
  void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
  glm::vec2 screenSize() const { return screen_; }
  // Set by the renderer: also fill each canvas's draw list in the pass.
  bool buildDrawLists = false;

  // The pass, now (it also runs each frame before rendering).
  void Refresh();
  std::int64_t refreshCount() const { return refreshes_; }

  // Pointer input in screen pixels (y up), queued and delivered at the start of the next frame.
  void PointerDown(int pointerId, glm::vec2 position);
  void PointerMove(int pointerId, glm::vec2 position);
  void PointerUp(int pointerId, glm::vec2 position);
  void DeliverQueued();
  // Pixels a pointer moves before a press becomes a drag.
  float dragThreshold = 10.0f;

  // The topmost raycast target at a screen point (as of the last pass), or nullptr. Screen
  // canvases come first; world-space canvases (the crew HUDs) are hit through the main camera.
  GameObject* Raycast(glm::vec2 position) const;
  bool IsOverUI(glm::vec2 position) const { return Raycast(position) != nullptr; }
  // Shown to a player: active, placed under an active screen canvas by the last pass, not faded
  // out by a canvas group, and at least partly on screen.
  bool IsVisible(const GameObject& object) const;
  // The centre of an element in screen pixels (as of the last pass).
  glm::vec2 ScreenCenter(const RectTransform& rt) const;
  // Where an element lies on screen, in pixels, as of the last pass: its four corners, projected
  // through the main camera for world-space canvases. False when the last pass did not place it
  // or it lies behind the camera.
  bool ScreenQuad(const RectTransform& rt, std::array<glm::vec2, 4>& corners) const;

  // Sends a whole tap (down, up, click) straight to an object, as a scripted tap does.
  void Tap(GameObject& object);

  std::size_t lastElementCount() const { return elements_; }
  // Elements whose matrix the passes built (the others kept theirs: nothing they hang on changed).
  std::int64_t layoutCount() const { return layouts_; }
  // World canvases that only moved (their elements followed without a new layout).
  std::int64_t moveCount() const { return moves_; }

 private:
  struct Hit {
    Graphic* graphic;
    std::int64_t order;
    bool clipped;
    glm::vec4 clip;
  };
  struct WorldHit {
    Graphic* graphic;
    glm::vec2 corners[4];  // on screen, pixels
  };
  struct Visit {
    UIRect rect;  // of the element being visited (the parent's, for its children)
    glm::mat4 matrix;
    float alpha;
    bool blocks;
    bool clipped;
    glm::vec4 clip;
    bool overlay;
    Canvas* canvas;
    std::uint64_t layout;  // the layoutStamp of the element being visited
    bool moved;            // the canvas only moved: kept elements follow it without a new layout
  };
  struct PendingPointer {
    int kind;  // 0 down, 1 move, 2 up
    int id;
    glm::vec2 position;
  };
  struct PointerState {
    int id = 0;
    bool down = false;
    PointerEventData data;
    Ref<GameObject> downTarget;
    Ref<GameObject> clickTarget;
    Ref<GameObject> dragTarget;
    glm::vec2 last{0.0f};
  };

  void Place(RectTransform& rt, const Visit& parent, bool isRoot);
  PointerState& State(int id);
  void HandleDown(PointerState& s, glm::vec2 p);
  void HandleMove(PointerState& s, glm::vec2 p);
  void HandleUp(PointerState& s, glm::vec2 p);

  World* world_;
  std::vector<Canvas*> canvases_;
  std::vector<Hit> hits_;
  std::vector<WorldHit> worldHits_;
  glm::mat4 worldToScreen_{1.0f};
  bool haveCamera_ = false;
  std::vector<PendingPointer> pending_;
  std::vector<PointerState> pointers_;
  glm::vec2 screen_{540.0f, 960.0f};
  std::int64_t refreshes_ = 0;
  std::uint64_t layoutStamps_ = 0;  // the last layoutStamp handed out
  std::int64_t layouts_ = 0;        // elements laid out (not kept) since the system began
  std::int64_t moves_ = 0;
  std::int64_t order_ = 0;
  std::size_t elements_ = 0;
  int eventsSystem_ = 0;
  int fingerDown_ = 0, fingerUpdate_ = 0, fingerUp_ = 0;
  int passSystem_ = 0;
  bool sortDirty_ = false;
};

}  // namespace lurk
