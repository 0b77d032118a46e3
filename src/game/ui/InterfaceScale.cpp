#include "game/ui/InterfaceScale.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace lurk {

float InterfaceMatchFor(glm::vec2 screen) {
  constexpr float kPhone = 0.75f;  // width over height up to which the half match holds
  constexpr float kWide = 1.0f;    // and from which the height alone counts
  if (screen.x <= 0 || screen.y <= 0) return 0.5f;
  const float t = std::clamp((screen.x / screen.y - kPhone) / (kWide - kPhone), 0.0f, 1.0f);
  return 0.5f + 0.5f * t;
}

void InterfaceScaler::LateUpdate() {
  Canvas* canvas = GetComponent<Canvas>();
  const UISystem* ui = UISystem::Find(world());
  if (canvas == nullptr || ui == nullptr) return;
  canvas->matchWidthOrHeight = InterfaceMatchFor(ui->screenSize());
}

}  // namespace lurk
