// One button of a stage list: the stage's name, its best time, a lock or a play icon and its
// stars. Selecting an unlocked stage makes it current and loads it; a locked one says so.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Component.h"

namespace lurk {

class GameObject;
class Image;
class StageData;
class Text;

class UIStageBtn : public Component {
 public:
  Text* txtStage = nullptr;
  Text* txtTime = nullptr;
  Image* imgLock = nullptr;
  Image* imgPlay = nullptr;
  GameObject* starGroup = nullptr;
  std::vector<GameObject*> starChildren;
  std::shared_ptr<StageData> currStageData;

  void FillData(std::shared_ptr<StageData> stageData);
  void Ins_OnSelected();
};

}  // namespace lurk
