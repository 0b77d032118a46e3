/*
 * Maps key names to InputKey values and back through a single table, which both functions search
 * from the top.
 */
#include "engine/input/InputKey.h"

#include <array>
#include <utility>

namespace lurk {

namespace {
constexpr std::array<std::pair<std::string_view, InputKey>, 14> kNames{{
    {"Escape", InputKey::Escape},
    {"Back", InputKey::AndroidBack},
    {"Space", InputKey::Space},
    {"Return", InputKey::Return},
    {"Tab", InputKey::Tab},
    {"Backspace", InputKey::Backspace},
    {"Left", InputKey::Left},
    {"Right", InputKey::Right},
    {"Up", InputKey::Up},
    {"Down", InputKey::Down},
    {"W", InputKey::W},
    {"A", InputKey::A},
    {"S", InputKey::S},
    {"D", InputKey::D},
}};
}  // namespace

// The match is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseInputKey(std::string_view name, InputKey& out) {
  for (const auto& [n, k] : kNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

// The names come from string literals, so data() is null-terminated and stays valid.
const char* InputKeyName(InputKey key) {
  for (const auto& [n, k] : kNames) {
    if (k == key) return n.data();
  }
  return "Unknown";
}

}  // namespace lurk
