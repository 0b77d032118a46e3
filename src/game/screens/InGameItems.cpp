/*
 * Holds the fixed table of item buttons and works out the column they stand in. A button's place
 * comes from its row's position in the table, so reordering rows moves buttons on screen.
 */
#include "game/screens/InGameItems.h"

#include <algorithm>
#include <array>

#include "game/screens/UIInGame.h"
#include "game/ui/UIKit.h"

namespace lurk {

namespace {

bool AnyBody(const UIInGame& screen) { return screen.enemiesDieCount > 0; }

constexpr std::uint32_t kPlay = StateMask(GameState::Play);

const std::array<InGameItem, 4> kItems{{
    {"CleanButton", "CLEAN", kit::kBlue, EventID::OnUICleanClick, "CleanBtnClick", "Clean up dead bodies!!!",
     kPlay, &AnyBody, "Nobody died here!!!", false, &UIInGame::cleanButton},
    {"VentButton", "VENT", kit::kPurple, EventID::OnUIVentClick, "VentBtnClick", "Let's hunt!!!", kPlay,
     nullptr, nullptr, false, &UIInGame::ventButton},
    {"LightButton", "LIGHTS\nOFF", kit::kOrange, EventID::OnUILightOffClick, "LightBtnClick",
     "Shhhhhhhhhhh!!!", kPlay, nullptr, nullptr, true, &UIInGame::lightButton},
    {"MapButton", "MAP", kit::kGreen, EventID::OnUIMapClick, "MapBtnClick", nullptr, kPlay, nullptr, nullptr,
     false, &UIInGame::mapButton},
}};

}  // namespace

std::span<const InGameItem> InGameItems() { return kItems; }

// Four rows leave three gaps: 700 + 3 * 240 = 1420 for the default column.
float ItemColumn::lastY() const { return firstY + step * static_cast<float>(kItems.size() - 1); }

ItemColumn ItemColumnFor(float canvasHeight) {
  // The coin counter hangs 200 units from the top right; the column's top badge stays below it.
  constexpr float kUnderCoins = 200.0f;
  ItemColumn column;
  // The full column tops out at 1420 + 95 = 1515, so it needs a canvas at least 1715 high.
  if (column.lastY() + 0.5f * column.diameter <= canvasHeight - kUnderCoins) return column;
  column.diameter = 160.0f;
  column.firstY = 140.0f;
  const float room = canvasHeight - kUnderCoins - 0.5f * column.diameter - column.firstY;
  // At height 1080 the room is 660, giving a step of 220 and a top edge at 880, just under the
  // coins. The 170 floor keeps 160-unit buttons from overlapping.
  column.step = std::clamp(room / static_cast<float>(kItems.size() - 1), 170.0f, 240.0f);
  return column;
}

}  // namespace lurk
