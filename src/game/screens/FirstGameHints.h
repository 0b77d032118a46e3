// A first game that teaches itself: the first time each thing becomes possible (walking, a strike
// nobody sees, hiding a body, a vent, the lights, the map), one short line says so over the stage,
// without stopping play, while a ring pulses round the button it names. Each hint is remembered in
// the settings store ("hint_<name>" = 1) and never shown again; clearing the settings (--reset-data)
// brings them back.
#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/Payload.h"

namespace lurk {

class Button;
class CanvasGroup;
class EnemiesManager;
class GameObject;
class PlayerController;
class StageConfig;
class Text;

class FirstGameHints : public Component {
 public:
  enum class Hint { Walk, Strike, Clean, Vent, Lights, Map, Count };
  static constexpr float kShowSeconds = 4.0f;
  static constexpr float kFadeSeconds = 0.25f;

  // The line (faded as a whole) and its text; the buttons the hints point at.
  CanvasGroup* group = nullptr;
  Text* label = nullptr;
  Button* cleanButton = nullptr;
  Button* lightButton = nullptr;
  Button* mapButton = nullptr;

  static const char* Name(Hint hint);        // "walk", "strike", ...
  static std::string SettingKey(Hint hint);  // "hint_walk", ...
  static std::string TextKey(Hint hint);     // "hint_Walk", ... in assets/i18n
  static bool Seen(Hint hint);

  // The hint on screen, or Count.
  Hint showing() const { return showing_; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void FindStage();
  bool Due(Hint hint);
  void Show(Hint hint, GameObject* target);
  void Hide();
  void OnEnemyDie(const Payload& data);
  void OnDone(Hint hint);

  PlayerController* player_ = nullptr;
  EnemiesManager* enemies_ = nullptr;
  StageConfig* stage_ = nullptr;
  int floors_ = 0;
  bool inPlay_ = false;
  float playTime_ = 0.0f;
  float aloneTime_ = 0.0f;  // seconds with no crew member near the impostor
  float bodyTime_ = -1.0f;  // seconds since the last kill, -1 without one
  Hint showing_ = Hint::Count;
  float shownFor_ = 0.0f;
  bool closing_ = false;
  glm::vec3 shownAt_{0.0f};                                 // where the impostor stood when the hint came up
  Ref<GameObject> ring_;                                    // round the button the hint names, a child of it
  std::array<bool, static_cast<int>(Hint::Count)> done_{};  // its action happened while shown
};

}  // namespace lurk
