/*
 * Translates unlock types to names and back through one table, so a new enum value needs a row
 * here to work in both directions.
 */
#include "game/data/UnlockType.h"

#include <array>
#include <utility>

namespace lurk {

namespace {
constexpr std::array<std::pair<UnlockType, std::string_view>, 6> kNames{{
    {UnlockType::None, "None"},
    {UnlockType::Gold, "Gold"},
    {UnlockType::Gem, "Gem"},
    {UnlockType::Ads, "Ads"},
    {UnlockType::Star, "Star"},
    {UnlockType::All, "All"},
}};
}  // namespace

std::string_view UnlockTypeName(UnlockType type) {
  for (const auto& [value, name] : kNames) {
    if (value == type) return name;
  }
  // This text has no row in the table, so ParseUnlockType rejects it.
  return "Unknown";
}

bool ParseUnlockType(std::string_view name, UnlockType& out) {
  for (const auto& [value, text] : kNames) {
    if (text == name) {
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace lurk
