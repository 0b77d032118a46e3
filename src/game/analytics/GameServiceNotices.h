// The game's own notice board for the advertising and analytics services: the in-app debug log
// and its mode flag, and the music channel that an advertisement pauses. Toasts and the message
// popup are written to the engine log (with the toast's kind and time) until the interface's
// toast and popup pieces are connected here.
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
