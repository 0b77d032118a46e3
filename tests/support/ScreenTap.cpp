#include "support/ScreenTap.h"

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"

namespace lurk::test {

namespace {

// A finger of its own, so a joystick finger held by the test is left alone.
constexpr std::int64_t kTapFinger = 9;

std::string PathOf(const GameObject* object) {
  std::string path;
  for (const GameObject* go = object; go != nullptr;
       go = go->transform().parent() != nullptr ? &go->transform().parent()->gameObject() : nullptr) {
    path = path.empty() ? go->name : go->name + "/" + path;
  }
  return path;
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
  if (ui == nullptr || rt == nullptr || rt->placedFrame != ui->refreshCount()) return std::nullopt;
  if (rt->placedOnScreen) return ui->ScreenCenter(*rt);
  // A world canvas (the crew HUDs): the centre in the world, through the main camera.
  Camera* cam = Camera::Main(world);
  if (cam == nullptr) return std::nullopt;
  const glm::vec2 screen = ui->screenSize();
  const glm::vec4 centre = rt->canvasMatrix * glm::vec4(rt->rect().center(), 0.0f, 1.0f);
  const glm::mat4 toScreen = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)),
                                        glm::vec3(screen * 0.5f, 1.0f)) *
                             cam->ProjectionMatrix(screen.y > 0 ? screen.x / screen.y : 1.0f) *
                             cam->ViewMatrix();
  const glm::vec4 c = toScreen * centre;
  if (c.w <= 1e-4f) return std::nullopt;
  return glm::vec2(c) / c.w;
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
