/*
 * Turns what the camera or the map shows into per-crew entries that a bot can query. Look and
 * LookAtMap first match the entry list to the crew list, then pass visible members to See, which
 * stamps position, time and death. Believed reads those stamps back, so its answer is only as
 * fresh as the last look.
 */
#include "game/autoplay/CrewMemory.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"

namespace lurk {

void CrewMemory::Reset(std::size_t crew) {
  entries_.assign(crew, Entry{});
  lastAnyone_ = 0.0;
}

void CrewMemory::See(std::size_t i, const EnemyController& e, double now) {
  Entry& entry = entries_[i];
  entry.everSeen = true;
  entry.position = e.transform()->position();
  entry.seenAt = now;
  entry.dead = e.isDead;
  if (!e.isDead) lastAnyone_ = now;
}

// Entries pair with the crew by index, so a changed crew size wipes every memory.
void CrewMemory::Look(World& world, const EnemiesManager& enemies, double now) {
  if (entries_.size() != enemies.enemies.size()) Reset(enemies.enemies.size());
  Camera* camera = Camera::Main(world);
  const UISystem* ui = UISystem::Find(world);
  const glm::vec2 screen = ui != nullptr ? ui->screenSize() : glm::vec2(540.0f, 960.0f);
  glm::mat4 toClip(1.0f);
  if (camera != nullptr) toClip = camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    // Cleared before the skips below; a stale flag would keep Believed from ever forgetting a
    // member who left.
    entry.onScreen = false;
    const EnemyController* e = enemies.enemies[i];
    if (e == nullptr || camera == nullptr || !e->gameObject()->activeInHierarchy()) continue;
    // The body's middle, a little inside the edges: a figure cut by the edge is hard to read.
    const glm::vec4 c = toClip * glm::vec4(e->transform()->position() + glm::vec3(0.0f, 0.8f, 0.0f), 1.0f);
    // At or behind the camera plane, dividing by w would mirror the point into view or blow up.
    if (c.w <= 1e-4f) continue;
    const glm::vec2 ndc = glm::vec2(c) / c.w;
    if (ndc.x < -0.95f || ndc.x > 0.95f || ndc.y < -0.95f || ndc.y > 0.95f) continue;
    entry.onScreen = true;
    See(i, *e, now);
  }
}

void CrewMemory::LookAtMap(const EnemiesManager& enemies, double now) {
  if (entries_.size() != enemies.enemies.size()) Reset(enemies.enemies.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const EnemyController* e = enemies.enemies[i];
    if (e != nullptr && e->gameObject()->activeInHierarchy()) See(i, *e, now);
  }
}

bool CrewMemory::Believed(std::size_t i, double now, glm::vec3& where) const {
  if (i >= entries_.size()) return false;
  const Entry& entry = entries_[i];
  if (!entry.everSeen || entry.dead) return false;
  // On screen never expires; seen at 10 s and then lost, a position holds until 16 s.
  if (!entry.onScreen && now - entry.seenAt > kRememberSeconds) return false;
  where = entry.position;
  return true;
}

}  // namespace lurk
