/*
 * Turns a UI element into a pixel to aim at, then plays a press and a lift there through
 * TouchInput, stepping the world after each. What the tap would reach is worked out separately by
 * a raycast at the same pixel, and the finger is sent even when something else is on top. An
 * element with no visible point ends the tap early, with an empty result and no step.
 */
#include "support/ScreenTap.h"

#include <array>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"

namespace lurk::test {

namespace {

// A finger of its own, so a joystick finger held by the test is left alone.
constexpr std::int64_t kTapFinger = 9;

std::string PathOf(const GameObject* object) {
  return object != nullptr ? UIPath::Of(*object) : std::string();
}

bool IsSelfOrChild(const GameObject* hit, const GameObject* object) {
  for (const GameObject* go = hit; go != nullptr;
       go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
    if (go == object) return true;
  }
  return false;
}

}  // namespace

std::optional<glm::vec2> OnScreen(World& world, const GameObject& object) {
  UISystem* ui = UISystem::Find(world);
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (ui == nullptr || rt == nullptr || !object.activeInHierarchy()) return std::nullopt;
  // The part of the element inside the window; its centre is where a thumb goes (as the bot and
  // tap-ui aim).
  std::array<glm::vec2, 4> quad;
  if (!ui->ScreenQuad(*rt, quad)) return std::nullopt;
  glm::vec2 lo = quad[0], hi = quad[0];
  for (const glm::vec2& c : quad) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Clips the box to the window: on a 1000 pixel wide screen, an element from x 900 to 1100 keeps
  // 900 to 1000 and is aimed at 950. One wholly outside ends with hi at or below lo and is
  // rejected.
  lo = glm::max(lo, glm::vec2(0.0f));
  hi = glm::min(hi, ui->screenSize());
  if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
  return 0.5f * (lo + hi);
}

std::string HitAt(World& world, glm::vec2 pixel) {
  UISystem* ui = UISystem::Find(world);
  return ui != nullptr ? PathOf(ui->Raycast(pixel)) : std::string();
}

TapResult TapScreen(World& world, const GameObject* object) {
  TapResult result;
  if (object == nullptr) return result;
  const std::optional<glm::vec2> at = OnScreen(world, *object);
  if (!at) return result;
  UISystem* ui = UISystem::Find(world);
  // Asked before the press, because the steps below may change what lies under the finger.
  GameObject* hit = ui->Raycast(*at);
  result.landed = hit != nullptr && IsSelfOrChild(hit, object);
  result.hit = PathOf(hit);
  TouchInput& input = TouchInput::Of(world);
  input.BeginFinger(kTapFinger, *at);
  world.Step();
  input.EndFinger(kTapFinger, *at);
  world.Step();
  return result;
}

TapResult TapScreen(World& world, const std::string& path) {
  return TapScreen(world, UIPath::Find(world.scene(), path));
}

}  // namespace lurk::test
