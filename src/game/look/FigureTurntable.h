// The impostor on the main screen: the figure as the player has dressed it (the equipped skin and
// weapon), turning slowly, redrawn into one picture a few times a second; and beside it the
// player's progress (stages unlocked of all, coins) in a text when one is given. The figure is
// only drawn when the picture is shown (never headless unless a screenshot reads it).
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "game/look/FigurePortrait.h"

namespace lurk {

class Image;
class Text;

class FigureTurntable : public Component {
 public:
  Image* image = nullptr;
  Text* progress = nullptr;
  float degreesPerSecond = 35.0f;
  int size = 300;

  void Awake() override;
  void Update() override;

 private:
  // What the picture shows; shared with its painter, which may outlive this component.
  struct Pose {
    FigureDress dress;
    float yaw = 20.0f;
  };
  void Redraw();
  std::shared_ptr<Texture> picture_;
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Pose> pose_;
  float yaw_ = 20.0f;
  float sinceDrawn_ = 1.0f;
  int shownUnlocked_ = -1, shownStages_ = -1, shownCoins_ = -1;
};

}  // namespace lurk
