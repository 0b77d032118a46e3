/*
 * Translates game state changes, bus events and advertising broadcasts into event names with a few
 * parameters and passes them all through LogEvent. Awake subscribes the handlers and OnDestroy
 * withdraws them; LogEvent normalises the name, writes a debug line and hands the event to
 * BackendHelper. Stage and player data come from ServiceProfile::Current(), which may be null, and
 * an event whose name needs a stage, skin or weapon id is skipped when that id is empty. The
 * static functions do not read instance, so they do not depend on Awake having run.
 */
#include "game/analytics/AnalyticsManager.h"

#include <cctype>

#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ServiceProfile.h"
#include "game/analytics/BackendHelper.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"

namespace lurk {

namespace {

// An empty result stands for "no profile or no current stage". The state handler tests for it, so
// a bare "lose_stage_" without an id is not sent.
std::string StageId() {
  const ServiceProfile* p = ServiceProfile::Current();
  return p != nullptr && p->HasCurrentStage() ? p->CurrentStageId() : std::string();
}

// The engine's own analytics record: the event as a debug line of the engine log.
void EngineAnalytics(const std::string& name, const AnalyticsParams* data) {
  // Leaves before any text is built when debug lines are off. Otherwise "earn_gold" with two
  // parameters prints the name and then, on a second line, {"source": [Shop_Door],"amount": [50]}.
  if (!Log::Enabled(LogLevel::Debug)) return;
  std::string line = "[Analytics] " + name;
  if (data != nullptr) {
    line += "\n{";
    for (std::size_t i = 0; i < data->size(); ++i) {
      if (i > 0) line += ",";
      line += "\"" + (*data)[i].key + "\": [" + AnalyticsValueText((*data)[i].value) + "]";
    }
    line += "}";
  }
  Log::Debug(line);
}

}  // namespace

// An underscore anywhere in the name turns word splitting off: "buy_skin_GoldKnight" is only
// lower-cased to "buy_skin_goldknight", while "GoldKnight" becomes "gold_knight". Runs of capitals
// split letter by letter, so "UIOpen" gives "u_i_open".
std::string AnalyticsManager::NormalizeEventName(const std::string& eventName) {
  // The cut counts bytes and comes before underscores are inserted, so a long camel-case name can
  // grow again afterwards; BackendHelper::LogEvent cuts once more before sending.
  std::string name = eventName.size() >= 32 ? eventName.substr(0, 32) : eventName;
  if (name.find('_') == std::string::npos) {
    std::string spaced;
    spaced.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      const auto prev = i > 0 ? static_cast<unsigned char>(name[i - 1]) : 0;
      // "\B[A-Z]": an upper-case letter right after a word character.
      if (c >= 'A' && c <= 'Z' && i > 0 && (std::isalnum(prev) || prev == '_' || prev >= 0x80)) spaced += '_';
      spaced += c;
    }
    name.clear();
    for (std::size_t i = 0; i < spaced.size(); ++i) {
      if (spaced[i] == '_' && !name.empty() && name.back() == '_') continue;
      name += spaced[i];
    }
  }
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes from 0x80 up become where char is signed.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string AnalyticsManager::Source(const std::string& placementName, const std::string& itemId) {
  // The result holds at least one underscore, so BackendHelper::SnakeCaseValue leaves it alone:
  // "MainMenu" and "Door1" reach the service as "MainMenu_Door1", capitals kept.
  return (placementName.empty() ? std::string("Unknow") : placementName) + "_" +
         (itemId.empty() ? std::string("Unknow") : itemId);
}

// eventData may be null for an event without parameters. The debug line is independent of the
// cloud side, so it also appears for events that BackendHelper drops, for example in debug mode.
void AnalyticsManager::LogEvent(const std::string& eventName, const AnalyticsParams* eventData) {
  if (eventName.empty()) {
    Log::Warning("eventName IsNullOrEmpty");
    return;
  }
  const std::string name = NormalizeEventName(eventName);
  EngineAnalytics(name, eventData);
  BackendHelper::LogEvent(name, eventData);
}

AnalyticsParams AnalyticsManager::logStage() {
  const ServiceProfile* p = ServiceProfile::Current();
  if (p == nullptr || !p->HasCurrentStage()) return {};
  // The explicit std::int32_t selects the integer alternative of the value type, and the braces
  // refuse a narrowing conversion at compile time.
  return {{"level", std::int32_t{p->CurrentStageIndex()}}};
}

AnalyticsParams AnalyticsManager::logUser() {
  const ServiceProfile* p = ServiceProfile::Current();
  if (p == nullptr || !p->HasUser()) return {};
  const ServiceUserSummary u = p->UserSummary();
  return {{"day", std::int32_t{u.day}},
          {"total_play", std::int32_t{u.totalPlay}},
          {"total_time_play", u.totalTimePlay},
          {"total_gold_earn", std::int32_t{u.coin}},
          {"total_gem_earn", std::int32_t{u.diamond}},
          {"total_ad_banner", std::int32_t{u.totalAdBanner}},
          {"total_ad_interstitial", std::int32_t{u.totalAdInterstitial}},
          {"total_ad_rewarded", std::int32_t{u.totalAdRewarded}},
          {"total_in_app", std::int32_t{u.totalPurchased}}};
}

void AnalyticsManager::LogAdsShow(AdType currentType, const std::string& placementName,
                                  const std::string& itemId) {
  const AnalyticsParams data{{"source", Source(placementName, itemId)}};
  LogEvent(std::string(AdTypeName(currentType)) + "_show", &data);
}

void AnalyticsManager::LogAdsViewed(AdType currentType, const std::string& placementName,
                                    const std::string& itemId) {
  const AnalyticsParams data{{"source", Source(placementName, itemId)}};
  LogEvent(std::string(AdTypeName(currentType)) + "_viewed", &data);
}

void AnalyticsManager::LogEarnMoney(int moneyType, const std::string& placementName,
                                    const std::string& itemId, int value) {
  // This test has to come first: the choice of name below treats whatever is not 0 as crystal, so
  // a kind of 2 would otherwise be logged as "earn_crystal".
  if (moneyType != 0 && moneyType != 1) return;
  const AnalyticsParams data{{"source", Source(placementName, itemId)}, {"amount", std::int32_t{value}}};
  LogEvent(moneyType == 0 ? "earn_gold" : "earn_crystal", &data);
}

void AnalyticsManager::LogSpendMoney(int moneyType, const std::string& placementName,
                                     const std::string& itemId, int value) {
  if (moneyType != 0 && moneyType != 1) return;
  const AnalyticsParams data{{"source", Source(placementName, itemId)}, {"amount", std::int32_t{value}}};
  LogEvent(moneyType == 0 ? "spend_gold" : "spend_crystal", &data);
}

void AnalyticsManager::LogInApp(const std::string& productId, int action, const std::string& failureReason) {
  ServiceProfile* p = ServiceProfile::Current();
  if (p == nullptr || !p->HasUser()) return;
  // The purchase is counted before the summary is taken, so that total_purchased below is read
  // after this purchase. Without a user the function has already left, and nothing is counted or
  // sent.
  if (action == 1) p->AddPurchase();
  const ServiceUserSummary u = p->UserSummary();
  AnalyticsParams data{{"total_level", std::int32_t{u.level}},
                       {"total_play", std::int32_t{u.totalPlay}},
                       {"total_timePlay", u.totalTimePlay},
                       {"total_purchased", std::int32_t{u.totalPurchased}},
                       {"product_id", productId}};
  if (!failureReason.empty()) data.push_back({"failure", failureReason});
  // Actions 0 and 2 end here without an event.
  if (action != -1 && action != 1) return;
  LogEvent(action == 1 ? "in_app_Succeeded" : "in_app_Failed", &data);
  // Sent for failures as well as successes, with the same parameters. "in_app_" takes 7 of the 32
  // bytes, which leaves 25 for the product id before it is cut.
  LogEvent("in_app_" + productId, &data);
}

// ---- listeners ----

void AnalyticsManager::Awake() {
  // The latest object to awake takes the slot. Each subscription below is bound to this, which is
  // what OnDestroy uses to find and remove them.
  instance = this;
  AdsManager::OnStateChanged.Add(
      AdsManager::StateChangedList::Callback(this, &AnalyticsManager::OnAdStateChanged));
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &AnalyticsManager::GameStateManager_OnStateChanged));
  RegisterListener(this, EventID::OnUISkinBuy, EventCallback(this, &AnalyticsManager::OnUISkinBuyHandle));
  RegisterListener(this, EventID::OnUIWeaponBuy, EventCallback(this, &AnalyticsManager::OnUIWeaponBuyHandle));
  RegisterListener(this, EventID::OnUIVentClick, EventCallback(this, &AnalyticsManager::OnUIVentClickHandle));
  RegisterListener(this, EventID::OnUICleanClick,
                   EventCallback(this, &AnalyticsManager::OnUICleanClickHandle));
  RegisterListener(this, EventID::OnUILightOffClick,
                   EventCallback(this, &AnalyticsManager::OnUILightOffClickHandle));
  RegisterListener(this, EventID::OnUIMapClick, EventCallback(this, &AnalyticsManager::OnUIMapClickHandle));
}

void AnalyticsManager::OnDestroy() {
  AdsManager::OnStateChanged.RemoveAllOf(this);
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  // The dispatcher may already be gone at this point, hence TryInstance and the null test.
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
  // Clears the slot only if it still holds this object, so a successor that has already registered
  // stays in place.
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::OnAdStateChanged(AdType currentType, AdEvent currentEvent,
                                        const std::string& currentPlacement,
                                        const std::string& currentItemId) {
  // Show and Success are the two advertising events handled; others pass without a trace. A view
  // is added to the user's totals only if there is a user, but the event is logged either way.
  if (currentEvent == AdEvent::Show) {
    LogAdsShow(currentType, currentPlacement, currentItemId);
  } else if (currentEvent == AdEvent::Success) {
    if (ServiceProfile* p = ServiceProfile::Current(); p != nullptr && p->HasUser())
      p->AddAdViewed(currentType);
    LogAdsViewed(currentType, currentPlacement, currentItemId);
  }
}

void AnalyticsManager::GameStateManager_OnStateChanged(GameState current, GameState last, const Payload&) {
  const ServiceProfile* p = ServiceProfile::Current();
  switch (current) {
    case GameState::Init: {
      if (p == nullptr) return;
      if (const std::string skin = p->CurrentSkinId(); !skin.empty()) LogEvent("using_skin_" + skin);
      if (const std::string weapon = p->CurrentWeaponId(); !weapon.empty())
        LogEvent("using_weapon_" + weapon);
      if (const std::string stage = StageId(); !stage.empty()) {
        // The previous state tells a retry from a fresh start: entering Init from Restart on stage
        // "7" sends "restart_stage_7", from another state "start_stage_7".
        LogEvent((last == GameState::Restart ? "restart_stage_" : "start_stage_") + stage);
      }
      break;
    }
    case GameState::GameOver:
      if (const std::string stage = StageId(); !stage.empty()) LogEvent("lose_stage_" + stage);
      break;
    case GameState::Complete:
      if (const std::string stage = StageId(); !stage.empty()) OnStageComplete(stage);
      break;
    default: break;
  }
}

void AnalyticsManager::OnStageComplete(const std::string& stageId) {
  // The same text is the settings key and the event name, so changing it also abandons the win
  // counts already saved. The two fixed parts of the first-win name take 20 bytes, leaving 12 for
  // the stage id before the suffix is cut.
  const std::string key = "win_stage_" + stageId;
  Settings& store = Settings::Main();
  const int wins = store.GetInt(key, 0);
  // On the first win of stage "3" the counter reads 0, so "win_stage_3_first_win" goes out with
  // the level, then "win_stage_3". On the second it reads 1 and only "win_stage_3" follows.
  if (wins == 0) {
    const AnalyticsParams stage = logStage();
    LogEvent(key + "_first_win", &stage);
  }
  store.SetInt(key, wins + 1);
  store.Save();
  LogEvent(key);
}

void AnalyticsManager::OnUISkinBuyHandle(const Payload& data) {
  const ServiceProfile* p = ServiceProfile::Current();
  // The bought item is looked up from the event's payload; no profile or an empty id means no
  // event.
  const std::string id = p != nullptr ? p->CatalogueItemId(data) : std::string();
  if (!id.empty()) LogEvent("buy_skin_" + id);
}

void AnalyticsManager::OnUIWeaponBuyHandle(const Payload& data) {
  const ServiceProfile* p = ServiceProfile::Current();
  const std::string id = p != nullptr ? p->CatalogueItemId(data) : std::string();
  if (!id.empty()) LogEvent("buy_weapon_" + id);
}

// These four handlers ignore the payload. Their names contain underscores and stay under 32 bytes,
// so they pass through normalisation unchanged.
void AnalyticsManager::OnUIVentClickHandle(const Payload&) { LogEvent("use_item_teleport"); }
void AnalyticsManager::OnUICleanClickHandle(const Payload&) { LogEvent("use_item_clean_dead_body"); }
void AnalyticsManager::OnUILightOffClickHandle(const Payload&) { LogEvent("use_item_light_off"); }
void AnalyticsManager::OnUIMapClickHandle(const Payload&) { LogEvent("use_item_map"); }

}  // namespace lurk
