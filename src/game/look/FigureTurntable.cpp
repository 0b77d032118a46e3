/*
 * Keeps one painted texture in step with a turning figure and shows it in the UI image. The
 * painter reads the shared pose_, so Redraw fills that first and then asks for a repaint, while
 * yaw_ advances at each Update, between repaints too. The turn and the redraw timer both use
 * unscaled time, so neither depends on timeScale.
 */
#include "game/look/FigureTurntable.h"

#include <string>

#include "engine/app/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/data/StagesAsset.h"
#include "game/data/UserData.h"

namespace lurk {

namespace {
// At the default 35 degrees a second, each new picture is about 1.75 degrees further round.
constexpr float kRedrawSeconds = 1.0f / 20.0f;
}

void FigureTurntable::Awake() {
  pose_ = std::make_shared<Pose>();
  pose_->dress.stand = true;
  picture_ = Texture::Painted(size, size, [pose = pose_](Texture& picture) {
    FigurePortrait::Draw(picture, pose->dress, pose->yaw);
  });
  picture_->name = "Turntable";
  sprite_ = Sprite::FromTexture(picture_, "Turntable");
}

void FigureTurntable::Redraw() {
  FigureDress& dress = pose_->dress;
  // With no current skin or weapon the dress keeps what it had before.
  if (const auto skin = DataManager::CurrentSkin()) {
    dress.body = skin->bodyMat;
    dress.outfit = skin->outfitId;
    dress.hat = skin->hatId;
  }
  if (const auto weapon = DataManager::CurrentWeapon()) dress.weapon = weapon->weaponId;
  pose_->yaw = yaw_;
  picture_->Repaint();
}

void FigureTurntable::Update() {
  if (image != nullptr && image->sprite != sprite_) {  // the image may be given after the wake-up
    image->sprite = sprite_;
    image->color = glm::vec4(1.0f);
    // A full interval is credited so that the new image gets a fresh picture in this same Update.
    sinceDrawn_ = kRedrawSeconds;
  }
  const float dt = world().time().unscaledDeltaTime;
  yaw_ += degreesPerSecond * dt;
  if (yaw_ > 360.0f) yaw_ -= 360.0f;
  sinceDrawn_ += dt;
  if (sinceDrawn_ >= kRedrawSeconds && picture_ != nullptr) {
    sinceDrawn_ = 0.0f;
    Redraw();
  }
  if (progress == nullptr) return;
  int unlocked = 0, stages = 0;
  if (DataManager::StagesAsset) {
    for (const auto& s : DataManager::StagesAsset->list) {
      if (!s) continue;
      ++stages;
      if (s->isUnlocked) ++unlocked;
    }
  }
  const UserData* user = DataManager::UserData();
  const int coins = user != nullptr ? user->totalCoin() : 0;
  // The shown counts start at -1, which no stage count can equal, so the first pass writes the
  // text.
  if (unlocked == shownUnlocked_ && stages == shownStages_ && coins == shownCoins_) return;
  shownUnlocked_ = unlocked;
  shownStages_ = stages;
  shownCoins_ = coins;
  progress->SetText("STAGES " + std::to_string(unlocked) + "/" + std::to_string(stages) + "   COINS " +
                    std::to_string(coins));
}

}  // namespace lurk
