// JSON text for record graphs: records become objects (fields by name, in order; the type name
// is not written), lists arrays, null null. Used for JSON documents written to disk and for
// JSON documents downloaded or loaded from the packaged resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SaveNode.h"

namespace lurk {

class SaveNodeJson {
 public:
  // Indented JSON text (indent < 0 writes one compact line). Non-finite floats are written as null.
  // With `typeNames`, each record with a type name starts with a "$type" member holding it (for
  // showing a save file to a person; Parse reads "$type" back as an ordinary field).
  static std::string ToText(const SaveNode& node, int indent = 4, bool typeNames = false);
  // Parses JSON text; objects become records with an empty type name. Nesting deeper than
  // MaxDepth, or any syntax error, answers nullopt with the reason in `error`.
  static constexpr int MaxDepth = 128;
  static std::optional<SaveNode> Parse(std::string_view text, std::string& error);
};

}  // namespace lurk
