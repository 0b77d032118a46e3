// The small panel over a character's head, on a world-space canvas turned like the gameplay
// camera: a progress bar and an icon while it works (coloured by how long the task is) or is
// scared, and the attack button shown while the impostor is within reach during play.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/Sprite.h"
#include "game/core/Payload.h"

namespace lurk {

class Button;
class Canvas;
class Character;
class Image;
class RotationConstraint;

class HUDCharacter : public Component {
 public:
  Character* character = nullptr;
  std::string cameraTag = "GameCamera";
  Canvas* canvas = nullptr;
  RotationConstraint* rotationConstraint = nullptr;
  GameObject* gfx = nullptr;
  Image* imgProcess = nullptr;
  Image* imgIcon = nullptr;
  Button* btnAttack = nullptr;
  glm::vec4 shortTimeColor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 normalTimeColor{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 longTimeColor{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<Sprite> scareIcon;
  std::vector<std::shared_ptr<Sprite>> workIcons;  // named "work-{0}" by WorkType number
  std::unordered_map<std::string, std::shared_ptr<Sprite>> workIconDic;
  GameObject* cameraGO = nullptr;

  // Long tasks (over 6 s) blue, middling (over 3 s) green, short ones red.
  glm::vec4 GetColorByTime(float time) const;

  void Awake() override;
  // Raises "Camera with tag '<tag>' is not exist!!!" when no object carries the camera tag.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnFSMStateEnterHandle(const Payload& data);
  void OnFSMStateExitHandle(const Payload& data);
  void OnFSMStateUpdateHandle(const Payload& data);
  void OnEnemyDieHandle(const Payload& data);
  void OnUILightOffClickHandle(const Payload& data);
  void OnPlayerInSideHandle(const Payload& data);
  void OnPlayerOutSideHandle(const Payload& data);

 private:
  bool IsOwner(const Payload& data) const;
  bool OwnerIsDead() const;
  void ShowScare();
  void SetGfx(bool on);
  void SetButton(bool on);
  void RefreshCanvas();

  const Character* listeningTo_ = nullptr;  // whose state events this HUD registered for
};

}  // namespace lurk
