/*
 * Posts one event as the map popup shows, another once it hides.
 */
#include "game/screens/PopupMap.h"

#include "game/core/EventDispatcher.h"

namespace lurk {

void PopupMap::Ins_OnShow() { PostEvent(this, EventID::OnMapShow); }

void PopupMap::Ins_OnHide() { PostEvent(this, EventID::OnMapHide); }

}  // namespace lurk
