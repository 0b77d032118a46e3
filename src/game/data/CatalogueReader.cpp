/*
 * Turns JSON text from the packaged resources into the config and the stage, skin and weapon
 * catalogues. The Load functions fetch the text by id and hand it to the matching Read function,
 * which parses it, replaces enumeration names with numbers, and fills and checks the objects.
 * Helpers signal bad data by throwing SaveFormatError. The Read functions catch it, put the
 * message in `error` and return null, and the Load functions log that message with the document's
 * id. A document is taken whole or refused, so one bad item costs the entire catalogue.
 */
#include "game/data/CatalogueReader.h"

#include <array>
#include <cstdint>
#include <exception>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SaveNode.h"
#include "engine/platform/SaveNodeJson.h"

namespace lurk {

namespace {

using NamedValue = std::pair<std::string_view, int>;

// Enumerations may be written by name in the catalogue files ("unlockType": "Gold").
constexpr std::array<NamedValue, 6> kUnlockTypes{
    {{"None", 0}, {"Gold", 1}, {"Gem", 2}, {"Ads", 3}, {"Star", 4}, {"All", 9999}}};
constexpr std::array<NamedValue, 2> kRebornTypes{{{"Continue", 0}, {"Checkpoint", 1}}};
// Gold, Gem and Ads have the same numbers as in kUnlockTypes, but here 0 is written "Free", and
// "Star" and "All" are refused.
constexpr std::array<NamedValue, 4> kRebornBys{{{"Free", 0}, {"Gold", 1}, {"Gem", 2}, {"Ads", 3}}};
constexpr std::array<NamedValue, 5> kAttackTypes{
    {{"Normal", 0}, {"Knife", 1}, {"Katana", 2}, {"Pistol", 3}, {"Bazooka", 4}}};

// Accepts an exact, case-sensitive name or an integer listed in `names`, and throws for anything
// else. With kUnlockTypes, "Gold" becomes 1 and 9999 passes, while "gold" and 5 are refused.
// `field` only serves the message.
template <std::size_t N>
SaveNode EnumNode(const SaveNode& value, const std::array<NamedValue, N>& names, std::string_view field) {
  if (const std::string* text = value.AsString()) {
    for (const auto& [name, number] : names) {
      if (name == *text) return SaveNode::MakeInt(number);
    }
    throw SaveFormatError(fmt::format("{} has the unknown value \"{}\"", field, *text));
  }
  if (value.GetKind() == SaveNode::Kind::Int) {
    for (const auto& [name, number] : names) {
      if (number == value.AsInt()) return value;
    }
    throw SaveFormatError(fmt::format("{} has the unknown value {}", field, value.AsInt()));
  }
  throw SaveFormatError(fmt::format("{} must be a name or a number", field));
}

// A copy of `record` with enumeration names turned into their numbers.
SaveNode Normalized(const SaveNode& record) {
  // Only the record's direct fields are converted. A nested record is copied as it is, so
  // ReadItemExtras has to normalize attackData itself.
  SaveNode out = SaveNode::MakeRecord(record.TypeName());
  for (const auto& [name, value] : record.Fields()) {
    if (name == "unlockType" || name == "unlockBy") {
      out.Add(name, EnumNode(value, kUnlockTypes, name));
    } else if (name == "rebornType") {
      out.Add(name, EnumNode(value, kRebornTypes, name));
    } else if (name == "rebornBy") {
      out.Add(name, EnumNode(value, kRebornBys, name));
    } else if (name == "attackType") {
      out.Add(name, EnumNode(value, kAttackTypes, name));
    } else {
      out.Add(name, value);
    }
  }
  return out;
}

SaveNode ParseRoot(std::string_view text) {
  std::string error;
  auto root = SaveNodeJson::Parse(text, error);
  if (!root) throw SaveFormatError("not valid JSON (" + error + ")");
  if (!root->IsRecord()) throw SaveFormatError("the document must be a JSON object");
  // `*root` is not a plain local variable, so without the move the return would copy the whole
  // parsed tree.
  return std::move(*root);
}

std::string OptionalText(const SaveNode& item, std::string_view field) {
  std::string out;
  item.Get(field, out);
  return out;
}

// "#RRGGBB" or "#RRGGBBAA" to a colour with components 0..1.
glm::vec4 ParseColour(const std::string& text) {
  // Checking length and digits first means std::stoi below only ever sees two hex digits, so it
  // can neither throw nor stop early.
  const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                  text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!ok)
    throw SaveFormatError("bodyMat must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
  auto channel = [&text](std::size_t at) {
    return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
  };
  // Each channel starts at an odd position, after the '#'. "#FF8000" gives 255/255, 128/255 and
  // 0/255, about (1, 0.502, 0), with alpha 1 because the text has no fourth pair.
  return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

// Stages have no extra fields, but ReadAsset calls ReadItemExtras for each item type, so this
// overload must exist.
void ReadItemExtras(const SaveNode&, StageData&) {}

void ReadItemExtras(const SaveNode& item, SkinData& skin) {
  skin.main = OptionalText(item, "main");
  skin.background = OptionalText(item, "background");
  skin.outfitId = OptionalText(item, "outfitId");
  skin.hatId = OptionalText(item, "hatId");
  const std::string colour = OptionalText(item, "bodyMat");
  // Without a colour text, bodyMat keeps the value the SkinData was constructed with.
  if (!colour.empty()) skin.bodyMat = ParseColour(colour);
}

void ReadItemExtras(const SaveNode& item, WeaponData& weapon) {
  weapon.main = OptionalText(item, "main");
  weapon.background = OptionalText(item, "background");
  weapon.weaponId = OptionalText(item, "weaponId");
  // A missing or null attackData keeps the weapon's constructed values and skips the range checks
  // below.
  if (const SaveNode* attack = item.Find("attackData"); attack != nullptr && !attack->IsNull()) {
    if (!attack->IsRecord()) throw SaveFormatError("attackData must be an object");
    const SaveNode a = Normalized(*attack);
    a.Get("attackType", weapon.attackData.attackType);
    a.Get("attackCircle", weapon.attackData.attackCircle);
    a.Get("attackTiming", weapon.attackData.attackTiming);
    // Written as a negated comparison so that NaN is refused as well; `attackCircle <= 0` would
    // let it through.
    if (!(weapon.attackData.attackCircle > 0.0f))
      throw SaveFormatError("attackData.attackCircle must be above 0");
    if (!(weapon.attackData.attackTiming >= 0.0f && weapon.attackData.attackTiming <= 1.0f)) {
      throw SaveFormatError("attackData.attackTiming must lie in 0..1");
    }
  }
}

// Shared by the three catalogues; the item type taken from Asset selects the ReadItemExtras
// overload. `error` is written only when null is returned.
template <typename Asset>
std::shared_ptr<Asset> ReadAsset(std::string_view text, std::string& error) {
  using Item = typename Asset::Item::element_type;
  try {
    const SaveNode root = ParseRoot(text);
    auto asset = std::make_shared<Asset>();
    root.Get("unlockCoinBase", asset->unlockCoinBase);
    root.Get("unlockCoinScale", asset->unlockCoinScale);
    root.Get("unlockCoinMax", asset->unlockCoinMax);
    root.Get("unlockAdsBase", asset->unlockAdsBase);
    root.Get("unlockAdsScale", asset->unlockAdsScale);
    root.Get("unlockAdsMax", asset->unlockAdsMax);
    root.Get("unlockLevelBase", asset->unlockLevelBase);
    root.Get("unlockLevelScale", asset->unlockLevelScale);
    root.Get("unlockStarBase", asset->unlockStarBase);
    root.Get("unlockStarScale", asset->unlockStarScale);
    root.Get("useRandom", asset->useRandom);
    const SaveNode* list = root.Find("list");
    // The list must be present, but it may be empty, which yields a catalogue without items.
    if (list == nullptr || !list->IsList())
      throw SaveFormatError("the document has no item list (\"list\": [...])");
    std::set<std::string, std::less<>> ids;
    for (std::size_t i = 0; i < list->Items().size(); ++i) {
      const SaveNode& raw = list->Items()[i];
      try {
        if (!raw.IsRecord()) throw SaveFormatError("is not an object");
        // Must come before ReadInto, so that the item's enumeration fields are read as numbers.
        const SaveNode item = Normalized(raw);
        auto made = std::make_shared<Item>();
        item.ReadInto(static_cast<Item&>(*made), "item");
        ReadItemExtras(item, *made);
        if (made->id.empty()) throw SaveFormatError("has no id");
        // Ids must be unique because BaseAsset::FindById stops at the first match, so saved
        // progress could never reach a second item with the same id.
        if (!ids.insert(made->id).second) throw SaveFormatError("repeats the id \"" + made->id + "\"");
        asset->list.push_back(std::move(made));
      } catch (const std::exception& e) {
        // Puts the zero-based position in front of the message, which is why the texts above are
        // worded as predicates: the third item without an id reports "item 2 has no id". The outer
        // handler then turns it into the returned error.
        throw SaveFormatError(fmt::format("item {} {}", i, e.what()));
      }
    }
    return asset;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// `reader` takes the text and an error string, and returns null on failure. A missing document and
// a refused one both end as a log line and a null result.
template <typename T, typename Reader>
std::shared_ptr<T> LoadResource(std::string_view id, Reader reader) {
  const auto text = Resources::LoadText(id);
  if (!text) {
    Log::Errorf("[LoadData] Catalogue {} refused: not found in the packaged resources", id);
    return nullptr;
  }
  std::string error;
  auto asset = reader(text->text, error);
  if (!asset) Log::Errorf("[LoadData] Catalogue {} refused: {}", id, error);
  return asset;
}

}  // namespace

std::shared_ptr<ConfigAsset> CatalogueReader::ReadConfig(std::string_view text, std::string& error) {
  try {
    // The whole root is normalized here because the config's fields sit directly in it, whereas
    // ReadAsset normalizes item by item.
    const SaveNode root = Normalized(ParseRoot(text));
    auto config = std::make_shared<ConfigAsset>();
    root.ReadInto(config->gameConfig, "GameConfig");
    return config;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

std::shared_ptr<StagesAsset> CatalogueReader::ReadStages(std::string_view text, std::string& error) {
  return ReadAsset<StagesAsset>(text, error);
}
std::shared_ptr<SkinsAsset> CatalogueReader::ReadSkins(std::string_view text, std::string& error) {
  return ReadAsset<SkinsAsset>(text, error);
}
std::shared_ptr<WeaponsAsset> CatalogueReader::ReadWeapons(std::string_view text, std::string& error) {
  return ReadAsset<WeaponsAsset>(text, error);
}

std::shared_ptr<ConfigAsset> CatalogueReader::LoadConfig(std::string_view id) {
  return LoadResource<ConfigAsset>(id, &ReadConfig);
}
// CatalogueKinds.h stores this function and its skin and weapon counterparts as `load` pointers,
// so their signatures must stay alike.
std::shared_ptr<StagesAsset> CatalogueReader::LoadStages(std::string_view id) {
  return LoadResource<StagesAsset>(id, &ReadStages);
}
std::shared_ptr<SkinsAsset> CatalogueReader::LoadSkins(std::string_view id) {
  return LoadResource<SkinsAsset>(id, &ReadSkins);
}
std::shared_ptr<WeaponsAsset> CatalogueReader::LoadWeapons(std::string_view id) {
  return LoadResource<WeaponsAsset>(id, &ReadWeapons);
}

}  // namespace lurk
