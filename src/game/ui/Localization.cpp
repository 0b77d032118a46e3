/*
 * Fills the world's text table from a packaged document and answers lookups from it, loading the
 * default language on demand.
 */
#include "game/ui/Localization.h"

#include "engine/log/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SaveNode.h"

namespace lurk {

bool Localization::Load(const std::string& language) {
  // Set before the read, so a failed load is not retried on every Get.
  loaded_ = true;
  Table().clear();
  const std::string id = "i18n/" + language;
  const std::optional<SaveNode> doc = Resources::LoadJson(id);
  if (!doc || !doc->IsRecord()) {
    Log::Warningf("[Localization] No text table {}", id);
    return false;
  }
  for (const auto& [key, value] : doc->Fields()) {
    // Values that are not strings are skipped, so their keys read as themselves.
    if (const std::string* text = value.AsString()) Table()[key] = *text;
  }
  return true;
}

void Localization::Clear() {
  Table().clear();
  loaded_ = false;
}

std::string Localization::Get(std::string_view key) {
  if (!loaded_) Load();
  const auto it = Table().find(std::string(key));
  return it != Table().end() ? it->second : std::string(key);
}

}  // namespace lurk
