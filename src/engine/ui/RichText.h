// Splits a text with the game's rich-text tags into characters with their size and colour:
// <size=N>…</size> and <color=#RRGGBB>…</color> (or #RRGGBBAA), nested. Anything else that looks
// like a tag stays as written. UTF-8 in, codepoints out.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace lurk {

struct RichChar {
  std::uint32_t codepoint = 0;
  float size = 0.0f;
  glm::vec4 color{1.0f};
  bool hasColor = false;  // a <color> tag decided it (else the text's own colour)
};

// Appends the characters of `text`; `richText` false takes tags literally. `upperCase` upper-cases
// letters (not tags).
void ParseRichText(std::string_view text, float baseSize, bool richText, bool upperCase,
                   std::vector<RichChar>& out);

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes read as U+FFFD.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace lurk
