// A bot that plays the impostor through the inputs a player has: it drags a finger on the touch
// layer to walk (the floating joystick) and presses the attack button over a crew member. "win"
// picks a victim no other living crew member can see, walks to it around walls, strikes and hides
// the body with the in-game clean button; "idle" stands still; "careless" strikes where others
// are watching and hides nothing. The walking plan knows the floor vents: it keeps clear of them,
// unless going through one (to the next vent of its own network) is the shorter way.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "game/autoplay/CrewMemory.h"
#include "game/autoplay/UITap.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class Button;
class EnemiesManager;
class EnemyController;
class PlayerController;
class UIInGame;

enum class AutoPlayMode : std::uint8_t { Win, Idle, Careless, Human };

bool ParseAutoPlayMode(std::string_view text, AutoPlayMode& out);

class AutoPlayer : public Component {
 public:
  static constexpr std::int64_t kFinger = 7;
  static constexpr float kDragPixels = 60.0f;
  static constexpr float kCell = 0.5f;          // path grid
  static constexpr float kWatchRadius = 12.0f;  // sight radius with a margin
  static constexpr float kReplanSeconds = 0.2f;
  static constexpr float kReach = 2.5f;  // well inside a crew member's attack range
  // Without a safe victim for this long, any victim will do (its body is hidden at once).
  static constexpr float kPatienceSeconds = 25.0f;
  // The person: how late it answers what it sees, and how far its thumb wanders (radians).
  static constexpr float kReaction = 0.25f;
  static constexpr float kSteerWobble = 0.35f;
  // A trip through a floor vent, in path cost (20 a metre): about two seconds of the trip itself.
  static constexpr int kVentTripCost = 240;

  AutoPlayMode mode = AutoPlayMode::Win;
  PlayerController* player = nullptr;
  EnemiesManager* enemies = nullptr;
  UIInGame* inGame = nullptr;  // its clean button hides the bodies (found on the scene when unset)

  int kills() const { return kills_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);
  void OnEnemyDieHandle(const Payload& data);

  // Whether a living crew member other than `victim` could see `point` (within the watch radius,
  // no wall in between).
  bool Watched(const glm::vec3& point, const EnemyController* victim) const;

 private:
  struct Grid {
    glm::vec2 origin{0.0f};
    int w = 0, h = 0;
    std::vector<std::uint8_t> walkable;
    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < w && z < h; }
    bool Free(int x, int z) const {
      return Inside(x, z) && walkable[static_cast<std::size_t>(z * w + x)] != 0;
    }
  };

  void BuildGrid();
  // The floor vents: their triggers leave the walkable grid, and each one links to the cell beside
  // the next vent of its own network.
  void LinkVents();
  // Per cell, the steps the search may take from it, worked out once a stage.
  void FindMoves();
  glm::ivec2 CellOf(const glm::vec3& p) const;
  glm::vec3 CenterOf(glm::ivec2 c) const;
  glm::ivec2 NearestFree(glm::ivec2 c) const;
  bool StraightLine(glm::ivec2 a, glm::ivec2 b) const;
  glm::vec3 AimAlongPath(const glm::vec3& me, const glm::vec3& target) const;
  bool PlanPath(const glm::vec3& from, const glm::vec3& to);
  bool SearchPath(glm::ivec2 start, glm::ivec2 goal);
  EnemyController* ChooseVictim() const;
  // The attack button over the victim while it can be pressed, else null.
  Button* AttackButton(EnemyController* victim) const;
  // Taps the in-game clean button; false while it cannot be tapped.
  bool PressClean();
  void Steer(const glm::vec3& direction);
  void Release();

  // ---- the person ("human") ----
  void UpdateHuman(float dt);
  // Crew members it believes in, by index; `watched` only counts the witnesses it knows of.
  bool HumanWatched(const glm::vec3& point, std::size_t victim) const;
  std::size_t HumanVictim() const;
  // Steers where the thumb was told to a reaction time ago, with a wobble.
  void HumanSteer(const glm::vec3& wanted, float dt);
  // Taps an in-game item button; true when the finger went down.
  bool PressItem(Button* button);
  // The open map popup (its close button), or nullptr.
  Button* MapCloseButton() const;
  // Where to go when nobody is known: somewhere not walked for a while.
  glm::vec3 WanderGoal();
  double Now() const;

  static constexpr std::int64_t kTapFinger = 8;
  ScreenTapper tapper_{kTapFinger};
  Grid grid_;
  struct VentLink {
    glm::vec3 at{0.0f};  // the vent walked into
    float clear = 0.0f;  // how far from it the impostor is out of its trigger
    glm::ivec2 exit{0};  // the free cell beside the vent it leads to
  };
  std::vector<VentLink> vents_;
  std::vector<std::int16_t> ventAt_;   // per cell: the vent whose trigger covers it, or -1
  std::vector<std::int16_t> via_;      // per cell: the vent the plan took to reach it, or -1
  std::vector<std::int16_t> pathVia_;  // beside path_: the vent taken into that cell, or -1
  std::vector<glm::ivec2> path_;
  std::vector<glm::ivec2> cellAt_;  // per index: its column and row
  // The eight neighbours in the search's order; per cell, bit k: step k is free, bit 8 + k: step
  // k goes into a vent whose trip ends on a free cell.
  static constexpr int kMoveDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  static constexpr int kMoveDz[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  std::vector<std::uint16_t> moves_;
  std::vector<int> cost_;
  std::vector<std::uint32_t> reached_;  // per cell: the search that last reached it
  std::uint32_t searchStamp_ = 0;
  std::vector<int> parent_;
  std::vector<int> open_;
  // The cells the kept path was planned between, and whether one was found.
  bool planValid_ = false;
  bool planFound_ = false;
  glm::ivec2 planStart_{0};
  glm::ivec2 planGoal_{0};
  std::uint32_t pathVersion_ = 0;  // bumped whenever path_ changes
  // The farthest path cell in a straight line, for the path version and the cell it was seen from.
  struct AimPick {
    bool valid = false;
    std::uint32_t pathVersion = 0;
    glm::ivec2 here{0};
    std::size_t pick = 1;
  };
  mutable AimPick aim_;
  bool playing_ = false;
  bool fingerDown_ = false;
  bool cleanPending_ = false;
  float replanTimer_ = 0.0f;
  float sinceKill_ = 0.0f;
  float attackCooldown_ = 0.0f;
  float stuckNear_ = 0.0f;
  float backOff_ = 0.0f;
  int kills_ = 0;
  EnemyController* victim_ = nullptr;
  glm::vec2 anchor_{270.0f, 300.0f};

  CrewMemory memory_;
  Random dice_;  // the person's own, so that the game's draws stay as they were
  struct Heading {
    double at = -1e9;
    glm::vec3 dir{0.0f};
  };
  std::array<Heading, 64> headings_{};
  std::size_t headingNext_ = 0;
  float wobble_ = 0.0f;
  float reaction_ = kReaction;
  std::size_t humanVictim_ = static_cast<std::size_t>(-1);
  double strikeAt_ = -1.0;  // the strike it has decided on, a reaction time later
  double mapOpenedAt_ = -1.0;
  double lastMap_ = -1e9, lastVent_ = -1e9, lastLight_ = -1e9, watchedSince_ = -1.0;
  bool lightUsed_ = false;
  glm::vec3 wander_{0.0f};
  double wanderUntil_ = -1.0;
  glm::vec3 stuckFrom_{0.0f};
  double stuckCheck_ = 0.0;
  double sidestepUntil_ = -1.0;
  glm::vec3 sidestep_{0.0f};
};

}  // namespace lurk
