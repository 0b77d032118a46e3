// The stage list in its compact remote form, stamped with the time it was made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/StageCloud.h"
#include "game/data/StageData.h"

namespace lurk {

class CloudStages {
 public:
  explicit CloudStages(const std::vector<std::shared_ptr<StageData>>& list);

  // Copies the descriptive fields and the price of `i` into `stageData` and answers it.
  static StageData& UpdateToStageData(StageData& stageData, const StageCloud& i);

  std::string time_created;
  std::vector<StageCloud> list;
};

}  // namespace lurk
