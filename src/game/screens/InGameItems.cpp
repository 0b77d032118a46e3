#include "game/screens/InGameItems.h"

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

}  // namespace lurk
