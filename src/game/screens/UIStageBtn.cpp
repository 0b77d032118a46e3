/*
 * Fills a stage button from its stage record and handles its selection. FillData keeps the shared
 * record that Ins_OnSelected reads later, so a selection before the first fill does nothing.
 * Filling can also change the record: a star-priced stage unlocks as soon as the user's stars
 * reach its price, before the widgets below read the flag.
 */
#include "game/screens/UIStageBtn.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/ui/UIToast.h"

namespace lurk {

void UIStageBtn::FillData(std::shared_ptr<StageData> stageData) {
  currStageData = std::move(stageData);
  StageData* stage = currStageData.get();
  if (stage == nullptr) return;
  if (!stage->isUnlocked && stage->unlockType == UnlockType::Star) {
    if (UserData* user = DataManager::UserData();
        user != nullptr && user->totalStar() >= stage->unlockPrice) {
      stage->isUnlocked = true;  // stored by the next save
    }
  }
  if (txtStage != nullptr) txtStage->SetText(stage->name);
  if (txtTime != nullptr) {
    // Zero-padded to five characters with two decimals: 7.5 gives "07.50".
    txtTime->SetText(fmt::format("{:05.2f}", stage->time));
    txtTime->gameObject()->SetActive(stage->isUnlocked && stage->time > 0.0f);
  }
  if (imgLock != nullptr) imgLock->gameObject()->SetActive(!stage->isUnlocked);
  // The opposite time test to the one above, so the play icon and the time never show together.
  if (imgPlay != nullptr) imgPlay->gameObject()->SetActive(stage->isUnlocked && stage->time <= 0.0f);
  if (starGroup != nullptr) starGroup->SetActive(stage->totalComplete > 0);
  for (std::size_t i = 0; i < starChildren.size(); ++i) {
    // With 2 stars, children 0 and 1 show and the rest hide.
    if (starChildren[i] != nullptr) starChildren[i]->SetActive(static_cast<int>(i) < stage->star);
  }
}

void UIStageBtn::Ins_OnSelected() {
  if (!currStageData) return;
  if (!currStageData->isUnlocked) {
    UIToast::ShowNotice(currStageData->name + " is locked!");
    return;
  }
  DataManager::CurrentStage(currStageData);
  GameStateManager::LoadGame(false);
}

}  // namespace lurk
