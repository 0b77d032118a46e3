// Decides which screen the player sees in each game state, and runs the start-up: the saved data,
// the remote settings, the version bookkeeping, the optional update prompt, then the main screen.
// It also closes a stage with a short delay (every few wins with a special offer first), starts
// play once a stage is ready and answers the back key for the whole interface. One lives on the
// main scene. Screens owned by other parts of the interface (in-game, result, shops, reward popup)
// are handed in as panels plus the few operations this controller calls on them.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/GameManagerBase.h"

namespace lurk {

class UIAnimation;
class UIMainScreen;
class UserData;
struct GameConfig;

class GameUIManager : public GameManagerBase<GameUIManager> {
 public:
  using Callback = std::function<void()>;

  // The special offer shown every few wins (the reward popup shows it).
  struct SpecialOffer {
    std::string title;
    std::string description;
    std::string cover;           // resource id of the offered skin's main picture
    glm::vec4 coverColor{1.0f};  // the skin's body colour, for a figure when there is no picture
    std::string coverOutfit;     // and its outfit and hat
    std::string coverHat;
    Callback onClaim;
    Callback onHide;
  };

  float waitTimeForLoadAd = 1.0f;
  UIAnimation* splashScreen = nullptr;
  UIMainScreen* mainScreen = nullptr;
  UIAnimation* popupSkin = nullptr;
  UIAnimation* popupWeapon = nullptr;
  UIAnimation* popupMap = nullptr;
  UIAnimation* inGameScreen = nullptr;
  UIAnimation* gameOverScreen = nullptr;
  // Wall-clock seconds (the world's clock) at which the start-up began.
  double startLoadTime = 0.0;

  // What the other screens provide; each may be unset.
  std::function<Routine()> fillPopupSkin;
  std::function<Routine()> fillPopupWeapon;
  // Closes a shop the shop's own way (it puts the equipped item back); without one the panel hides.
  Callback hidePopupSkin;
  Callback hidePopupWeapon;
  // Shows the result screen for GameOver or Complete with the state's payload.
  std::function<void(GameState state, const Payload& data)> showGameOver;
  std::function<void()> hideGameOver;
  std::function<void(const SpecialOffer& offer)> showSpecialOffer;
  // Closes the application (after the quit question).
  Callback quitApplication;

  static UIMainScreen* MainScreen();
  // A random stage made current, then LoadGame(true): what PLAY and NEXT ask for.
  static void LoadRandomStage();
  static UIAnimation* GameOverScreen();

  static lurk::GameConfig* gameConfig();
  static lurk::UserData* userData();

  void ForeUpdate();
  Routine LoadGameData();
  Routine WaitForLoading(Callback onComplete);
  Routine WaitToAutoPlay();
  // The back key's rules; called once a frame after all updates.
  void HandleBackKey();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  void LoadMain(const Payload& data) override;
  void IdleGame(const Payload& data) override;
  void GoToShop(const Payload& data) override;
  void LoadGame(const Payload& data) override;
  void InitGame(const Payload& data) override;
  void ReadyGame(const Payload& data) override;
  void PlayGame(const Payload& data) override;
  void PauseGame(const Payload& data) override;
  void ResumeGame(const Payload& data) override;
  void RestartGame(const Payload& data) override;
  void NextGame(const Payload& data) override;
  void WaitingGameOver(const Payload& data) override;
  void WaitingGameComplete(const Payload& data) override;
  void RebornContinueGame(const Payload& data) override;
  void RebornCheckPointGame(const Payload& data) override;
  void GameOver(const Payload& data) override;
  void CompleteGame(const Payload& data) override;

 private:
  void OnUIMapClickHandle(const Payload& data);
  void ShowMainScreenThenIdle();
  void HideGameOverScreen();
  bool ResultScreenShown() const;
  // The end-of-stage delay: after 1 s of game time, `request` if the state is still `expected`.
  void DelayEnd(GameState expected, Callback request);
  // The skin shop, then the weapon shop; sets shopsFilled_ at the end.
  Routine FillShops();
  bool shopsFilled_ = false;
  bool nextStagePicked_ = false;
  double Now() const;
  int SecondsSinceStart() const;
};

}  // namespace lurk
