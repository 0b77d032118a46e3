/*
 * Prepares a built stage over several frames and tells which vent follows another. DoInit refills
 * the surface, route and portal lists from the active components below this object. The two
 * lookups read that portal list, so their answers depend on its current order.
 */
#include "game/gameplay/StageConfig.h"

#include "engine/nav/NavMeshSurface.h"
#include "engine/object/Check.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/ScheduleList.h"

namespace lurk {

namespace {

template <typename T>
void CollectActive(const GameObject& root, std::vector<T*>& out) {
  out.clear();
  std::vector<T*> all;
  root.GetComponentsInChildren<T>(all, false);
  for (T* c : all) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
}

}  // namespace

Routine StageConfig::DoInit() {
  // Cleared first, so a repeated run does not count as finished while it is still under way.
  initDone_ = false;
  CollectActive(*gameObject(), surface);
  LURK_FAIL_IF_CO(surface.empty(), gameObject(),
                  gameObject()->name + " => NavMeshSurface is not exist in children!!!");
  for (NavMeshSurface* s : surface) {
    s->BuildNavMesh();
    co_await NextFrame{};
  }
  co_await Seconds{0.5f};

  CollectActive(*gameObject(), enemySchedules);
  LURK_FAIL_IF_CO(enemySchedules.empty(), gameObject(), "Please add enemy schedule in this level!!!");
  co_await NextFrame{};

  CollectActive(*gameObject(), portals);
  co_await NextFrame{};
  initDone_ = true;
}

InteractPortal* StageConfig::GetNextPortal(std::int32_t index) const {
  if (portals.empty()) return nullptr;
  const auto n = static_cast<std::int64_t>(portals.size());
  // With 4 vents, index -1 gives (-1 + 4) % 4 = 3 and index 4 gives 0.
  const std::int64_t at = ((static_cast<std::int64_t>(index) % n) + n) % n;  // negative indices wrap too
  return portals[static_cast<std::size_t>(at)];
}

InteractPortal* StageConfig::GetNextPortalInNetwork(std::int32_t index) const {
  const std::size_t n = portals.size();
  std::size_t from = n;
  for (std::size_t i = 0; i < n; ++i) {
    if (portals[i] != nullptr && portals[i]->portIndex == index) {
      from = i;
      break;
    }
  }
  if (from == n) return nullptr;
  // k runs up to n, so the last candidate is the starting vent itself: a vent alone in its network
  // leads back to itself.
  for (std::size_t k = 1; k <= n; ++k) {
    InteractPortal* next = portals[(from + k) % n];
    if (next != nullptr && next->network == portals[from]->network) return next;
  }
  return nullptr;
}

}  // namespace lurk
