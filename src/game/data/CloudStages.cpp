/*
 * Flattens stages into StageCloud records stamped with their creation time, and copies one record
 * back onto a stage. Both directions carry the same six fields, while `publish` is set on the way
 * out and not copied back.
 */
#include "game/data/CloudStages.h"

#include "engine/time/DateTime.h"
#include "game/data/DateTimeConverter.h"

namespace lurk {

CloudStages::CloudStages(const std::vector<std::shared_ptr<StageData>>& stages)
    : time_created(DateTimeConverter::ToText(DateTime::Now())) {
  list.reserve(stages.size());
  for (const auto& s : stages) {
    // Null entries are skipped, so positions in `list` can differ from those in `stages`.
    if (!s) continue;
    StageCloud c;
    c.index = s->index;
    c.name = s->name;
    c.id = s->id;
    c.description = s->description;
    c.unlockPrice = s->unlockPrice;
    c.unlockType = s->unlockType;
    c.publish = true;
    list.push_back(std::move(c));
  }
}

StageData& CloudStages::UpdateToStageData(StageData& stageData, const StageCloud& i) {
  stageData.index = i.index;
  stageData.name = i.name;
  stageData.id = i.id;
  stageData.description = i.description;
  stageData.unlockType = i.unlockType;
  stageData.unlockPrice = i.unlockPrice;
  return stageData;
}

}  // namespace lurk
