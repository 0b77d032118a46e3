/*
 * Turns the canvas hierarchy into placed rectangles, triangles and hit lists, and pointer input
 * into handler calls. Refresh orders the canvases, sets up each root and hands it to Place, which
 * recurses through the children with matrix, alpha, clip and blocking state in a Visit and writes
 * the results into each RectTransform. Raycast, IsVisible and ScreenQuad read what that pass left,
 * so they rely on a Refresh having run. Fingers reach HandleDown, HandleMove and HandleUp directly
 * and queued pointers through DeliverQueued; both share one PointerState per id, which needs a
 * down before a move or up sends anything.
 */
#include "engine/ui/UISystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/app/World.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

UISystem::UISystem(World& world) : world_(&world) {
  // Refilled every frame; room for a busy screen and a crowd of world-space HUD buttons.
  hits_.reserve(256);
  worldHits_.reserve(64);
  eventsSystem_ = world.AddSystem(
      FramePhase::Events, [this](World&) { DeliverQueued(); }, 50);
  passSystem_ = world.AddSystem(
      FramePhase::Render, [this](World&) { Refresh(); }, -100);
  // Fingers are handled as the touch layer reports them, before any Update of the frame.
  TouchInput& input = TouchInput::Of(world);
  fingerDown_ = input.OnFingerDown.Add(
      [this](const Finger& f) { HandleDown(State(static_cast<int>(f.index)), f.screenPosition); });
  fingerUpdate_ = input.OnFingerUpdate.Add([this](const Finger& f) {
    // Updates without a new position are dropped, so a resting finger does not send OnDrag again
    // and again.
    if (f.down || f.screenPosition == f.lastScreenPosition) return;
    HandleMove(State(static_cast<int>(f.index)), f.screenPosition);
  });
  fingerUp_ = input.OnFingerUp.Add(
      [this](const Finger& f) { HandleUp(State(static_cast<int>(f.index)), f.screenPosition); });
}

UISystem::~UISystem() {
  // The World clears its systems before it destroys the services it owns; a UISystem made by
  // hand may go first.
  if (world_ != nullptr) {
    // The hooks capture this, so they have to be gone before the object is. The touch layer is
    // looked up anew because it may no longer be there.
    world_->RemoveSystem(eventsSystem_);
    world_->RemoveSystem(passSystem_);
    if (TouchInput* input = world_->GetService<TouchInput>()) {
      input->OnFingerDown.Remove(fingerDown_);
      input->OnFingerUpdate.Remove(fingerUpdate_);
      input->OnFingerUp.Remove(fingerUp_);
    }
  }
}

UISystem& UISystem::For(World& world) {
  if (UISystem* ui = world.GetService<UISystem>()) return *ui;
  return *world.AddOwnedService(std::make_unique<UISystem>(world));
}

UISystem* UISystem::Find(World& world) { return world.GetService<UISystem>(); }

void UISystem::Register(Canvas* canvas) {
  // A canvas registered twice keeps its one entry; its place in the vector decides the order among
  // equal sorting orders.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
  sortDirty_ = true;
}

void UISystem::Unregister(Canvas* canvas) { std::erase(canvases_, canvas); }

void UISystem::Refresh() {
  ++refreshes_;
  order_ = 0;
  elements_ = 0;
  hits_.clear();
  worldHits_.clear();
  haveCamera_ = false;
  if (Camera* cam = Camera::Main(*world_)) {
    // A screen height of zero falls back to a square aspect instead of dividing by it.
    const float aspect = screen_.y > 0 ? screen_.x / screen_.y : 1.0f;
    // Maps clip space to pixels, leaving the division by w to the callers. On a 540 × 960 screen,
    // x = -1, 0 and 1 after that division become 0, 270 and 540.
    worldToScreen_ = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen_ * 0.5f, 0.0f)),
                                glm::vec3(screen_ * 0.5f, 1.0f)) *
                     cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    haveCamera_ = true;
  }
  // Sorting orders may change at any time; an insertion sort keeps creation order among equals,
  // costs one pass when nothing changed and, unlike std::stable_sort, never allocates.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    std::size_t j = i;
    // The strict comparison keeps equals in place: with orders 0, 5, 0 the last canvas moves ahead
    // of the 5 but stays behind the first 0.
    for (; j > 0 && canvases_[j - 1]->sortingOrder > c->sortingOrder; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
  sortDirty_ = false;
  for (Canvas* canvas : canvases_) {
    // Cleared before the checks below, so a canvas that was disabled or became nested leaves no
    // triangles from an earlier frame.
    if (buildDrawLists) canvas->drawList.Clear();
    if (!canvas->isActiveAndEnabled()) continue;
    RectTransform* root = canvas->GetComponent<RectTransform>();
    if (root == nullptr) continue;
    // A canvas nested under another canvas is drawn by that one.
    const std::uint64_t structure = canvas->gameObject()->scene().structureRevision() + 1;
    // The climb through the parents is repeated only when the scene's structure revision has
    // changed. The added 1 stores revision 0 as 1, apart from a stamp of 0.
    if (canvas->nestedCheckedAt != structure) {
      const Transform* p = canvas->transform()->parent();
      canvas->nestedInCanvas = p != nullptr && p->gameObject().GetComponentInParent<Canvas>() != nullptr;
      canvas->nestedCheckedAt = structure;
    }
    if (canvas->nestedInCanvas) continue;
    Visit v{};
    v.alpha = 1.0f;
    v.blocks = true;
    v.canvas = canvas;
    v.overlay = canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    if (v.overlay) {
      const float s = Canvas::ScaleFor(screen_, canvas->referenceResolution, canvas->matchWidthOrHeight);
      canvas->scaleFactor = s;
      root->anchorMin = root->anchorMax = {0.5f, 0.5f};
      root->pivot = {0.5f, 0.5f};
      // The root is sized in canvas units and the matrix scales it back to pixels: at s = 0.5 a
      // 540 × 960 screen gives a 1080 × 1920 rectangle, centred on the middle of the screen.
      root->sizeDelta = screen_ / s;
      v.matrix =
          glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen_ * 0.5f, 0.0f)), glm::vec3(s, s, 1.0f));
    } else {
      canvas->scaleFactor = 1.0f;
      v.matrix = canvas->transform()->localToWorldMatrix();
    }
    // The root's layout is its matrix and rectangle: children keep theirs while both stay.
    RectTransform::LayoutKey key;
    key.anchorMin = root->anchorMin;
    key.anchorMax = root->anchorMax;
    key.pivot = root->pivot;
    key.sizeDelta = root->sizeDelta;
    key.rootSize = root->rect().size();
    // Stamp 0 means never laid out. A new stamp reaches the children through their parentLayout
    // and makes them rebuild, while a changed matrix alone does not. A screen canvas can take the
    // second branch too: when screen size and scale both double, sizeDelta stays the same.
    if (root->layoutStamp == 0 || !(root->laidOutFrom == key)) {
      root->laidOutFrom = key;
      root->layoutStamp = ++layoutStamps_;
      ++layouts_;
    } else if (root->canvasMatrix != v.matrix) {
      // A world canvas that walked or turned: its elements keep their layout and follow it.
      v.moved = true;
      ++moves_;
    }
    Place(*root, v, true);
  }
}

// Places one element and then its children, so a parent's matrix, rectangle and stamp are final
// before a child reads them. The Visit is copied at each level, which keeps alpha and clip changes
// from leaking to siblings.
void UISystem::Place(RectTransform& rt, const Visit& parent, bool isRoot) {
  GameObject& go = *rt.gameObject();
  // The whole subtree is skipped and keeps its old placedFrame, by which a later pass can tell
  // that it was hidden.
  if (!go.activeInHierarchy()) return;
  ++elements_;
  // What sits beside the rectangle, found once per change of the object's components.
  const RectTransform::Siblings links = rt.siblings();
  // Runs before the rectangle is read below, so a size it sets counts in this same pass.
  if (const ContentSizeFitter* fitter = links.fitter; fitter != nullptr && fitter->enabled()) fitter->Fit(rt);

  Visit v = parent;
  // The parent's rectangle comes down with the visit: asking each element for its own would climb
  // (and look up) the whole chain of parents again.
  const UIRect r = isRoot ? rt.rect() : rt.RectFor(parent.rect.size());
  if (!isRoot) {
    Transform& t = go.transform();
    // The position is derived from anchors, pivot and anchoredPosition on every pass, so x and y
    // written straight into localPosition do not last; z is left as it is.
    const glm::vec2 p = rt.PivotPositionIn(parent.rect);
    t.localPosition.x = p.x;
    t.localPosition.y = p.y;
    // Screen canvases are flat: depth moves change nothing on screen.
    const float z = v.overlay ? 0.0f : t.localPosition.z;
    // The key has to hold everything the local matrix is built from. An input missing here could
    // change while the element kept its old matrix.
    RectTransform::LayoutKey key;
    key.anchorMin = rt.anchorMin;
    key.anchorMax = rt.anchorMax;
    key.pivot = rt.pivot;
    key.anchoredPosition = rt.anchoredPosition;
    key.sizeDelta = rt.sizeDelta;
    key.scale = t.localScale;
    key.rotation = t.localRotation;
    key.z = z;
    key.parentLayout = parent.layout;
    if (rt.layoutStamp != 0 && rt.laidOutFrom == key) {
      // Nothing it hangs on changed. When its canvas moved, or it was hidden while the canvas may
      // have, it follows the parent with its kept local matrix.
      const bool follow = parent.moved || rt.placedFrame != refreshes_ - 1;
      // An element placed in pass 7, hidden in pass 8 and shown in pass 9 finds 7 instead of 8, so
      // its stored canvas matrix may be out of date and is rebuilt from the parent's.
      v.matrix = follow ? parent.matrix * rt.localMatrix : rt.canvasMatrix;
    } else {
      // Applied to a point, this scales, then rotates, then moves to p, so scale and rotation act
      // about the pivot.
      glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(p, z)) * glm::mat4_cast(t.localRotation);
      local = glm::scale(local, t.localScale);
      rt.localMatrix = local;
      v.matrix = parent.matrix * local;
      rt.laidOutFrom = key;
      rt.layoutStamp = ++layoutStamps_;
      ++layouts_;
    }
  }
  v.layout = rt.layoutStamp;
  rt.canvasMatrix = v.matrix;
  // IsVisible and ScreenQuad compare this with refreshes_ to tell whether the last pass reached
  // the element.
  rt.placedFrame = refreshes_;
  rt.placedOnScreen = v.overlay;

  if (const CanvasGroup* group = links.group; group != nullptr && group->enabled()) {
    // Alphas multiply down the tree: a group of 0.5 inside another of 0.5 gives 0.25, or 0.5 when
    // it ignores its parents. Blocking combines the same way, so one group that does not block
    // switches off everything below it until a group ignores its parents.
    v.alpha = group->ignoreParentGroups ? group->alpha : v.alpha * group->alpha;
    v.blocks = group->ignoreParentGroups ? group->blocksRaycasts : v.blocks && group->blocksRaycasts;
  }
  rt.placedAlpha = v.alpha;
  v.rect = r;
  // The corners run around the outline (bottom-left, top-left, top-right, bottom-right); the edge
  // test in Raycast needs neighbours to be adjacent.
  auto corners = [&] {
    auto at = [&](float x, float y) { return glm::vec3(v.matrix * glm::vec4(x, y, 0.0f, 1.0f)); };
    return std::array<glm::vec3, 4>{at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
                                    at(r.x + r.width, r.y)};
  };
  // The clip is the box around the transformed corners, so a rotated mask clips to its bounding
  // box. It is set before the graphics are visited and therefore clips the element's own graphics
  // as well as its children.
  if (v.overlay && links.mask) {
    const auto box = corners();
    glm::vec2 lo(box[0]), hi(box[0]);
    for (const glm::vec3& c : box) {
      lo = glm::min(lo, glm::vec2(c));
      hi = glm::max(hi, glm::vec2(c));
    }
    if (v.clipped) {
      lo = glm::max(lo, glm::vec2(v.clip.x, v.clip.y));
      hi = glm::min(hi, glm::vec2(v.clip.x + v.clip.z, v.clip.y + v.clip.w));
      // Without this, masks that do not overlap would give a negative size: an outer range of 0 to
      // 100 and an inner one of 150 to 200 yield lo 150 and hi 100, which becomes an empty clip at
      // 150.
      hi = glm::max(hi, lo);
    }
    v.clipped = true;
    v.clip = glm::vec4(lo, hi - lo);
  }

  auto visitGraphic = [&](Graphic* graphic) {
    if (graphic == nullptr || !graphic->enabled() || graphic->IsDestroying()) return;
    if (buildDrawLists && v.alpha > 0.0f) {
      UIMeshBuilder b;
      b.list = &v.canvas->drawList;
      b.matrix = v.matrix;
      b.alpha = v.alpha;
      b.clipped = v.clipped;
      b.clip = v.clip;
      graphic->Populate(b, r);
    }
    // Alpha plays no part here: a fully faded element gets no triangles but still takes hits
    // unless a group stops it from blocking.
    if (v.overlay && graphic->raycastTarget && v.blocks)
      hits_.push_back({graphic, order_++, v.clipped, v.clip});
    if (!v.overlay && haveCamera_ && graphic->raycastTarget && v.blocks) {
      WorldHit hit{graphic, {}};
      const auto box = corners();
      bool inFront = true;
      for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = worldToScreen_ * glm::vec4(box[static_cast<std::size_t>(i)], 1.0f);
        // A corner at or behind the camera plane has no usable projection, as dividing by a
        // negative w would mirror it. One such corner drops the whole quad from the hit list.
        if (c.w <= 1e-4f) inFront = false;
        hit.corners[i] = inFront ? glm::vec2(c) / c.w : glm::vec2(0.0f);
      }
      if (inFront) worldHits_.push_back(hit);
    }
  };
  // The cached pointers spare a dynamic_cast per component; moreGraphics falls back to walking
  // them all. Either way the element's own graphics come before its children, which therefore draw
  // on top and are hit first.
  if (links.moreGraphics) {
    for (const auto& component : go.components()) visitGraphic(dynamic_cast<Graphic*>(component.get()));
  } else {
    for (std::size_t i = 0; i < links.graphicCount; ++i) visitGraphic(links.graphics[i]);
  }

  // Arranges the children before the loop below places them, so the new arrangement shows in this
  // pass.
  if (LayoutGroup* group = links.layout; group != nullptr && group->enabled()) group->Arrange(rt);
  for (Transform* child : go.transform().children()) {
    if (RectTransform* crt = child->gameObject().GetComponent<RectTransform>()) Place(*crt, v, false);
  }
}

GameObject* UISystem::Raycast(glm::vec2 p) const {
  // Later canvases and later elements draw on top; screen canvases only.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const Graphic* g = it->graphic;
    if (it->clipped && (p.x < it->clip.x || p.y < it->clip.y || p.x > it->clip.x + it->clip.z ||
                        p.y > it->clip.y + it->clip.w))
      continue;
    const RectTransform* rt = g->rectTransform();
    if (rt == nullptr) continue;
    glm::vec2 local;
    // The point is taken into the element's own space, so rotated and scaled elements are tested
    // against their true shape, not a bounding box.
    if (!rt->CanvasToLocal(p, local)) continue;
    if (rt->rect().Contains(local)) return g->gameObject();
  }
  for (auto it = worldHits_.rbegin(); it != worldHits_.rend(); ++it) {
    // Inside the projected quad when on the same side of all four edges.
    int positive = 0;
    int negative = 0;
    for (int i = 0; i < 4; ++i) {
      const glm::vec2 a = it->corners[i];
      const glm::vec2 b = it->corners[(i + 1) % 4];
      // The sign tells which side of edge a-b the point is on. For the square (0,0), (0,10),
      // (10,10), (10,0) the point (5,5) gives -50 four times and hits, while (15,5) gives -150 for
      // the first edge and +50 for the third and misses. Zero counts for neither side, so a point
      // on an edge still hits.
      const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      if (cross > 0) ++positive;
      if (cross < 0) ++negative;
    }
    if (positive == 0 || negative == 0) return it->graphic->gameObject();
  }
  return nullptr;
}

bool UISystem::IsVisible(const GameObject& object) const {
  if (!object.activeInHierarchy()) return false;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt == nullptr || rt->placedFrame != refreshes_ || !rt->placedOnScreen || rt->placedAlpha <= 0.001f)
    return false;
  const auto corners = rt->CanvasCorners();
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  // Tests the box around the corners. The comparisons are strict, so an element that only touches
  // the border, say with its left edge at x = 540 on a 540 pixel wide screen, is not visible.
  return hi.x > 0 && hi.y > 0 && lo.x < screen_.x && lo.y < screen_.y;
}

glm::vec2 UISystem::ScreenCenter(const RectTransform& rt) const {
  const glm::vec2 c = rt.rect().center();
  return glm::vec2(rt.canvasMatrix * glm::vec4(c, 0.0f, 1.0f));
}

// The corners are written one by one, so after a false return out may be partly filled and must
// not be used.
bool UISystem::ScreenQuad(const RectTransform& rt, std::array<glm::vec2, 4>& out) const {
  if (rt.placedFrame != refreshes_) return false;
  const auto corners = rt.CanvasCorners();
  for (std::size_t i = 0; i < 4; ++i) {
    if (rt.placedOnScreen) {
      out[i] = glm::vec2(corners[i]);
      continue;
    }
    if (!haveCamera_) return false;
    const glm::vec4 c = worldToScreen_ * glm::vec4(corners[i], 1.0f);
    if (c.w <= 1e-4f) return false;
    out[i] = glm::vec2(c) / c.w;
  }
  return true;
}

// ---- pointer input ----

namespace {

// Climbs from the hit object to the nearest one with an enabled component of type H, which is how
// a press on a button's label reaches the button.
template <typename H>
GameObject* FindHandler(GameObject* start, H** handler) {
  for (GameObject* go = start; go != nullptr;
       go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (H* h = dynamic_cast<H*>(c.get())) {
        if (handler != nullptr) *handler = h;
        return go;
      }
    }
  }
  return nullptr;
}

// Calls every enabled H on the target itself, without climbing. A null target, or one deactivated
// since the press began, gets nothing.
template <typename H, typename Fn>
void Send(GameObject* target, Fn&& fn) {
  if (target == nullptr || !target->activeInHierarchy()) return;
  for (const auto& c : target->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c.get())) fn(*h);
  }
}

}  // namespace

void UISystem::PointerDown(int id, glm::vec2 p) { pending_.push_back({0, id, p}); }
void UISystem::PointerMove(int id, glm::vec2 p) { pending_.push_back({1, id, p}); }
void UISystem::PointerUp(int id, glm::vec2 p) { pending_.push_back({2, id, p}); }

// States are created on first use and kept. Adding one may move the vector, so a reference must
// not be held across a call with a new id. A finger index and a queued pointer id with the same
// number share a state.
UISystem::PointerState& UISystem::State(int id) {
  for (PointerState& s : pointers_) {
    if (s.id == id) return s;
  }
  pointers_.emplace_back();
  pointers_.back().id = id;
  return pointers_.back();
}

void UISystem::DeliverQueued() {
  if (pending_.empty()) return;
  // Handlers may queue more input (a scripted tap); that waits for the next frame.
  std::vector<PendingPointer> batch;
  batch.swap(pending_);
  for (const PendingPointer& e : batch) {
    PointerState& s = State(e.id);
    if (e.kind == 0) HandleDown(s, e.position);
    if (e.kind == 1) HandleMove(s, e.position);
    if (e.kind == 2) HandleUp(s, e.position);
  }
  // If a handler has queued input meanwhile, swapping the empty batch back in would lose it.
  if (pending_.empty()) {
    batch.clear();
    pending_.swap(batch);  // keep the capacity for the next frame
  }
}

void UISystem::HandleDown(PointerState& s, glm::vec2 p) {
  // A second down without an up first ends the old press at its last position, so its targets
  // still get their OnPointerUp.
  if (s.down) HandleUp(s, s.last);
  s.down = true;
  s.last = p;
  s.data = PointerEventData{};
  s.data.pointerId = s.id;
  s.data.position = p;
  s.data.pressPosition = p;
  s.data.hit = Raycast(p);
  s.data.eligibleForClick = true;
  GameObject* hit = s.data.hit;
  GameObject* down = FindHandler<IPointerDownHandler>(hit, nullptr);
  GameObject* click = FindHandler<IPointerClickHandler>(hit, nullptr);
  s.downTarget = down;
  // With no click handler in the chain, the down target stands in, so that data.pressed still
  // names the pressed object.
  s.clickTarget = click != nullptr ? click : down;
  s.dragTarget = FindHandler<IDragHandler>(hit, nullptr);
  s.data.pressed = s.clickTarget.Get();
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

void UISystem::HandleMove(PointerState& s, glm::vec2 p) {
  s.data.delta = p - s.last;
  s.data.position = p;
  s.last = p;
  if (!s.down) return;
  GameObject* drag = s.dragTarget.Get();
  // The distance is measured from the press point, not the last move: pressing at (100,100) and
  // moving to (106,108) covers 10 pixels, which meets the default threshold. OnBeginDrag and the
  // first OnDrag then both come from this one move.
  if (!s.data.dragging && drag != nullptr && glm::length(p - s.data.pressPosition) >= dragThreshold) {
    s.data.dragging = true;
    if (drag != s.clickTarget.Get()) {
      // A drag that belongs to something else (a scroll view) cancels the press below it.
      s.data.eligibleForClick = false;
      Send<IPointerUpHandler>(s.downTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
      // Cleared because the up has just been sent; HandleUp would otherwise send a second one.
      s.downTarget.Reset();
    }
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
  }
  if (s.data.dragging) Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void UISystem::HandleUp(PointerState& s, glm::vec2 p) {
  if (!s.down) return;
  // The last stretch goes through HandleMove first, so a release far from the press can still
  // start a drag and cancel the click.
  if (p != s.last) HandleMove(s, p);
  s.data.position = p;
  s.data.hit = Raycast(p);
  Send<IPointerUpHandler>(s.downTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  GameObject* pressed = s.clickTarget.Get();
  if (s.data.eligibleForClick && pressed != nullptr) {
    // The release is resolved the same way as the press, click handler first and then down
    // handler. Letting go over another child of the same button thus still ends at the same object
    // and clicks.
    GameObject* under = FindHandler<IPointerClickHandler>(s.data.hit, nullptr);
    if (under == nullptr) under = FindHandler<IPointerDownHandler>(s.data.hit, nullptr);
    if (under == pressed) {
      Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
  }
  if (s.data.dragging)
    Send<IEndDragHandler>(s.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  // The targets are released only after up, click and end drag have been sent, since all three use
  // them.
  s.down = false;
  s.downTarget.Reset();
  s.clickTarget.Reset();
  s.dragTarget.Reset();
}

// Skips Raycast and the pointer states, so the tap reaches its handlers even when the object is
// covered or off screen, and a press in progress is not disturbed.
void UISystem::Tap(GameObject& object) {
  PointerEventData data;
  data.pointerId = -100;
  data.hit = &object;
  data.pressed = &object;
  data.eligibleForClick = true;
  if (const RectTransform* rt = object.GetComponent<RectTransform>())
    data.position = data.pressPosition = ScreenCenter(*rt);
  GameObject* down = FindHandler<IPointerDownHandler>(&object, nullptr);
  GameObject* click = FindHandler<IPointerClickHandler>(&object, nullptr);
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  Send<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace lurk
