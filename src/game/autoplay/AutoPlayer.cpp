#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "game/autoplay/UITap.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/GameCoreManager.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIInGame.h"
#include "game/ui/UIAnimation.h"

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
  } else if (text == "human") {
    out = AutoPlayMode::Human;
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
  dice_ = Random(world().options().seed * 2654435761u + 17u);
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
    memory_.Reset(enemies != nullptr ? enemies->enemies.size() : 0);
    headings_.fill(Heading{});
    strikeAt_ = mapOpenedAt_ = -1.0;
    lastMap_ = lastVent_ = lastLight_ = -1e9;
    watchedSince_ = wanderUntil_ = sidestepUntil_ = -1.0;
    humanVictim_ = static_cast<std::size_t>(-1);
  }
  if (current == GameState::Init || current == GameState::Play) lightUsed_ = false;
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
  if (mode == AutoPlayMode::Win || mode == AutoPlayMode::Human) cleanPending_ = true;
}

bool AutoPlayer::PressClean() {
  if (inGame == nullptr) inGame = scene().FindObjectOfType<UIInGame>(true);
  Button* clean = inGame != nullptr ? inGame->cleanButton : nullptr;
  return tapper_.Tap(world(), clean != nullptr ? clean->gameObject() : nullptr).check == UITapCheck::Ready;
}

// ---- Path grid over the stage's floors ----

void AutoPlayer::BuildGrid() {
  grid_ = Grid{};
  planValid_ = false;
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
  // Each index's column and row, so that the search divides by nothing.
  cellAt_.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    cellAt_[i] = {static_cast<int>(i) % grid_.w, static_cast<int>(i) / grid_.w};
  cost_.assign(n, 0);
  reached_.assign(n, 0u);
  searchStamp_ = 0;
  parent_.assign(n, -1);
  via_.assign(n, -1);
  open_.clear();
  open_.reserve(n);
  ++pathVersion_;
  path_.clear();
  path_.reserve(n);
  pathVia_.clear();
  pathVia_.reserve(n);
  LinkVents();
  FindMoves();
}

void AutoPlayer::FindMoves() {
  const int w = grid_.w;
  moves_.assign(grid_.walkable.size(), 0);
  for (int z = 0; z < grid_.h; ++z) {
    for (int x = 0; x < w; ++x) {
      std::uint16_t m = 0;
      for (int k = 0; k < 8; ++k) {
        const int dx = kMoveDx[k], dz = kMoveDz[k];
        const int nx = x + dx, nz = z + dz;
        const bool diagonal = dx != 0 && dz != 0;
        if (!grid_.Free(nx, nz)) {
          // Stepping into a vent's trigger: the trip ends beside the next vent of its network.
          const std::int16_t v = grid_.Inside(nx, nz) ? ventAt_[static_cast<std::size_t>(nz * w + nx)] : -1;
          if (v < 0 || diagonal) continue;
          const glm::ivec2 e = vents_[static_cast<std::size_t>(v)].exit;
          if (grid_.Free(e.x, e.y)) m |= static_cast<std::uint16_t>(0x100u << k);
          continue;
        }
        if (diagonal && (!grid_.Free(x + dx, z) || !grid_.Free(x, z + dz))) continue;
        m |= static_cast<std::uint16_t>(1u << k);
      }
      moves_[static_cast<std::size_t>(z * w + x)] = m;
    }
  }
}

void AutoPlayer::LinkVents() {
  vents_.clear();
  ventAt_.assign(grid_.walkable.size(), -1);
  const StageConfig* config =
      GameCoreManager::instance != nullptr ? GameCoreManager::instance->currentStageConfig : nullptr;
  if (config == nullptr || grid_.w == 0) return;
  // Every trigger leaves the grid first (walking into one by chance would carry the impostor off),
  // then the exits are found among the cells left.
  std::vector<std::pair<const InteractPortal*, const InteractPortal*>> links;
  for (const InteractPortal* p : config->portals) {
    if (p == nullptr) continue;
    const SphereCollider* trigger = p->gameObject()->GetComponent<SphereCollider>();
    const float clear =
        (trigger != nullptr ? trigger->radius : 0.6f) + ImpostorTemplate::kColliderRadius + 0.05f;
    const glm::vec3 at = p->transform()->position();
    const InteractPortal* next = config->GetNextPortalInNetwork(p->portIndex);
    const bool leads = next != nullptr && next != p && vents_.size() < 32000;
    const float reach = clear + 0.5f * kCell;
    const glm::ivec2 c = CellOf(at);
    const int r = static_cast<int>(std::ceil(reach / kCell)) + 1;
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        const int x = c.x + dx, z = c.y + dz;
        if (!grid_.Inside(x, z) || Flat(CenterOf({x, z}), at) > reach) continue;
        const std::size_t i = static_cast<std::size_t>(z * grid_.w + x);
        grid_.walkable[i] = 0;
        if (leads) ventAt_[i] = static_cast<std::int16_t>(vents_.size());
      }
    }
    if (leads) {
      vents_.push_back({at, clear, glm::ivec2(0)});
      links.emplace_back(p, next);
    }
  }
  for (std::size_t v = 0; v < vents_.size(); ++v)
    vents_[v].exit = NearestFree(CellOf(links[v].second->transform()->position()));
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

// The farthest cell of the planned path in a straight line from `me` (at most 24 ahead), or the
// target itself once the path's last cell is in sight.
// A vent on the way: the aim stops at the cell before it, and goes into the vent from there.
glm::vec3 AutoPlayer::AimAlongPath(const glm::vec3& me, const glm::vec3& target) const {
  if (path_.size() <= 1) return target;
  std::size_t jump = path_.size();
  for (std::size_t i = 1; i < pathVia_.size() && i < jump; ++i) {
    if (pathVia_[i] >= 0) jump = i;
  }
  if (jump < path_.size()) {
    const VentLink& vent = vents_[static_cast<std::size_t>(pathVia_[jump])];
    const glm::vec3 before = CenterOf(path_[jump - 1]);
    // Still standing in a trigger (just out of a vent): out of it first, or it would not fire.
    if (Flat(me, vent.at) > vent.clear - 0.1f && Flat(me, before) < 0.8f) return vent.at;
  }
  const glm::ivec2 here = NearestFree(CellOf(me));
  // The farthest cell in a straight line: looking from the far end, the first one seen is it. It
  // stays the same while the path and the cell it is seen from do.
  if (!aim_.valid || aim_.pathVersion != pathVersion_ || aim_.here != here) {
    std::size_t pick = 1;
    for (std::size_t i = std::min({path_.size(), std::size_t{24}, jump}); i-- > 1;) {
      if (StraightLine(here, path_[i])) {
        pick = i;
        break;
      }
    }
    aim_ = {true, pathVersion_, here, pick};
  }
  const std::size_t pick = aim_.pick;
  if (jump < path_.size()) return CenterOf(path_[std::min(pick, jump - 1)]);
  return pick + 1 >= path_.size() ? target : CenterOf(path_[pick]);
}

bool AutoPlayer::PlanPath(const glm::vec3& from, const glm::vec3& to) {
  if (grid_.w == 0) {
    ++pathVersion_;
    path_.clear();
    return false;
  }
  const glm::ivec2 start = NearestFree(CellOf(from));
  const glm::ivec2 goal = NearestFree(CellOf(to));
  // The grid does not change during a stage: the same two cells give the same path as last time.
  if (planValid_ && start == planStart_ && goal == planGoal_) return planFound_;
  planValid_ = true;
  planStart_ = start;
  planGoal_ = goal;
  planFound_ = SearchPath(start, goal);
  return planFound_;
}

bool AutoPlayer::SearchPath(glm::ivec2 start, glm::ivec2 goal) {
  ++pathVersion_;
  path_.clear();
  pathVia_.clear();
  if (!grid_.Free(start.x, start.y) || !grid_.Free(goal.x, goal.y)) return false;
  const int w = grid_.w;
  // A cell's cost, parent and vent count only when it was reached in this search: a new stamp
  // forgets the last search without clearing the arrays.
  if (++searchStamp_ == 0) {
    std::fill(reached_.begin(), reached_.end(), 0u);
    searchStamp_ = 1;
  }
  const std::uint32_t stamp = searchStamp_;
  auto costOf = [&](int i) {
    return reached_[static_cast<std::size_t>(i)] == stamp ? cost_[static_cast<std::size_t>(i)]
                                                          : std::numeric_limits<int>::max();
  };
  open_.clear();
  const int s = start.y * w + start.x, g = goal.y * w + goal.x;
  reached_[static_cast<std::size_t>(s)] = stamp;
  cost_[static_cast<std::size_t>(s)] = 0;
  parent_[static_cast<std::size_t>(s)] = -1;
  via_[static_cast<std::size_t>(s)] = -1;
  // A* on the 8-neighbour grid (10 straight, 14 diagonal); `open_` is a heap of indices (every one
  // of them reached). A vent can make the way shorter than the straight distance, so with vents it
  // is plain Dijkstra.
  auto search = [&](auto worse) {
    auto relax = [&](int from, int to, int c, std::int16_t vent) {
      if (c >= costOf(to)) return;
      reached_[static_cast<std::size_t>(to)] = stamp;
      cost_[static_cast<std::size_t>(to)] = c;
      parent_[static_cast<std::size_t>(to)] = from;
      via_[static_cast<std::size_t>(to)] = vent;
      open_.push_back(to);
      std::push_heap(open_.begin(), open_.end(), worse);
    };
    open_.push_back(s);
    while (!open_.empty()) {
      std::pop_heap(open_.begin(), open_.end(), worse);
      const int i = open_.back();
      open_.pop_back();
      if (i == g) break;
      const int here = cost_[static_cast<std::size_t>(i)];
      const std::uint16_t m = moves_[static_cast<std::size_t>(i)];
      for (int k = 0; k < 8; ++k) {
        if ((m & (1u << k)) != 0) {
          relax(i, i + kMoveDz[k] * w + kMoveDx[k], here + (kMoveDx[k] != 0 && kMoveDz[k] != 0 ? 14 : 10),
                -1);
        } else if ((m & (0x100u << k)) != 0) {
          const std::int16_t v = ventAt_[static_cast<std::size_t>(i + kMoveDz[k] * w + kMoveDx[k])];
          const glm::ivec2 e = vents_[static_cast<std::size_t>(v)].exit;
          relax(i, e.y * w + e.x, here + kVentTripCost, v);
        }
      }
    }
  };
  if (!vents_.empty()) {
    search([&](int a, int b) {
      return cost_[static_cast<std::size_t>(a)] > cost_[static_cast<std::size_t>(b)];
    });
  } else {
    auto heuristic = [&](int i) {
      const glm::ivec2 c = cellAt_[static_cast<std::size_t>(i)];
      const int dx = std::abs(c.x - goal.x), dz = std::abs(c.y - goal.y);
      return 10 * std::max(dx, dz) + 4 * std::min(dx, dz);
    };
    search([&](int a, int b) {
      return cost_[static_cast<std::size_t>(a)] + heuristic(a) >
             cost_[static_cast<std::size_t>(b)] + heuristic(b);
    });
  }
  if (g != s && reached_[static_cast<std::size_t>(g)] != stamp) return false;
  for (int i = g; i >= 0; i = parent_[static_cast<std::size_t>(i)]) {
    path_.push_back(cellAt_[static_cast<std::size_t>(i)]);
    pathVia_.push_back(via_[static_cast<std::size_t>(i)]);
    if (i == s) break;
  }
  std::reverse(path_.begin(), path_.end());
  std::reverse(pathVia_.begin(), pathVia_.end());
  return true;
}

// ---- Choosing and striking ----

bool AutoPlayer::Watched(const glm::vec3& point, const EnemyController* victim) const {
  if (enemies == nullptr) return false;
  PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  const std::uint32_t walls = 1u << GameLayers::Wall;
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
  // The thumb drags the same share of the screen on every phone: on a 2340-pixel-tall screen 60
  // pixels is inside the joystick's dead zone.
  const float drag = kDragPixels * std::max(1.0f, touch.screenSize.y / 960.0f);
  const glm::vec2 at = anchor_ + d / len * drag;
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
  // The thumb that tapped goes back to the joystick only once it is off the button: walking on
  // in the frame the button is let go would cancel the strike it asked for.
  const bool lifting = tapper_.pressing();
  tapper_.Update(world());
  if (lifting) {
    Release();
    return;
  }
  // A person sees the body fall before reaching for CLEAN.
  const bool cleanReady = mode != AutoPlayMode::Human || sinceKill_ >= reaction_;
  if (cleanPending_ && cleanReady && PressClean()) cleanPending_ = false;
  if (player->IsAttacking()) {
    Release();
    return;
  }
  if (mode == AutoPlayMode::Human) {
    UpdateHuman(dt);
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
  glm::vec3 aim = AimAlongPath(me, target);
  Steer(aim - me);
}

// ---- The person ----

double AutoPlayer::Now() const { return static_cast<double>(world().time().time); }

bool AutoPlayer::PressItem(Button* button) {
  return tapper_.Tap(world(), button != nullptr ? button->gameObject() : nullptr).check == UITapCheck::Ready;
}

Button* AutoPlayer::MapCloseButton() const {
  GameUIManager* flow = GameUIManager::instance;
  UIAnimation* map = flow != nullptr ? flow->popupMap : nullptr;
  if (map == nullptr || !map->gameObject()->activeInHierarchy()) return nullptr;
  Transform* close = map->transform()->Find("CloseButton");
  return close != nullptr ? close->gameObject().GetComponent<Button>() : nullptr;
}

bool AutoPlayer::HumanWatched(const glm::vec3& point, std::size_t victim) const {
  PhysicsWorld* physics = world().GetService<PhysicsWorld>();
  const std::uint32_t walls = 1u << GameLayers::Wall;
  const double now = Now();
  // In the dark (the screen shows it) the crew see half as far.
  const GameCoreManager* core = GameCoreManager::instance;
  const bool dark = core != nullptr && core->lights != nullptr && core->lights->lightsOff();
  const float radius = dark ? kWatchRadius * 0.55f : kWatchRadius;
  for (std::size_t i = 0; i < memory_.size(); ++i) {
    glm::vec3 at;
    if (i == victim || !memory_.Believed(i, now, at)) continue;
    const glm::vec3 eye = at + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 target = point + glm::vec3(0.0f, 1.0f, 0.0f);
    const float d = Flat(eye, target);
    if (d > radius) continue;
    if (physics == nullptr || d < 0.01f) return true;
    RaycastHit hit;
    if (!physics->Raycast(eye, glm::normalize(target - eye), d, walls, hit)) return true;
  }
  return false;
}

std::size_t AutoPlayer::HumanVictim() const {
  const glm::vec3 me = player->transform()->position();
  const double now = Now();
  std::size_t best = static_cast<std::size_t>(-1), bestSafe = best;
  float bestD = std::numeric_limits<float>::max(), bestSafeD = bestD;
  for (std::size_t i = 0; i < memory_.size(); ++i) {
    glm::vec3 at;
    if (!memory_.Believed(i, now, at)) continue;
    const float d = Flat(me, at);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
    if (d < bestSafeD && !HumanWatched(at, i)) {
      bestSafeD = d;
      bestSafe = i;
    }
  }
  return bestSafe != static_cast<std::size_t>(-1) ? bestSafe : best;
}

glm::vec3 AutoPlayer::WanderGoal() {
  const glm::vec3 me = player->transform()->position();
  for (int tries = 0; tries < 40 && grid_.w > 0; ++tries) {
    const glm::ivec2 c{dice_.Range(0, grid_.w), dice_.Range(0, grid_.h)};
    if (grid_.Free(c.x, c.y) && Flat(CenterOf(c), me) > 6.0f) return CenterOf(c);
  }
  return me;
}

void AutoPlayer::HumanSteer(const glm::vec3& wanted, float dt) {
  const double now = Now();
  const glm::vec2 w(wanted.x, wanted.z);
  headings_[headingNext_] = {now, glm::length(w) > 1e-4f ? glm::normalize(wanted) : glm::vec3(0.0f)};
  headingNext_ = (headingNext_ + 1) % headings_.size();
  // The thumb follows what the eye asked for a reaction time ago.
  const Heading* late = nullptr;
  for (const Heading& h : headings_) {
    if (h.at <= now - reaction_ && (late == nullptr || h.at > late->at)) late = &h;
  }
  if (late == nullptr || glm::length(late->dir) < 1e-4f) {
    Release();
    return;
  }
  wobble_ += dice_.Range(-1.0f, 1.0f) * 4.0f * dt - wobble_ * 0.8f * dt;
  wobble_ = std::clamp(wobble_, -kSteerWobble, kSteerWobble);
  const float c = std::cos(wobble_), s = std::sin(wobble_);
  const glm::vec3 d = late->dir;
  Steer({d.x * c - d.z * s, 0.0f, d.x * s + d.z * c});
}

void AutoPlayer::UpdateHuman(float dt) {
  const double now = Now();
  memory_.Look(world(), *enemies, now);
  const glm::vec3 me = player->transform()->position();

  // The map: a look at it, then its close button.
  if (Button* close = MapCloseButton()) {
    Release();
    if (mapOpenedAt_ < 0.0) mapOpenedAt_ = now;
    if (now - mapOpenedAt_ >= 0.6 + reaction_) {
      memory_.LookAtMap(*enemies, now);
      if (PressItem(close)) Log::Debugf("[Human] {:.2f} read the map, closes it", now);
      replanTimer_ = 0.0f;
    }
    return;
  }
  mapOpenedAt_ = -1.0;

  if (replanTimer_ <= 0.0f) {
    replanTimer_ = kReplanSeconds;
    humanVictim_ = HumanVictim();
    glm::vec3 at;
    if (humanVictim_ < memory_.size() && memory_.Believed(humanVictim_, now, at)) {
      PlanPath(me, at);
    } else {
      humanVictim_ = static_cast<std::size_t>(-1);
      if (now > wanderUntil_ || Flat(me, wander_) < 1.5f) {
        wander_ = WanderGoal();
        wanderUntil_ = now + 8.0;
      }
      PlanPath(me, wander_);
    }
  }
  glm::vec3 target = wander_;
  EnemyController* victim = nullptr;
  if (humanVictim_ < memory_.size() && memory_.Believed(humanVictim_, now, target)) {
    victim = enemies->enemies[humanVictim_];
  }

  // Items, when they help. Nobody in sight for a while: the map shows where they are.
  UIInGame* screen = inGame != nullptr ? inGame : (inGame = scene().FindObjectOfType<UIInGame>(true));
  if (screen != nullptr && memory_.SinceAnyoneSeen(now) > 3.0 && now - lastMap_ > 12.0 &&
      PressItem(screen->mapButton)) {
    lastMap_ = now;
    Log::Debugf("[Human] {:.2f} nobody seen for {:.1f} s: MAP", now, memory_.SinceAnyoneSeen(now));
    return;
  }
  // Nobody known even after the map, or the one known is far away: the vent goes to the crew.
  const bool far = victim == nullptr || Flat(me, target) > 14.0f;
  if (screen != nullptr && far && now - lastMap_ < 12.0 && now - lastMap_ > 1.5 && now - lastVent_ > 15.0 &&
      PressItem(screen->ventButton)) {
    lastVent_ = now;
    replanTimer_ = 0.0f;
    Log::Debugf("[Human] {:.2f} nobody near: VENT", now);
    return;
  }

  const bool watched = victim != nullptr && HumanWatched(target, humanVictim_);
  if (!watched) watchedSince_ = -1.0;
  if (watched && watchedSince_ < 0.0) watchedSince_ = now;
  // A witness keeps standing by the one it wants: the lights go off (their sight is halved).
  if (screen != nullptr && watched && !lightUsed_ && Flat(me, target) < 7.0f && now - watchedSince_ > 1.5 &&
      PressItem(screen->lightButton)) {
    lightUsed_ = true;
    lastLight_ = now;
    Log::Debugf("[Human] {:.2f} a witness by crew member {}: LIGHTS OFF", now, humanVictim_);
    return;
  }

  const bool patient = sinceKill_ < kPatienceSeconds;
  const bool allowed = !watched || !patient;
  Button* attack = victim != nullptr && memory_.OnScreen(humanVictim_) ? AttackButton(victim) : nullptr;
  if (attack != nullptr && allowed && attackCooldown_ <= 0.0f && strikeAt_ < 0.0) {
    reaction_ = dice_.Range(0.18f, 0.32f);
    strikeAt_ = now + reaction_;
  }
  // A witness that showed up a reaction time before the strike stops the thumb.
  if (strikeAt_ >= 0.0 && watched && patient && now - watchedSince_ >= reaction_) strikeAt_ = -1.0;
  if (strikeAt_ >= 0.0 && now >= strikeAt_) {
    if (attack == nullptr) {
      strikeAt_ = -1.0;  // it went before the thumb got there
    } else if (fingerDown_ || InputManager::Speed() > 0.0f) {
      Release();  // the thumb leaves the joystick first
      return;
    } else if (const TapAim aim = tapper_.Tap(world(), attack->gameObject());
               aim.check == UITapCheck::Ready) {
      Log::Debugf("[Human] {:.2f} KILL crew member {}{}", now, humanVictim_,
                  watched ? " (watched, impatient)" : "");
      strikeAt_ = -1.0;
      attackCooldown_ = 0.5f;
      return;
    }
  }

  // Walking into a wall: a step aside, then on.
  if (now >= stuckCheck_) {
    if (fingerDown_ && Flat(me, stuckFrom_) < 0.3f) {
      const glm::vec3 side = glm::normalize(
          glm::vec3(dice_.Range(-1.0f, 1.0f), 0.0f, dice_.Range(-1.0f, 1.0f)) + glm::vec3(1e-3f, 0.0f, 0.0f));
      sidestep_ = side;
      sidestepUntil_ = now + 0.4;
      replanTimer_ = 0.0f;
    }
    stuckFrom_ = me;
    stuckCheck_ = now + 1.0;
  }
  if (now < sidestepUntil_) {
    Steer(sidestep_);
    return;
  }
  if (victim != nullptr && !allowed && Flat(me, target) < 4.0f) {
    HumanSteer(glm::vec3(0.0f), dt);  // wait, out of the way, until the witness goes
    return;
  }
  glm::vec3 aim = AimAlongPath(me, target);
  // Close enough to strike: stand still for the button.
  if (victim != nullptr && Flat(me, target) < 1.2f) aim = me;
  HumanSteer(aim - me, dt);
}

}  // namespace lurk
