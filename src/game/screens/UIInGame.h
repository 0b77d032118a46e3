// The overlay shown while a stage is played: pause, resume, back and play controls, a screen-level
// attack button and the item buttons of the impostor (one row each in InGameItems: clean the
// bodies, vent, lights off, map). Each item costs a rewarded video; on success the screen posts
// the item's event and the stage carries it out. The controls follow the game state.
#pragma once

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "game/ads/AdEvent.h"
#include "game/core/EventID.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/screens/InGameItems.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class GameObject;
class Text;

class UIInGame : public Component {
 public:
  UIAnimation* anim = nullptr;
  GameObject* touchPanel = nullptr;
  Button* pauseButton = nullptr;
  Button* resumeButton = nullptr;
  Button* backButton = nullptr;
  Button* playButton = nullptr;
  Button* atkButton = nullptr;
  Button* stepButton = nullptr;
  Button* cleanButton = nullptr;
  Button* ventButton = nullptr;
  Button* lightButton = nullptr;
  Button* mapButton = nullptr;
  Text* stageName = nullptr;
  int enemiesDieCount = 0;

  UIAnimStatus Status() const;
  void Show();
  void Hide();

  void backButtonOnClick();
  // A press on an item button: its precondition, then the video, then its event.
  void OnItemClick(const InGameItem& item);

  // Debug buttons.
  void Ins_BtnGameOver();
  void Ins_BtnGameComplete();
  void Ins_BtnBack();
  void Ins_Toast();
  void Ins_Popup();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnEnemyDieHandle(const Payload& data);
  void OnEnemyScanDieHandle(const Payload& data);
  // The shared item flow: network check, rewarded video named after the button, then `apply`.
  void UseItem(Button* button, const std::string& itemId, std::function<void()> apply);
  // Each item button on in the states its row names, off in the others.
  void ShowItems(GameState current);
};

}  // namespace lurk
