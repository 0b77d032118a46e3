/*
 * Forwards service requests to the game's own toast, popup, debug log and music classes. It keeps
 * no state, so each call depends on what exists in the scene at that moment.
 */
#include "game/diagnostics/GameServiceNotices.h"

#include "engine/log/Log.h"
#include "game/audio/MusicManager.h"
#include "game/diagnostics/DebugMode.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIToast.h"

namespace lurk {

// The hide time reaches only the loading toast; for errors and notices it is ignored.
void GameServiceNotices::ShowToast(const std::string& text, ServiceToastKind kind, float hideAfterSeconds) {
  switch (kind) {
    case ServiceToastKind::Loading: UIToast::ShowLoading(text, hideAfterSeconds); break;
    case ServiceToastKind::Error: UIToast::ShowError(text); break;
    case ServiceToastKind::Normal: UIToast::ShowNotice(text); break;
  }
}

void GameServiceNotices::ShowMessage(const std::string& title, const std::string& text,
                                     const std::string& confirm, const std::string& cancel) {
  // Both buttons only close it; the back key may close it too. Without a popup in the scene the
  // message becomes a log line.
  if (!PopupMessage::Show(title, text, confirm, nullptr, cancel, nullptr, true)) {
    // Both button captions are logged too, so the line holds everything the popup would have
    // shown.
    Log::Infof("[UIMessage] {}: {} [{}] [{}]", title, text, confirm, cancel);
  }
}

void GameServiceNotices::DebugLog(const std::string& text, bool isError) { DebugMode::Log(text, isError); }

bool GameServiceNotices::IsDebugMode() const { return DebugMode::IsDebugMode(); }

// Does nothing when there is no music source. UnPause resumes playback where Pause stopped it.
void GameServiceNotices::PauseMusic(bool pause) {
  AudioSource* source = MusicManager::AudioSourceReal();
  if (source == nullptr) return;
  if (pause)
    source->Pause();
  else
    source->UnPause();
}

}  // namespace lurk
