// How the advertising and analytics services talk to the player and the developer: toasts, the
// two-button message popup, the in-app debug log and the debug-mode flag. The interface layer
// installs its implementation; until then each notice becomes a log line, so nothing is lost.
#pragma once

#include <memory>
#include <string>

namespace lurk {

enum class ServiceToastKind { Normal, Loading, Error };

class ServiceNotices {
 public:
  virtual ~ServiceNotices() = default;
  virtual void ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) = 0;
  // A message popup with a confirm and a cancel button that do nothing but close it.
  virtual void ShowMessage(const std::string& title, const std::string& text, const std::string& confirm,
                           const std::string& cancel) = 0;
  // The in-app developer log (mirrored into the engine log).
  virtual void DebugLog(const std::string& text, bool isError) = 0;
  virtual bool IsDebugMode() const = 0;
  // Pauses or resumes the playing music while an advertisement covers the game.
  virtual void PauseMusic(bool pause) = 0;

  // The installed notices, or the logging fallback; never null.
  static ServiceNotices& Current();
  static void Install(std::shared_ptr<ServiceNotices> notices);
};

}  // namespace lurk
