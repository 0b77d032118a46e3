/*
 * Walks the text once, keeping a stack of sizes and a stack of colours. A recognised tag changes a
 * stack and is skipped; any other input goes through DecodeUtf8 and comes out as one character
 * stamped with the tops of both stacks. Every pass moves the index forward, so the loop ends on
 * malformed text too.
 */
#include "engine/ui/RichText.h"
#include "engine/text/FromChars.h"

#include <charconv>

namespace lurk {

// `i` must be inside `s`, as the first byte is read unchecked. The lead byte gives the length and
// cont checks that each following byte exists and has the form 10xxxxxx. E2 82 AC gives 2<<12 |
// 2<<6 | 0x2C = 0x20AC. On a mismatch only one byte is consumed, so decoding picks up again at the
// next one.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  auto bits = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
  };
  std::uint32_t cp = 0xFFFD;
  std::size_t len = 1;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0 && cont(1)) {
    cp = ((c & 0x1Fu) << 6) | bits(1);
    len = 2;
  } else if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    cp = ((c & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
    len = 3;
  } else if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    cp = ((c & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    len = 4;
  }
  i += len;
  return cp;
}

namespace {

std::uint32_t Upper(std::uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  // Covers the Latin-1 letters, such as 0xE9 to 0xC9. 0xF7 is the division sign, not a letter, and
  // 0xFF has its capital outside Latin-1.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  return cp;
}

bool ParseHexColor(std::string_view hex, glm::vec4& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  std::uint32_t v = 0;
  const auto [end, ec] = FromChars(hex.data(), hex.data() + hex.size(), v, 16);
  // The end check refuses a partly read number such as "12345G".
  if (ec != std::errc() || end != hex.data() + hex.size()) return false;
  // Six digits get an opaque alpha so both forms unpack alike: FF8000 becomes FF8000FF.
  if (hex.size() == 6) v = (v << 8) | 0xFF;
  out = glm::vec4(static_cast<float>((v >> 24) & 0xFF), static_cast<float>((v >> 16) & 0xFF),
                  static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)) /
        255.0f;
  return true;
}

}  // namespace

void ParseRichText(std::string_view text, float baseSize, bool richText, bool upperCase,
                   std::vector<RichChar>& out) {
  // Small fixed stacks: deeper nesting than this is not something the game writes.
  float sizes[16];
  glm::vec4 colors[16];
  int sizeDepth = 0;
  int colorDepth = 0;
  sizes[0] = baseSize;
  std::size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool consumed = false;
        if (tag.starts_with("size=")) {
          float v = 0;
          const std::string_view num = tag.substr(5);
          const auto [end, ec] = FromChars(num.data(), num.data() + num.size(), v);
          // A depth below 15 keeps the increment inside the 16 slots. A tag that fails any test
          // here is not consumed and is printed as text.
          if (ec == std::errc() && end == num.data() + num.size() && v > 0 && v < 10000 && sizeDepth < 15) {
            sizes[++sizeDepth] = v;
            consumed = true;
          }
        } else if (tag == "/size") {
          // A closing tag with nothing open is still swallowed, and the base size in slot 0 is
          // never popped.
          if (sizeDepth > 0) --sizeDepth;
          consumed = true;
        } else if (tag.starts_with("color=#")) {
          glm::vec4 c;
          if (ParseHexColor(tag.substr(7), c) && colorDepth < 15) {
            colors[++colorDepth] = c;
            consumed = true;
          }
        } else if (tag == "/color") {
          if (colorDepth > 0) --colorDepth;
          consumed = true;
        }
        if (consumed) {
          i = close + 1;
          continue;
        }
      }
    }
    RichChar rc;
    rc.codepoint = DecodeUtf8(text, i);
    if (upperCase) rc.codepoint = Upper(rc.codepoint);
    rc.size = sizes[sizeDepth];
    // Slot 0 of the colours is never read: depth 0 means no tag is open, and `hasColor` stays
    // false.
    if (colorDepth > 0) {
      rc.color = colors[colorDepth];
      rc.hasColor = true;
    }
    out.push_back(rc);
  }
}

}  // namespace lurk
