// Texts of the interface by key, in the player's language. The table comes from the packaged
// "i18n/<language>" document (a flat JSON object of key → text), read once on first use; a key
// it lacks reads as the key itself, so a missing text shows up on screen instead of a blank. The
// table is kept by the current world (see WorldState.h).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/WorldState.h"

namespace lurk {

class Localization {
 public:
  static constexpr const char* kDefaultLanguage = "en";

  static std::string Get(std::string_view key);
  // Reads the table of `language` (again); false (logged) when the document is missing or broken.
  static bool Load(const std::string& language = kDefaultLanguage);
  // Forgets the table (tests; a change of language).
  static void Clear();

 private:
  struct State {
    std::unordered_map<std::string, std::string> table{};
    bool loaded = false;
  };
  static std::unordered_map<std::string, std::string>& Table() { return WorldState<State>().table; }
  static constexpr WorldField<State, &State::loaded> loaded_{};
};

}  // namespace lurk
