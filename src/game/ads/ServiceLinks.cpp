/*
 * Holds the installed profile and notices that the ad services reach through Current. The two
 * differ in ownership: the profile is a borrowed pointer that may be null, while the notices are
 * shared and fall back to a logging implementation.
 */
#include <fmt/format.h>

#include "engine/log/Log.h"
#include "game/ads/ServiceNotices.h"
#include "game/ads/ServiceProfile.h"

namespace lurk {

namespace {

// Not owned: whoever installs a profile must keep it alive until it is replaced or removed with
// Install(nullptr).
ServiceProfile* installedProfile = nullptr;

class LogNotices final : public ServiceNotices {
 public:
  void ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) override {
    const char* name = kind == ServiceToastKind::Loading ? "loading"
                       : kind == ServiceToastKind::Error ? "error"
                                                         : "normal";
    Log::Infof("[UIToast] {} ({}, {:.0f} s)", text, name, hideAfterSeconds);
  }
  void ShowMessage(const std::string& title, const std::string& text, const std::string& confirm,
                   const std::string& cancel) override {
    Log::Infof("[UIMessage] {}: {} [{}] [{}]", title, text, confirm, cancel);
  }
  void DebugLog(const std::string& text, bool isError) override {
    if (isError) {
      Log::Error(text);
    } else {
      Log::Info(text);
    }
  }
  bool IsDebugMode() const override { return false; }
  void PauseMusic(bool) override {}
};

// Created on first use, so Current works before anything has been installed.
std::shared_ptr<ServiceNotices>& InstalledNotices() {
  static std::shared_ptr<ServiceNotices> notices = std::make_shared<LogNotices>();
  return notices;
}

}  // namespace

ServiceProfile* ServiceProfile::Current() { return installedProfile; }

void ServiceProfile::Install(ServiceProfile* profile) {
  // Stored before the announcement because listeners such as AdsManager::OnGameDataLoaded read the
  // profile through Current.
  installedProfile = profile;
  if (profile != nullptr) OnLoaded.Invoke();
}

ServiceNotices& ServiceNotices::Current() { return *InstalledNotices(); }

void ServiceNotices::Install(std::shared_ptr<ServiceNotices> notices) {
  // Null restores the logging fallback, which keeps the dereference in Current valid. Replacing
  // the notices drops this reference to the old ones, so callers should fetch Current each time.
  InstalledNotices() = notices ? std::move(notices) : std::make_shared<LogNotices>();
}

}  // namespace lurk
