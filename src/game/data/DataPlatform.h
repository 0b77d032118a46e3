// The few platform services the data layer needs while the engine's own are being finished:
// catalogue texts from the packaged resources, JSON text for record graphs, and clearing the
// key-value settings store. Each forwards to one place, so moving to the engine's Resources,
// SaveNodeJson and Settings is a change in DataPlatform.cpp alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SaveNode.h"

namespace lurk {

class DataPlatform {
 public:
  // The text of the packaged resource `id` (a name without extension, ".json" or ".txt" tried);
  // nullopt when the id is not a safe name or nothing is found.
  static std::optional<std::string> LoadText(std::string_view id);
  // JSON text to a record graph (objects become records with an empty type name).
  static std::optional<SaveNode> ParseJson(std::string_view text, std::string& error);
  // A record graph as indented JSON; every record carries its type name as "$type" first.
  static std::string ToJsonText(const SaveNode& node);
  // Deletes every key of the settings store and its file in the data folder.
  static void ClearSettings();
};

}  // namespace lurk
