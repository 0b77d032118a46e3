// The flying coins of the coin display: gold discs that leave a source element, spread a little
// and land on a target element (the coin counter), drawn on the interface canvas. Coins come from
// a small pool made on first use and are switched off when they land.
#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/tween/Tween.h"

namespace lurk {

class GameObject;
class Transform;

class CoinFly : public Component {
 public:
  // How long one coin flies (the counter counts over half of it).
  float startLifetime = 0.8f;
  float coinSize = 72.0f;
  int lastEmitted = 0;  // coins sent by the last Emit

  void Emit(int count, Transform* from, Transform* to);
  int flying() const;

  void OnDestroy() override;

 private:
  GameObject* Take();
  std::vector<GameObject*> pool_;
};

}  // namespace lurk
