#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/autoplay/UITap.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameCoreManager.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/screens/UIInGame.h"

namespace lurk {

namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

bool ParseAutoPlayMode(std::string_view text, AutoPlayMode& out) {
  if (text == "win") {
    out = AutoPlayMode::Win;
  } else if (text == "idle") {
    out = AutoPlayMode::Idle;
  } else if (text == "careless") {
    out = AutoPlayMode::Careless;
  } else {
    return false;
  }
  return true;
}

void AutoPlayer::Start() {
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &AutoPlayer::GameStateManager_OnStateChanged));
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &AutoPlayer::OnEnemyDieHandle));
  anchor_ = TouchInput::Of(world()).screenSize * glm::vec2(0.5f, 0.3f);
}

void AutoPlayer::OnDestroy() {
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  RemoveListener(this, EventID::OnEnemyDie, EventCallback(this, &AutoPlayer::OnEnemyDieHandle));
}

void AutoPlayer::GameStateManager_OnStateChanged(GameState current, GameState /*last*/,
                                                 const Payload& /*data*/) {
  if (current == GameState::Ready) {
    BuildGrid();
    kills_ = 0;
    sinceKill_ = 0.0f;
  }
  playing_ = current == GameState::Play;
  if (!playing_) {
    Release();
    tapper_.Cancel(world());
  }
  if (current == GameState::Init) cleanPending_ = false;
}

void AutoPlayer::OnEnemyDieHandle(const Payload& /*data*/) {
  ++kills_;
  sinceKill_ = 0.0f;
  // The clean item hides every body at once: its button is pressed in the next update, once the
  // in-game screen has counted the death.
  if (mode == AutoPlayMode::Win) cleanPending_ = true;
}

bool AutoPlayer::PressClean() {
  if (inGame == nullptr) inGame = scene().FindObjectOfType<UIInGame>(true);
  Button* clean = inGame != nullptr ? inGame->cleanButton : nullptr;
  return tapper_.Tap(world(), clean != nullptr ? clean->gameObject() : nullptr).check == UITapCheck::Ready;
}

// ---- Path grid over the stage's floors ----

void AutoPlayer::BuildGrid() {
  grid_ = Grid{};
  GameCoreManager* core = GameCoreManager::instance;
  NavMeshWorld* nav = world().GetService<NavMeshWorld>();
  if (core == nullptr || core->currentStageConfig == nullptr || nav == nullptr) return;
  std::vector<NavMeshSource*> sources;
  core->currentStageConfig->gameObject()->GetComponentsInChildren<NavMeshSource>(sources);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (NavMeshSource* s : sources) {
    if (s->kind != NavMeshSourceKind::Walkable) continue;
    const glm::vec3 c = s->transform()->position() + s->center;
    const float r = 0.5f * std::max(s->size.x, s->size.z);  // generous for turned floors
    lo = glm::min(lo, glm::vec2(c.x - r, c.z - r));
    hi = glm::max(hi, glm::vec2(c.x + r, c.z + r));
  }
  if (lo.x > hi.x) return;
  grid_.origin = lo;
  grid_.w = static_cast<int>(std::ceil((hi.x - lo.x) / kCell)) + 1;
  grid_.h = static_cast<int>(std::ceil((hi.y - lo.y) / kCell)) + 1;
  const std::size_t n = static_cast<std::size_t>(grid_.w) * static_cast<std::size_t>(grid_.h);
  grid_.walkable.assign(n, 0);
  for (int z = 0; z < grid_.h; ++z) {
    for (int x = 0; x < grid_.w; ++x) {
      const glm::vec3 p = CenterOf({x, z});
      const auto hit = nav->SamplePosition(p, 0.15f);
      grid_.walkable[static_cast<std::size_t>(z * grid_.w + x)] = hit ? 1 : 0;
    }
  }
  cost_.assign(n, 0);
  parent_.assign(n, -1);
  open_.clear();
  open_.reserve(n);
  path_.clear();
  path_.reserve(n);
}

glm::ivec2 AutoPlayer::CellOf(const glm::vec3& p) const {
  return {static_cast<int>(std::floor((p.x - grid_.origin.x) / kCell)),
          static_cast<int>(std::floor((p.z - grid_.origin.y) / kCell))};
}

glm::vec3 AutoPlayer::CenterOf(glm::ivec2 c) const {
  return {grid_.origin.x + (static_cast<float>(c.x) + 0.5f) * kCell, 0.0f,
          grid_.origin.y + (static_cast<float>(c.y) + 0.5f) * kCell};
}

glm::ivec2 AutoPlayer::NearestFree(glm::ivec2 c) const {
  if (grid_.Free(c.x, c.y)) return c;
  for (int r = 1; r < 8; ++r) {
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        if (grid_.Free(c.x + dx, c.y + dz)) return {c.x + dx, c.y + dz};
      }
    }
  }
  return c;
}

bool AutoPlayer::StraightLine(glm::ivec2 a, glm::ivec2 b) const {
  const glm::vec2 d = glm::vec2(b - a);
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(d.x), std::abs(d.y)) * 2.0f));
  for (int i = 0; i <= steps; ++i) {
    const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 p = glm::vec2(a) + d * t + 0.5f;
    // The body is as wide as a cell: the cells beside the line must be free too.
    const int x = static_cast<int>(std::floor(p.x)), z = static_cast<int>(std::floor(p.y));
    if (!grid_.Free(x, z)) return false;
    const float fx = p.x - static_cast<float>(x), fz = p.y - static_cast<float>(z);
    if (!grid_.Free(fx < 0.5f ? x - 1 : x + 1, z) || !grid_.Free(x, fz < 0.5f ? z - 1 : z + 1)) return false;
  }
  return true;
}

bool AutoPlayer::PlanPath(const glm::vec3& from, const glm::vec3& to) {
  path_.clear();
  if (grid_.w == 0) return false;
  const glm::ivec2 start = NearestFree(CellOf(from));
  const glm::ivec2 goal = NearestFree(CellOf(to));
  if (!grid_.Free(start.x, start.y) || !grid_.Free(goal.x, goal.y)) return false;
  const int w = grid_.w;
  std::fill(cost_.begin(), cost_.end(), std::numeric_limits<int>::max());
  std::fill(parent_.begin(), parent_.end(), -1);
  open_.clear();
  const int s = start.y * w + start.x, g = goal.y * w + goal.x;
  cost_[static_cast<std::size_t>(s)] = 0;
  // Dijkstra on the 8-neighbour grid (10 straight, 14 diagonal); `open_` is a heap of indices.
  auto heuristic = [&](int i) {
    const int dx = std::abs(i % w - goal.x), dz = std::abs(i / w - goal.y);
    return 10 * std::max(dx, dz) + 4 * std::min(dx, dz);
  };
  auto worse = [&](int a, int b) {
    return cost_[static_cast<std::size_t>(a)] + heuristic(a) >
           cost_[static_cast<std::size_t>(b)] + heuristic(b);
  };
  open_.push_back(s);
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), worse);
    const int i = open_.back();
    open_.pop_back();
    if (i == g) break;
    const int cx = i % w, cz = i / w;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int nx = cx + dx, nz = cz + dz;
        if (!grid_.Free(nx, nz)) continue;
        if (dx != 0 && dz != 0 && (!grid_.Free(cx + dx, cz) || !grid_.Free(cx, cz + dz))) continue;
        const int j = nz * w + nx;
        const int c = cost_[static_cast<std::size_t>(i)] + (dx != 0 && dz != 0 ? 14 : 10);
        if (c < cost_[static_cast<std::size_t>(j)]) {
          cost_[static_cast<std::size_t>(j)] = c;
          parent_[static_cast<std::size_t>(j)] = i;
          open_.push_back(j);
          std::push_heap(open_.begin(), open_.end(), worse);
        }
      }
    }
  }
  if (parent_[static_cast<std::size_t>(g)] < 0 && g != s) return false;
  for (int i = g; i >= 0; i = parent_[static_cast<std::size_t>(i)]) {
    path_.push_back({i % w, i / w});
    if (i == s) break;
  }
  std::reverse(path_.begin(), path_.end());
  return true;
}

// ---- Choosing and striking ----

bool AutoPlayer::Watched(const glm::vec3& point, const EnemyController* victim) const {
  if (enemies == nullptr) return false;
  PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  const std::uint32_t walls = 1u << PhysicsLayers::Wall;
  for (const EnemyController* e : enemies->enemies) {
    if (e == nullptr || e == victim || e->isDead || !e->gameObject()->activeInHierarchy()) continue;
    const glm::vec3 eye = e->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 target = point + glm::vec3(0.0f, 1.0f, 0.0f);
    const float d = Flat(eye, target);
    if (d > kWatchRadius) continue;
    if (physics == nullptr || d < 0.01f) return true;
    RaycastHit hit;
    const glm::vec3 dir = glm::normalize(target - eye);
    if (!physics->Raycast(eye, dir, d, walls, hit)) return true;
  }
  return false;
}

EnemyController* AutoPlayer::ChooseVictim() const {
  if (enemies == nullptr || player == nullptr) return nullptr;
  const glm::vec3 me = player->transform()->position();
  EnemyController* best = nullptr;
  EnemyController* bestPreferred = nullptr;
  float bestD = std::numeric_limits<float>::max(), bestPreferredD = bestD;
  for (EnemyController* e : enemies->enemies) {
    if (e == nullptr || e->isDead || !e->gameObject()->activeInHierarchy()) continue;
    const glm::vec3 p = e->transform()->position();
    const float d = Flat(me, p);
    if (d < bestD) {
      bestD = d;
      best = e;
    }
    const bool watched = Watched(p, e);
    const bool preferred = mode == AutoPlayMode::Careless ? watched : !watched;
    if (preferred && d < bestPreferredD) {
      bestPreferredD = d;
      bestPreferred = e;
    }
  }
  return bestPreferred != nullptr ? bestPreferred : best;
}

Button* AutoPlayer::AttackButton(EnemyController* victim) const {
  HUDCharacter* hud = victim->gameObject()->GetComponentInChildren<HUDCharacter>();
  if (hud == nullptr || hud->btnAttack == nullptr) return nullptr;
  Button* button = hud->btnAttack;
  return button->isActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

void AutoPlayer::Steer(const glm::vec3& direction) {
  TouchInput& touch = TouchInput::Of(world());
  const glm::vec2 d(direction.x, direction.z);
  const float len = glm::length(d);
  if (len < 1e-4f) {
    Release();
    return;
  }
  const glm::vec2 at = anchor_ + d / len * kDragPixels;
  if (!fingerDown_) {
    touch.BeginFinger(kFinger, anchor_);
    fingerDown_ = true;
  }
  touch.MoveFinger(kFinger, at);
}

void AutoPlayer::Release() {
  if (!fingerDown_) return;
  TouchInput::Of(world()).EndFinger(kFinger);
  fingerDown_ = false;
}

void AutoPlayer::Update() {
  if (!playing_ || mode == AutoPlayMode::Idle || player == nullptr || enemies == nullptr) return;
  const float dt = world().time().deltaTime;
  sinceKill_ += dt;
  attackCooldown_ -= dt;
  replanTimer_ -= dt;
  tapper_.Update(world());
  if (cleanPending_ && PressClean()) cleanPending_ = false;
  if (player->IsAttacking()) {
    Release();
    return;
  }
  // One body in plain sight is all the careless impostor needs.
  if (mode == AutoPlayMode::Careless && kills_ > 0) {
    Release();
    return;
  }
  if (replanTimer_ <= 0.0f || victim_ == nullptr || victim_->isDead) {
    victim_ = ChooseVictim();
    replanTimer_ = kReplanSeconds;
    if (victim_ != nullptr) PlanPath(player->transform()->position(), victim_->transform()->position());
  }
  if (victim_ == nullptr) {
    Release();
    return;
  }
  const glm::vec3 me = player->transform()->position();
  const glm::vec3 target = victim_->transform()->position();
  const bool watched = Watched(target, victim_);
  const bool patient = sinceKill_ < kPatienceSeconds;
  const bool allowed = mode == AutoPlayMode::Careless ? (watched || !patient) : (!watched || !patient);
  if (attackCooldown_ <= 0.0f && allowed && AttackButton(victim_) != nullptr) {
    // Hands off the joystick first (a frame before the press), or the walk would cancel the strike.
    if (fingerDown_ || InputManager::Speed() > 0.0f) {
      Release();
      return;
    }
    // A thumb on the button where it shows on screen; whatever lies over it takes the tap
    // instead, so the bot waits and tries again.
    if (tapper_.Tap(world(), AttackButton(victim_)->gameObject()).check == UITapCheck::Ready) {
      attackCooldown_ = 0.5f;
    }
    return;
  }
  // Within reach but no button: the reach was entered while the stage was not being played, so the
  // button only comes with the next entry. Step out of reach and come back.
  if (Flat(me, target) < kReach && AttackButton(victim_) == nullptr) {
    stuckNear_ += dt;
  } else {
    stuckNear_ = 0.0f;
  }
  if (stuckNear_ > 0.75f) {
    stuckNear_ = 0.0f;
    backOff_ = 0.8f;
  }
  if (backOff_ > 0.0f) {
    backOff_ -= dt;
    Steer(me - target);
    return;
  }
  // Keep out of the way while the victim is watched; close in otherwise.
  if (!allowed && Flat(me, target) < 4.0f) {
    Release();
    return;
  }
  glm::vec3 aim = target;
  if (path_.size() > 1) {
    const glm::ivec2 here = NearestFree(CellOf(me));
    std::size_t pick = 1;
    for (std::size_t i = 1; i < path_.size() && i < 24; ++i) {
      if (StraightLine(here, path_[i])) pick = i;
    }
    aim = CenterOf(path_[pick]);
    if (pick + 1 >= path_.size()) aim = target;
  }
  Steer(aim - me);
}

}  // namespace lurk
