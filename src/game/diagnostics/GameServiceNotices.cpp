#include "game/diagnostics/GameServiceNotices.h"

#include "engine/log/Log.h"
#include "game/audio/MusicManager.h"
#include "game/diagnostics/DebugMode.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIToast.h"

namespace lurk {

void GameServiceNotices::ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) {
  if (UIToast::instance != nullptr) {
    const ToastType type = kind == ServiceToastKind::Loading ? ToastType::Loading
                           : kind == ServiceToastKind::Error ? ToastType::Error
                                                             : ToastType::Notification;
    UIToast::Show(text, nullptr, type, hideAfterSeconds);
    return;
  }
  const char* name = kind == ServiceToastKind::Loading ? "loading" : kind == ServiceToastKind::Error ? "error" : "normal";
  Log::Infof("[UIToast] {} ({}, {:.0f} s)", text, name, hideAfterSeconds);
}

void GameServiceNotices::ShowMessage(const std::string& title, const std::string& text, const std::string& confirm,
                                     const std::string& cancel) {
  if (PopupMessage::instance != nullptr && PopupMessage::Show(title, text, confirm, nullptr, cancel, nullptr, true)) return;
  Log::Infof("[UIMessage] {}: {} [{}] [{}]", title, text, confirm, cancel);
}

void GameServiceNotices::DebugLog(const std::string& text, bool isError) { DebugMode::Log(text, isError); }

bool GameServiceNotices::IsDebugMode() const { return DebugMode::IsDebugMode(); }

void GameServiceNotices::PauseMusic(bool pause) {
  AudioSource* source = MusicManager::AudioSourceReal();
  if (source == nullptr) return;
  if (pause)
    source->Pause();
  else
    source->UnPause();
}

}  // namespace lurk
