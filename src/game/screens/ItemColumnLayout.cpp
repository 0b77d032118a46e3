/*
 * Compares the canvas height with the last one laid out and moves the buttons only when it has
 * changed.
 */
#include "game/screens/ItemColumnLayout.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/InGameItems.h"
#include "game/screens/UIInGame.h"

namespace lurk {

void ItemColumnLayout::LateUpdate() {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (screen == nullptr || rect == nullptr) return;
  const float height = rect->rect().height;
  // The initial -1 lets the first positive height through; later changes under half a unit are
  // ignored.
  if (height <= 0.0f || std::abs(height - laidOutFor_) < 0.5f) return;
  laidOutFor_ = height;
  const ItemColumn column = ItemColumnFor(height);
  float y = column.firstY;
  for (const InGameItem& item : InGameItems()) {
    if (Button* b = screen->*item.slot; b != nullptr) {
      if (auto* rt = b->GetComponent<RectTransform>()) {
        rt->anchoredPosition = {-column.inset, y};
        rt->sizeDelta = {column.diameter, column.diameter};
      }
    }
    // Advances even when a slot is null, so the remaining buttons keep their table positions.
    y += column.step;
  }
}

}  // namespace lurk
