// What the advertising and analytics services reach through ServiceNotices, answered by the game:
// toasts, the two-button message popup, the in-app debug log and the debug-mode flag, and pausing
// the music while an advertisement is up.
#pragma once

#include "game/ads/ServiceNotices.h"

namespace lurk {

class GameServiceNotices final : public ServiceNotices {
 public:
  void ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) override;
  void ShowMessage(const std::string& title, const std::string& text, const std::string& confirm,
                   const std::string& cancel) override;
  void DebugLog(const std::string& text, bool isError) override;
  bool IsDebugMode() const override;
  void PauseMusic(bool pause) override;
};

}  // namespace lurk
