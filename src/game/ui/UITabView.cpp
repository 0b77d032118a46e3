/*
 * Header clicks and calls from code meet in TabSelected, which reports a changed index, stores it,
 * moves the marker and sets the headers' alpha. Awake wires the clicks with animation; FillData
 * applies the stored index again without animation and, as the index is unchanged, without the
 * callback.
 */
#include "game/ui/UITabView.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace lurk {

void UITabView::Awake() {
  Ref<UITabView> self(this);
  for (std::size_t i = 0; i < tabButtonHeaders.size(); ++i) {
    if (tabButtonHeaders[i] == nullptr) continue;
    const int index = static_cast<int>(i);
    tabButtonHeaders[i]->onClick.AddListener([self, index] {
      if (self) self->TabSelected(index, true);
    });
  }
}

void UITabView::FillData() { TabSelected(tabSelectedIndex, false); }

void UITabView::TabSelected(int index, bool anim) {
  // The callback runs before the index is stored, so a listener that reads tabSelectedIndex still
  // sees the previous tab.
  if (index != tabSelectedIndex && OnTabSelected) OnTabSelected(index);
  tabSelectedIndex = index;
  if (imgSlider != nullptr) {
    TweenManager& tweens = world().tweens();
    tweens.Kill(imgSlider, false);
    // An index without a header leaves the marker where it is, yet the index is stored and the
    // remaining headers go to half alpha.
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < tabButtonHeaders.size() &&
                       tabButtonHeaders[static_cast<std::size_t>(index)] != nullptr;
    if (valid) {
      // The UI pass writes local positions from anchored ones: move the anchored x by the gap.
      const Button* header = tabButtonHeaders[static_cast<std::size_t>(index)];
      const RectTransform* headerRect = header->GetComponent<RectTransform>();
      const float targetX =
          headerRect != nullptr ? headerRect->LocalPivotPosition().x : header->transform()->localPosition.x;
      RectTransform* marker = imgSlider;
      // With the header at 120, the marker at 20 and its anchored x at -30, delta is 100 and endX
      // is 70.
      const float delta = targetX - marker->LocalPivotPosition().x;
      const float endX = marker->anchoredPosition.x + delta;
      if (anim && animTime > 0.0f) {
        tweens
            .To(marker->anchoredPosition.x, endX, animTime,
                [marker](float x) { marker->anchoredPosition.x = x; })
            .SetTarget(marker)
            .SetUpdate(true);
      } else {
        marker->anchoredPosition.x = endX;
        marker->transform()->localPosition.x = targetX;
      }
    }
  }
  for (std::size_t i = 0; i < tabButtonHeaders.size(); ++i) {
    if (tabButtonHeaders[i] == nullptr) continue;
    if (CanvasGroup* g = tabButtonHeaders[i]->GetComponent<CanvasGroup>()) {
      g->alpha = static_cast<int>(i) == index ? 1.0f : 0.5f;
    }
  }
}

}  // namespace lurk
