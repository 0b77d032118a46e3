/*
 * Holds a crew route and can refill it from the SchedulePoint components under the same parent.
 * Config goes from given tags to stops, while RandomConfig draws stops and writes their tags back.
 * Both find their candidates through PointsBesideMe and replace the old stops.
 */
#include "game/gameplay/ScheduleList.h"

#include <algorithm>
#include <utility>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/Check.h"

namespace lurk {

void ScheduleList::Awake() {
  LURK_FAIL_IF(schedules.empty(), gameObject(),
               gameObject()->name + " has no any schedule. Please config it again!!!");
}

void ScheduleList::PointsBesideMe(std::vector<SchedulePoint*>& out) const {
  Transform* parent = transform()->parent();
  if (parent != nullptr) {
    parent->gameObject().GetComponentsInChildren<SchedulePoint>(out, true);
  } else {
    gameObject()->GetComponentsInChildren<SchedulePoint>(out, true);
  }
}

void ScheduleList::Config() {
  // Without tags the route keeps the stops it has.
  LURK_FAIL_IF(missions.empty(), gameObject(),
               gameObject()->name + " has no any mission tag. Please add it again!!!");
  schedules.clear();
  std::vector<SchedulePoint*> points;
  PointsBesideMe(points);
  // A tag without a matching stop is logged and skipped, so the route can end up shorter than
  // `missions`; a tag listed twice adds the same stop twice.
  for (const std::string& tag : missions) {
    auto it = std::find_if(points.begin(), points.end(),
                           [&tag](SchedulePoint* p) { return p->gameObject()->CompareTag(tag); });
    if (it == points.end()) {
      Log::Error("GO with Tag -> " + tag + " isn't exist in project. Please add it!!!");
      continue;
    }
    schedules.push_back(*it);
  }
}

void ScheduleList::RandomConfig() {
  std::vector<SchedulePoint*> points;
  PointsBesideMe(points);
  Random& random = world().random();
  std::vector<std::pair<float, SchedulePoint*>> keyed;
  keyed.reserve(points.size());
  // One random key per stop followed by a sort on the keys gives a shuffle in which no stop
  // repeats.
  for (SchedulePoint* p : points) keyed.emplace_back(random.value(), p);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The upper bound is exclusive, hence 3 to 6; with fewer stops at hand the loop below takes them
  // all.
  const int count = randomMissionCount > 0 ? randomMissionCount : random.Range(3, 7);
  schedules.clear();
  missions.clear();
  for (const auto& [key, p] : keyed) {
    if (static_cast<int>(schedules.size()) >= count) break;
    schedules.push_back(p);
    missions.push_back(p->gameObject()->tag);
  }
}

}  // namespace lurk
