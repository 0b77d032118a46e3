// Outcome codes of an in-app purchase, passed to the analytics calls.
#pragma once

namespace lurk {

enum class InAppPurchaseEvent : int { Failed = -1, Show = 0, Succeeded = 1, Clicked = 2 };

}  // namespace lurk
