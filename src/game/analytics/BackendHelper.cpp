/*
 * Wraps the world's CloudBackend service: it checks dependencies, initialises analytics and remote
 * settings, fetches remote values, and forwards events and user properties. The usual order is
 * Awake, DoCheckStatus, which runs the check and then InitializeBackend, and after that
 * FetchRemoteData, which requires the Initialized status. Progress is kept in a shared block with
 * two atomics, the dependency status and the overall status, because service callbacks may write
 * it from a worker thread while routines poll it once per frame. Events need only available
 * dependencies, and the typed lookups need neither. Outcomes are reported through an optional
 * StatusCallback.
 */
#include "game/analytics/BackendHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/CloudBackend.h"
#include "engine/platform/Reachability.h"
#include "engine/text/FromChars.h"
#include "engine/time/DateTime.h"
#include "game/ads/ServiceNotices.h"
#include "game/ads/ServiceProfile.h"

namespace lurk {

namespace {

// Returned by both number lookups when a setting is absent or unreadable. An integer setting that
// really is -9999 cannot be told apart from this; the float lookup refuses signs, so there the
// value is unambiguous.
constexpr int Missing = -9999;

// Callers may pass an empty callback. The call happens on the current thread, which can be the
// service's worker thread, so callbacks must not assume the main thread.
void Answer(const BackendHelper::StatusCallback& callback, BackendStatus status) {
  if (callback) callback(status);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A word character of the "\B" rule: letters, digits, "_" (bytes of multi-byte letters count too).
bool IsWordChar(char c) {
  // Converted first because isalnum is undefined for negative values, and bytes of multi-byte
  // letters are negative where char is signed.
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

// Unix milliseconds as the game's local date-and-time text.
std::string LocalTimeText(std::int64_t unixMs) {
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // std::tm counts years from 1900 and months from 0, so June 2024 is held as 124 and 5 and
  // becomes 2024 and 6 here.
  const auto when = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                        local.tm_min, local.tm_sec);
  return when ? when->ToString() : std::string("?");
}

}  // namespace

// ---- state ----

void BackendHelper::Awake() {
  try {
    // The first object keeps the slot. A later one returns before it gets a service or a poster,
    // and the static functions go on using the first.
    if (instance != nullptr) return;
    instance = this;
    backend_ = world().GetService<CloudBackend>();
    poster_ = world().dispatcher().Poster();
  } catch (const std::exception& e) {
    Log::Error(std::string("[BackendHelper] Exception: ") + e.what());
  }
}

void BackendHelper::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Null both without an instance and when the world offers no such service; the event functions
// take either as a reason to do nothing.
CloudBackend* BackendHelper::Backend() { return instance != nullptr ? instance->backend_ : nullptr; }

// Without an instance the readers report UnavailableOther and Faulted, and the writers do nothing,
// so callers need no null test of their own.
BackendDependencyStatus BackendHelper::DependencyStatus() {
  return instance != nullptr ? instance->shared_->dependencyStatus.load()
                             : BackendDependencyStatus::UnavailableOther;
}

void BackendHelper::DependencyStatus(BackendDependencyStatus value) {
  if (instance != nullptr) instance->shared_->dependencyStatus.store(value);
}

BackendStatus BackendHelper::Status() {
  return instance != nullptr ? instance->shared_->status.load() : BackendStatus::Faulted;
}

void BackendHelper::Status(BackendStatus value) {
  if (instance != nullptr) instance->shared_->status.store(value);
}

bool BackendHelper::DependenciesAvailable() {
  return DependencyStatus() == BackendDependencyStatus::Available;
}

bool BackendHelper::isDebugMode() { return ServiceNotices::Current().IsDebugMode(); }

bool BackendHelper::IsConnected() { return Reachability::Current() != NetworkReachability::NotReachable; }

// ---- dependency check and initialisation ----

Routine BackendHelper::DoCheckStatus(StatusCallback status, bool initRemote, float timeOut) {
  if (instance == nullptr) {
    Answer(status, BackendStatus::Faulted);
    Log::Error("[Backend] NULL");
    co_return;
  }
  // Does not start a second check. If the first is still running, InitializeBackend finds the
  // dependencies not yet available and answers Checking at once, so a second caller gets that
  // answer instead of waiting.
  if (DependenciesAvailable() || Status() == BackendStatus::Checking) {
    Log::Info(std::string("[Backend] DoCheckStatus: ") + BackendStatusName(Status()));
    InitializeBackend(status, initRemote);
    co_return;
  }
  // The completion runs on the worker thread: it only stores the answer.
  std::shared_ptr<Shared> shared = instance->shared_;
  // The callback holds the shared block by shared_ptr, so an answer that comes after this object
  // is destroyed still writes to live memory.
  CheckAndFixDependencies([shared](BackendStatus answer) { shared->status.store(answer); });
  float elapsed = 0.0f;
  // Waits frame by frame until the callback replaces Checking or the summed frame times reach
  // timeOut. If the check fails at once, the status is already Faulted here and the loop is
  // skipped.
  while (shared->status.load() == BackendStatus::Checking && elapsed < timeOut) {
    if (isDebugMode()) {
      Log::Error(fmt::format("[Backend] DoCheckStatus: {} {:.1f}", BackendStatusName(shared->status.load()),
                             elapsed));
    }
    elapsed += World::Current() != nullptr ? World::Current()->time().deltaTime : 0.0f;
    co_await NextFrame{};
  }
  // After a time-out the status is still Checking, so this call answers Checking and initialises
  // nothing. A late result is still stored, and a later DoCheckStatus can then go straight to
  // initialisation.
  InitializeBackend(status, initRemote);
}

// Writes the dependency status itself, but leaves the final overall status to the callback:
// DoCheckStatus passes one that stores the answer, and that is what moves the status on from
// Checking.
void BackendHelper::CheckAndFixDependencies(const StatusCallback& status) {
  if (instance == nullptr) {
    Answer(status, BackendStatus::Faulted);
    Log::Error("[Backend] NULL");
    return;
  }
  if (DependenciesAvailable() || Status() == BackendStatus::Checking) {
    Answer(status, Status());
    Log::Info(std::string("[Backend] CheckDependencies again: ") +
              BackendDependencyStatusName(DependencyStatus()));
    return;
  }
  // Set before the check starts. Set afterwards, it could overwrite a quick answer, and
  // DoCheckStatus would wait out its whole time limit.
  Status(BackendStatus::Checking);
  try {
    CloudBackend* backend = Backend();
    // Thrown so that a world without the service takes the same path as a failing start: the catch
    // below logs it and answers Faulted.
    if (backend == nullptr) throw std::runtime_error("no analytics service in this world");
    std::shared_ptr<Shared> shared = instance->shared_;
    MainThreadPoster poster = instance->poster_;
    backend->CheckAndFixDependenciesAsync(
        [shared, poster, status](BackendTaskState state, BackendDependencyStatus result) {
          // A cancelled or failed task carries no usable result, so the stored dependency status
          // is left as it was.
          if (state != BackendTaskState::Completed) {
            Log::Error(std::string("[Backend] CheckDependencies: ") +
                       BackendDependencyStatusName(BackendDependencyStatus::UnavailableOther));
            Answer(status, BackendStatus::Faulted);
            return;
          }
          // Must come before the answer. The answer ends the wait in DoCheckStatus, whose next
          // step reads the dependency status; in the opposite order it could still find it
          // unavailable and skip initialisation.
          shared->dependencyStatus.store(result);
          const std::string name = BackendDependencyStatusName(result);
          if (result == BackendDependencyStatus::Available) {
            Log::Info("[Backend] CheckDependencies: " + name);
            Answer(status, BackendStatus::Available);
            return;
          }
          Log::Error("[Backend] CheckDependencies: " + name);
          // The notice is posted to the main thread because this callback may run on a worker. The
          // name is captured by copy, as the posted function can outlive this call.
          poster.Post([name] {
            ServiceNotices::Current().ShowToast("Could not resolve all Backend dependencies: " + name,
                                                ServiceToastKind::Error, 3.0f);
          });
          Answer(status, BackendStatus::Faulted);
        });
  } catch (const std::exception& e) {
    Log::Error(std::string("[Backend] CheckDependencies: ") + e.what());
    Answer(status, BackendStatus::Faulted);
  }
}

void BackendHelper::InitializeBackend(const StatusCallback& status, bool initRemote) {
  if (instance == nullptr) {
    Answer(status, BackendStatus::Faulted);
    Log::Error("[Backend] NULL");
    return;
  }
  const BackendStatus now = Status();
  // Makes repeated calls harmless: once initialised, or while that is under way, the current
  // status is answered and nothing runs again. That includes the remote part, so initRemote counts
  // only on the call that does the work. After UnkownError the test lets a new attempt through.
  if (!DependenciesAvailable() || now == BackendStatus::Initialized || now == BackendStatus::Initialing) {
    Log::Info(std::string("[Backend] Initialize again ") + BackendStatusName(now));
    Answer(status, now);
    return;
  }
  try {
    CloudBackend* backend = Backend();
    Status(BackendStatus::Initialing);
    Log::Info(std::string("[Backend] Initialize ") + BackendStatusName(Status()));
    // The analytics and remote parts each have their own try block, so a failure in one is logged
    // and the other still runs. Initialized therefore means that the sequence finished, not that
    // both parts succeeded.
    try {
      if (backend == nullptr) throw std::runtime_error("no analytics service");
      backend->SetAnalyticsCollectionEnabled(true);
      Log::Info("[Backend] Analytics Initialized");
    } catch (const std::exception& e) {
      Log::Error(std::string("[Backend] Analytics Initialized ") + e.what());
    }
    Log::Info("[Backend] Messaging Initialized");
    if (initRemote) {
      try {
        // The defaults must be filled in before initialisation. With an empty set the remote part
        // is skipped with an error line, and the status still becomes Initialized.
        if (!defaultRemoteConfig.value().empty()) {
          if (backend == nullptr) throw std::runtime_error("no remote settings service");
          backend->remoteConfig().SetRanges(remoteConfigRanges);
          backend->SetDefaultsAsync(defaultRemoteConfig);
          (void)backend->remoteConfig().Info();
          Log::Info("[Backend] RemoteConfig Initialized");
        } else {
          Log::Error("defaultRemoteConfig NULL or EMPTY! Please set defaultRemoteConfig befor call Init");
        }
      } catch (const std::exception& e) {
        Log::Error(std::string("[Backend] RemoteConfig Initialized ") + e.what());
      }
    }
    Status(BackendStatus::Initialized);
    Log::Info(std::string("[Backend] Status ") + BackendStatusName(Status()));
    Answer(status, BackendStatus::Initialized);
  } catch (const std::exception& e) {
    Status(BackendStatus::UnkownError);
    Log::Error(std::string("[Backend] Initialize ") + BackendStatusName(Status()) + "\n" + e.what());
    Answer(status, BackendStatus::UnkownError);
  }
}

// ---- remote fetch ----

void BackendHelper::FetchRemoteData(StatusCallback status, int cacheExpirationHours, float timeOut) {
  Log::Info("[Backend] FetchRemoteData");
  if (instance == nullptr || !IsConnected()) {
    Answer(status, BackendStatus::Faulted);
    Log::Error("[Backend] NULL");
    return;
  }
  instance->StartRoutine(DoFetchRemoteData(std::move(status), cacheExpirationHours, timeOut));
}

Routine BackendHelper::DoFetchRemoteData(StatusCallback status, int cacheExpirationHours, float timeOut) {
  Log::Info("[Backend] DoFetchRemoteData");
  if (instance == nullptr) {
    Answer(status, BackendStatus::Faulted);
    Log::Error("[Backend] NULL");
    co_return;
  }
  // Starting without a network is an ordinary start, not an error: the saved settings stay.
  if (!IsConnected()) {
    Answer(status, BackendStatus::Faulted);
    Log::Info("[Backend] DoFetchRemoteData: no network, the saved remote settings stay in force");
    co_return;
  }
  // Whoever clears the flag first answers: the fetch on its worker thread, or the time-out here.
  auto pending = std::make_shared<std::atomic<bool>>(true);
  // The answer can arrive before this call returns, for example UnAvailable when initialisation
  // has not happened. The flag is then already clear, and both the wait and the time-out below are
  // passed over.
  FetchAsync(
      [pending, status](BackendStatus answer) {
        // exchange returns the old value, so just one side sees true and the caller gets at most
        // one answer. A fetch that finishes after the time-out is not reported, although its
        // values have still been activated.
        if (pending->exchange(false)) Answer(status, answer);
      },
      cacheExpirationHours);
  float elapsed = 0.0f;
  while (pending->load() && elapsed < timeOut) {
    elapsed += World::Current() != nullptr ? World::Current()->time().deltaTime : 0.0f;
    co_await NextFrame{};
  }
  // The flag is exchanged again instead of relying on the loop's last look, because the worker may
  // answer between that look and this line.
  if (pending->exchange(false)) {
    Answer(status, BackendStatus::TimeOut);
    Log::Error(fmt::format("[Backend] DoFetchRemoteData TimeOut {:.1f}", elapsed));
  }
}

void BackendHelper::FetchAsync(const StatusCallback& status, int cacheExpirationHours) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable() || Status() != BackendStatus::Initialized) {
    Answer(status, BackendStatus::UnAvailable);
    return;
  }
  // Debug mode passes 0 hours in place of the caller's cache time.
  const double hours = isDebugMode() ? 0.0 : static_cast<double>(cacheExpirationHours);
  backend->FetchAsync(
      hours, [backend, status](BackendTaskState state, const RemoteConfigFetchResult& result) {
        try {
          if (state == BackendTaskState::Canceled) {
            Log::Error("Fetch canceled.");
            Answer(status, BackendStatus::Canceled);
            return;
          }
          if (state == BackendTaskState::Faulted) {
            Log::Error("Fetch encountered an error.");
            Answer(status, BackendStatus::Faulted);
            return;
          }
          Log::Info("Fetch completed successfully!");
          // The task state only says that the call ran to its end. Whether values arrived is a
          // separate matter, so a completed task can still report Failure or Pending here.
          switch (result.info.lastFetchStatus) {
            case RemoteConfigLastFetchStatus::Success: {
              backend->ActivateAsync();
              Log::Info(fmt::format(
                  "[Backend] DoFetchRemoteData Remote data loaded and ready (last fetch time {}).",
                  LocalTimeText(result.info.fetchTimeMs)));
              std::string values = "[Backend] DoFetchRemoteData";
              for (const std::string& key : backend->remoteConfig().Keys()) {
                values += "\n" + key + ": " + backend->remoteConfig().GetValue(key).value_or("");
              }
              Log::Info(values);
              Answer(status, BackendStatus::Completed);
              return;
            }
            case RemoteConfigLastFetchStatus::Failure:
              if (!result.error.empty() && !result.unconfigured)
                Log::Warning("[Backend] remote settings: " + result.error);
              switch (result.info.lastFetchFailureReason) {
                // Throttling is answered as TimeOut, the same status the waiting routine gives
                // when its limit runs out; only the log tells the two apart.
                case RemoteConfigFetchFailureReason::Throttled:
                  Log::Error("[Backend] DoFetchRemoteData Fetch throttled until " +
                             LocalTimeText(result.info.throttledEndTimeMs));
                  Answer(status, BackendStatus::TimeOut);
                  return;
                case RemoteConfigFetchFailureReason::Error:
                  // Only the log line depends on unconfigured; the caller gets UnkownError in both
                  // cases.
                  if (result.unconfigured) {
                    // A build without a remote settings address plays on its defaults.
                    Log::Info("[Backend] DoFetchRemoteData: no remote settings address, defaults in force");
                  } else {
                    Log::Error("[Backend] DoFetchRemoteData Fetch failed for unknown reason");
                  }
                  Answer(status, BackendStatus::UnkownError);
                  return;
                case RemoteConfigFetchFailureReason::Invalid:
                  return;  // no answer: the waiting routine's time-out answers
              }
              return;
            // Getting is the final answer for this request: it clears the waiting routine's flag,
            // and nothing here polls again for the outcome.
            case RemoteConfigLastFetchStatus::Pending:
              Log::Error("[Backend] DoFetchRemoteData Latest Fetch call still pending.");
              Answer(status, BackendStatus::Getting);
              return;
          }
        } catch (const std::exception& e) {
          Log::Error(std::string("[Backend] DoFetchRemoteData Exception: ") + e.what());
          Answer(status, BackendStatus::UnkownError);
        }
      });
}

// ---- typed lookups ----

std::optional<std::string> BackendHelper::RemoteText(const std::string& title) {
  CloudBackend* backend = Backend();
  // Falls back to the current world's service, so settings can be read before Awake or without an
  // instance.
  if (backend == nullptr && World::Current() != nullptr)
    backend = World::Current()->GetService<CloudBackend>();
  if (backend == nullptr) return std::nullopt;
  return backend->remoteConfig().GetValue(title);
}

// An absent setting and an empty one both come back as an empty string; callers that must tell
// them apart need RemoteText.
std::string BackendHelper::RemoteGetValueString(const std::string& title) {
  const auto text = RemoteText(title);
  const std::string value = text.value_or("");
  Log::Info(title + " " + value);
  return value;
}

int BackendHelper::RemoteGetValueInt(const std::string& title) {
  const auto text = RemoteText(title);
  if (!text) return Missing;
  int value = Missing;
  std::int64_t whole = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  // The whole text must be a number, hence the test that parsing stopped at the end. "12" is taken
  // here, "3.7" stops at the point and goes on to the branch below, and "5000000000" is clamped to
  // 2147483647.
  if (auto [p, ec] = FromChars(begin, end, whole); ec == std::errc() && p == end) {
    value = static_cast<int>(
        std::clamp<std::int64_t>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  } else {
    double d = 0.0;
    // Reads "3.7" as 3 and "-2.9" as -2. Infinity and NaN are refused because NaN would pass
    // through clamp, and converting it to int is undefined.
    if (auto [q, ec2] = FromChars(begin, end, d); ec2 == std::errc() && q == end && std::isfinite(d)) {
      // A fractional value loses its fraction.
      value = static_cast<int>(std::clamp(std::trunc(d), static_cast<double>(std::numeric_limits<int>::min()),
                                          static_cast<double>(std::numeric_limits<int>::max())));
    }
  }
  Log::Info(title + " " + std::to_string(value));
  return value;
}

float BackendHelper::RemoteGetValueFloat(const std::string& title) {
  const auto text = RemoteText(title);
  if (!text) return static_cast<float>(Missing);
  // Digits with at most one decimal point: no sign, no separators, no exponent.
  const std::string& t = *text;
  const bool digits =
      std::any_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  // "1.5" and "5" pass, while "-1.5", "1,5" and "1e3" are refused and give -9999. Requiring a
  // digit keeps out a lone point.
  const bool shape =
      digits && std::count(t.begin(), t.end(), '.') <= 1 && std::all_of(t.begin(), t.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
      });
  float value = static_cast<float>(Missing);
  if (shape) {
    double d = 0.0;
    // Finiteness is tested after narrowing to float: a 1 followed by 39 zeros fits a double but
    // exceeds the float range, so it counts as unreadable.
    if (auto [p, ec] = FromChars(t.data(), t.data() + t.size(), d);
        ec == std::errc() && p == t.data() + t.size() && std::isfinite(static_cast<float>(d))) {
      value = static_cast<float>(d);
    }
  }
  Log::Info(title + " " + fmt::format("{}", value));
  return value;
}

// Gives the raw bytes of the text without decoding. An absent setting is nullopt, an empty one an
// empty vector.
std::optional<std::vector<std::uint8_t>> BackendHelper::RemoteGetValueArray(const std::string& title) {
  const auto text = RemoteText(title);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

// ---- events and user properties ----

void BackendHelper::SetUser(const std::string& title, const std::optional<AnalyticsValue>& property) {
  CloudBackend* backend = Backend();
  // A property without a value is skipped; it does not clear one set earlier.
  if (backend == nullptr || !property || !DependenciesAvailable()) return;
  try {
    backend->SetUserProperty(title, AnalyticsValueText(*property));
  } catch (const std::exception& e) {
    Log::Error(std::string("[Backend] SetUser: ") + e.what());
  }
}

void BackendHelper::SetUserData() {
  const ServiceProfile* profile = ServiceProfile::Current();
  if (profile == nullptr || !profile->HasUser()) return;
  if (const std::string skin = profile->CurrentSkinId(); !skin.empty()) SetUser("Skin", AnalyticsValue{skin});
  if (const std::string weapon = profile->CurrentWeaponId(); !weapon.empty())
    SetUser("Weapon", AnalyticsValue{weapon});
}

std::string BackendHelper::SnakeCaseValue(const std::string& text) {
  // A text that already has an underscore comes back untouched, capitals included: "Iron_Sword"
  // stays as it is, while "IronSword" becomes "iron_sword". In "Red Hat" the capital follows a
  // space, which is no word character, so the result is "red hat".
  if (text.find('_') != std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z' && i > 0 && IsWordChar(text[i - 1])) out += '_';
    out += c;
  }
  return Lower(std::move(out));
}

void BackendHelper::LogEvent(const std::string& eventName, const AnalyticsParams* dictionary) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable()) return;
  if (eventName.empty()) {
    Log::Warning("eventName IsNullOrEmpty");
    return;
  }
  // In debug mode nothing goes to the service; for events sent through AnalyticsManager the engine
  // log line remains.
  if (isDebugMode()) return;
  try {
    // Limits the name to 32 bytes whatever the caller passed. Unlike
    // AnalyticsManager::NormalizeEventName this adds no underscores, so a direct call with
    // "LevelUp" sends "levelup".
    std::string name = eventName.size() >= 32 ? eventName.substr(0, 32) : eventName;
    name = Lower(std::move(name));
    AnalyticsParams params;
    if (dictionary != nullptr) {
      params.reserve(dictionary->size());
      for (const AnalyticsParam& entry : *dictionary) {
        AnalyticsParam p{Lower(entry.key), entry.value};
        // Works on the copy, so the caller's list stays unchanged. Only text values are rewritten;
        // numbers pass as they are.
        if (auto* text = std::get_if<std::string>(&p.value)) *text = SnakeCaseValue(*text);
        params.push_back(std::move(p));
      }
    }
    backend->LogEvent(std::move(name), std::move(params));
  } catch (const std::exception& e) {
    Log::Error(std::string("[Backend] LogEvent: ") + e.what());
  }
}

// Calls the service directly, as do the three functions after it, and not through LogEvent above:
// names and values go out as given, debug mode does not hold them back, and an exception reaches
// the caller.
void BackendHelper::LogEarnVirtualCurrency(int value, const std::string& name) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable()) return;
  backend->LogEvent("earn_virtual_currency",
                    {{"value", std::int32_t{value}}, {"virtual_currency_name", name}});
}

void BackendHelper::LogSpendVirtualCurrency(int value, const std::string& name) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable()) return;
  backend->LogEvent("spend_virtual_currency",
                    {{"value", std::int32_t{value}}, {"virtual_currency_name", name}});
}

void BackendHelper::LogScreen(const std::string& screentitle, const std::string& screenPopup) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable() || screentitle.empty() || screenPopup.empty()) return;
  // The screen title is the parameter's key and the popup its value, so "Shop" and "Offer" send
  // {"Shop": "Offer"}. Both must be non-empty.
  backend->LogEvent("screen_view", {{screentitle, screenPopup}});
}

// Updates the user property "Level" as well as sending the event, so the two stay in step. The
// level is passed as text, and an empty character or level stops both.
void BackendHelper::LogLevelUp(const std::string& character, const std::string& level) {
  CloudBackend* backend = Backend();
  if (backend == nullptr || !DependenciesAvailable() || character.empty() || level.empty()) return;
  backend->SetUserProperty("Level", level);
  backend->LogEvent("level_up", {{"character", character}, {"level", level}});
}

void BackendHelper::Subscribe() {
  if (instance == nullptr || !IsConnected()) Log::Error("[Backend] NULL");
}

void BackendHelper::Unsubscribe() {
  if (instance == nullptr || !IsConnected()) {
    Log::Error("[Backend] NULL");
    return;
  }
  Log::Info("UnsubscribeAsync to " + topic.value());
}

}  // namespace lurk
