/*
 * Sends a batch of pooled coin images from one interface element to another. Emit turns both ends
 * into points of its own rectangle, takes one coin per unit of count and gives each a tween that
 * moves it. The end of the tween switches the coin off, which is also what returns it to the pool.
 * The tweens carry this component as their target, so OnDestroy can stop them together.
 */
#include "game/screens/CoinFly.h"

#include <glm/glm.hpp>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Palette.h"

namespace lurk {

namespace {

// Where an element's centre sits in the emitter's own space.
glm::vec2 LocalPoint(RectTransform* self, Transform* of) {
  if (of == nullptr) return {0.0f, 0.0f};
  auto* rt = of->gameObject().GetComponent<RectTransform>();
  if (rt == nullptr) return {0.0f, 0.0f};
  const auto corners = rt->CanvasCorners();
  const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  glm::vec2 local{0.0f};
  if (!self->CanvasToLocal(centre, local)) return {0.0f, 0.0f};
  const UIRect r = self->rect();
  // Shifted to count from the rectangle's corner, to match the {0, 0} anchors Emit gives the
  // coins.
  return local - glm::vec2(r.x, r.y);
}

}  // namespace

// An inactive coin counts as free, so the caller must activate the one it gets before calling
// again, or the same coin is handed out twice. coinSize is read only when a coin is made; pooled
// coins keep their size.
GameObject* CoinFly::Take() {
  for (GameObject* go : pool_) {
    if (!go->activeSelf()) return go;
  }
  GameObject* go = scene().CreateGameObject("Coin", transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = {coinSize, coinSize};
  auto* img = go->AddComponent<Image>();
  img->sprite = ProceduralSprites::Icon("coin");
  img->color = kit::kGold;
  img->raycastTarget = false;
  go->SetActive(false);
  pool_.push_back(go);
  return go;
}

void CoinFly::Emit(int count, Transform* from, Transform* to) {
  lastEmitted = count;
  auto* self = GetComponent<RectTransform>();
  if (self == nullptr || count <= 0) return;
  const glm::vec2 start = LocalPoint(self, from);
  const glm::vec2 end = LocalPoint(self, to);
  Random& random = world().random();
  for (int i = 0; i < count; ++i) {
    GameObject* coin = Take();
    auto* rt = coin->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->anchoredPosition = start;
    coin->SetActive(true);
    const glm::vec2 burst = start + glm::vec2(random.Range(-160.0f, 160.0f), random.Range(-120.0f, 160.0f));
    // Starts are spread over a quarter of the lifetime and each flight is shortened by its delay,
    // so the coins land together: 4 coins at 0.8 s start at 0, 0.05, 0.1 and 0.15 s and all land
    // at 0.8 s.
    const float delay = static_cast<float>(i) * (startLifetime * 0.25f / static_cast<float>(count));
    const float flight = startLifetime - delay;
    Ref<GameObject> ref(coin);
    world()
        .tweens()
        .Progress(
            [ref, start, burst, end](float t) {
              GameObject* c = ref.Get();
              if (c == nullptr) return;
              // Out to the burst point, then a curve onto the counter.
              const glm::vec2 a = glm::mix(start, burst, t);
              // Blending the two moving points gives a quadratic curve with burst as its control
              // point: at t = 0.5 the coin is at a quarter start, half burst and a quarter end, so
              // it bends towards burst.
              const glm::vec2 b = glm::mix(burst, end, t);
              c->GetComponent<RectTransform>()->anchoredPosition = glm::mix(a, b, t);
            },
            flight)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetTarget(this)
        .OnKill([ref] {
          if (GameObject* c = ref.Get()) c->SetActive(false);
        });
  }
}

int CoinFly::flying() const {
  int n = 0;
  for (GameObject* go : pool_) n += go->activeSelf() ? 1 : 0;
  return n;
}

void CoinFly::OnDestroy() { world().tweens().Kill(this); }

}  // namespace lurk
