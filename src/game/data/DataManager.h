// Owns the game's data for the whole run: builds the working stage, skin and weapon catalogues
// from the catalogue data made with the game, reads the profile from "GameData.gd", merges the
// saved progress into the catalogues, announces the loaded data (OnLoaded), and writes it back
// at the save points: going to the background (unless an advertisement is on screen), quitting,
// leaving the game and winning a stage. Everything else reaches the data through the
// class-level accessors below. One DataManager lives on the main scene.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/data/ConfigAsset.h"
#include "game/data/GameData.h"
#include "game/data/SkinsAsset.h"
#include "game/data/StagesAsset.h"
#include "game/data/WeaponsAsset.h"

namespace lurk {

class DataManager : public Component {
 public:
  static constexpr const char* GameDataName = "GameData";
  static constexpr const char* NullInstanceError =
      "Data Manager instance is NULL. Maybe it hasn't been created.";
  // Seconds DoLoad waits for the data before it gives up.
  static constexpr float LoadWaitSeconds = 5.0f;
  // A relaunch this long after the last save counts as a new play session.
  static constexpr double NewSessionSeconds = 900.0;

  using LoadedEvent = CallbackList<void(const std::shared_ptr<GameData>& gameData)>;

  // ---- Class-level state (the current world's; see WorldState.h) ----
  struct State {
    std::shared_ptr<lurk::StagesAsset> StagesAsset;
    std::shared_ptr<lurk::SkinsAsset> SkinsAsset;
    std::shared_ptr<lurk::WeaponsAsset> WeaponsAsset;
    std::shared_ptr<GameData> gameData;
    DataManager* instance = nullptr;
    bool IsFirstTime = false;
    LoadedEvent OnLoaded;
    bool loadFailed = false;
    bool lastSaveFailed = false;
    bool saveFailureShown = false;
  };
  static constexpr WorldField<State, &State::StagesAsset> StagesAsset{};
  static constexpr WorldField<State, &State::SkinsAsset> SkinsAsset{};
  static constexpr WorldField<State, &State::WeaponsAsset> WeaponsAsset{};
  static constexpr WorldField<State, &State::gameData> gameData{};
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::IsFirstTime> IsFirstTime{};
  static constexpr WorldField<State, &State::OnLoaded> OnLoaded{};
  // Set when the load at start failed (no catalogue data): the run quits and the binary reports it.
  static constexpr WorldField<State, &State::loadFailed> loadFailed{};
  // The last save could not be written (disk full, a read-only folder, a directory in the way).
  // The player is told once per session; every later save point tries again.
  static constexpr WorldField<State, &State::lastSaveFailed> lastSaveFailed{};
  static constexpr WorldField<State, &State::saveFailureShown> saveFailureShown{};
  // The toast's text key in the interface texts.
  static constexpr const char* SaveFailedTextKey = "toast_SaveFailed";

  // ---- Component settings (the catalogue data made with the game) ----
  std::shared_ptr<ConfigAsset> configAsset;
  std::shared_ptr<lurk::StagesAsset> stagesAsset;
  std::shared_ptr<lurk::SkinsAsset> skinsAsset;
  std::shared_ptr<lurk::WeaponsAsset> weaponsAsset;
  bool loadOnStart = true;
  bool saveOnPause = true;
  bool saveOnQuit = true;

  // Fills the settings above from the packaged catalogue data; false (each refusal logged) when
  // any document is missing or broken.
  bool LoadPackagedCatalogues();

  // ---- Class-level accessors ----
  // The configuration of the catalogue data; nullptr without a live instance or configuration.
  static lurk::GameConfig* GameConfig();
  static lurk::UserData* UserData();
  static std::shared_ptr<StageData> CurrentStage();
  static void CurrentStage(const std::shared_ptr<StageData>& value);
  static std::shared_ptr<SkinData> CurrentSkin();
  static void CurrentSkin(const std::shared_ptr<SkinData>& value);
  static std::shared_ptr<WeaponData> CurrentWeapon();
  static void CurrentWeapon(const std::shared_ptr<WeaponData>& value);

  // ---- Operations ----
  // Builds the catalogues (first time only), reads the save and raises OnLoaded. Raises
  // std::runtime_error(NullInstanceError) without a live instance, and a runtime_error naming
  // the missing catalogue when the instance has none.
  static void Load();
  // Writes the profile and the catalogues' progress; does nothing without an instance or profile.
  // A failed write sets lastSaveFailed and, the first time in a session, shows the error toast.
  static void Save(bool saveCloud);
  // Start-up routine: loads when needed, waits for the data (at most LoadWaitSeconds), then
  // announces the current skin and weapon, each after its own end of frame.
  static Routine DoLoad();
  // Deletes the save file and clears the settings store; the data in memory stays.
  static void Reset();
  // Data preparation before shipping: resets and reprices the catalogue data, then Reset.
  void ResetAndUpdateData();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The busy flag of the game state machine as it stood at the end of the last frame: the state
  // machine turns it on as soon as it hears of a pause, so the flag read inside this component's
  // own pause notification could be that, not an advertisement on screen.
  bool busyAtLastFrame_ = false;
};

}  // namespace lurk
