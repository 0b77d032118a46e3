/*
 * Works out where a tap on an interface element would land and plays it as one finger going down
 * and up on separate frames. AimTap clips the element to the window, checks that it accepts input
 * and raycasts its centre. ScreenTapper::Tap starts a touch only for a Ready aim, and the next
 * Update ends it.
 */
#include "game/autoplay/UITap.h"

#include <array>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"

namespace lurk {

namespace {

// Climbs from the hit object through its parents, so a hit on a label inside a button counts as
// the button. A hit on a parent of `object` does not count, nor does a null hit.
bool IsWithin(const GameObject* hit, const GameObject* object) {
  for (const GameObject* go = hit; go != nullptr;
       go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
    if (go == object) return true;
  }
  return false;
}

}  // namespace

TapAim AimTap(World& world, const GameObject* object) {
  TapAim aim;
  if (object == nullptr || object->IsDestroying()) return aim;
  // Set in advance so that each early return up to the interaction test reports Hidden; a null or
  // dying object keeps the default Missing.
  aim.check = UITapCheck::Hidden;
  UISystem* ui = UISystem::Find(world);
  const RectTransform* rt = object->GetComponent<RectTransform>();
  if (ui == nullptr || rt == nullptr || !object->activeInHierarchy() || rt->placedAlpha <= 0.001f) return aim;
  std::array<glm::vec2, 4> quad;
  if (!ui->ScreenQuad(*rt, quad)) return aim;
  // The part of the element inside the window; its centre is where a thumb goes.
  glm::vec2 lo = quad[0], hi = quad[0];
  for (const glm::vec2& c : quad) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Clipping moves the aim: an element spanning x from -40 to 100 becomes 0 to 100 and is tapped
  // at 50, not 30.
  lo = glm::max(lo, glm::vec2(0.0f));
  hi = glm::min(hi, ui->screenSize());
  if (hi.x <= lo.x || hi.y <= lo.y) return aim;
  aim.point = 0.5f * (lo + hi);
  const Selectable* s = object->GetComponent<Selectable>();
  if ((s != nullptr && !s->IsInteractable()) || !CanvasGroupsAllowInteraction(*object)) {
    aim.check = UITapCheck::NotInteractable;
    return aim;
  }
  // The hit is kept even when the tap is refused, because DescribeTapFailure names it as the
  // cover.
  aim.hit = ui->Raycast(aim.point);
  aim.check = IsWithin(aim.hit, object) ? UITapCheck::Ready : UITapCheck::Covered;
  return aim;
}

std::string DescribeTapFailure(const std::string& name, const TapAim& aim) {
  switch (aim.check) {
    case UITapCheck::Missing: return "no UI element " + name;
    case UITapCheck::Hidden: return name + " is not visible";
    case UITapCheck::NotInteractable: return name + " is not interactable";
    case UITapCheck::Covered:
      return name + " is covered by " + (aim.hit != nullptr ? UIPath::Of(*aim.hit) : std::string("nothing"));
    case UITapCheck::Busy: return name + " waits for the finger to lift";
    case UITapCheck::Ready: break;
  }
  return name + " can be tapped";
}

void ScreenTapper::Update(World& world) {
  // With a Tap in frame 1, Update lifts in frame 2, where another Tap is still Busy; Update in
  // frame 3 clears this flag and tapping works again.
  justLifted_ = false;
  if (!down_) return;
  TouchInput::Of(world).EndFinger(finger_, at_);
  down_ = false;
  justLifted_ = true;
}

TapAim ScreenTapper::Tap(World& world, const GameObject* object) {
  // A finger lifted this frame comes back no sooner than the next one.
  if (down_ || justLifted_) {
    TapAim busy;
    busy.check = UITapCheck::Busy;
    return busy;
  }
  const TapAim aim = AimTap(world, object);
  if (aim.check != UITapCheck::Ready) return aim;
  TouchInput::Of(world).BeginFinger(finger_, aim.point);
  // Remembered so that the finger lifts where it went down, even if the element has moved since.
  at_ = aim.point;
  down_ = true;
  return aim;
}

void ScreenTapper::Cancel(World& world) {
  Update(world);
  // Update has just set this flag if a finger was down; clearing it lets the next Tap go ahead
  // without waiting a frame.
  justLifted_ = false;
}

}  // namespace lurk
