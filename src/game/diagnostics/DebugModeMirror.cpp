// Mirrors engine log lines into the in-app log while the debug mode is on.
#include "game/diagnostics/DebugMode.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"

namespace lurk {

// True while DebugMode::Log writes its own line to the engine log, so the mirror skips it.
bool& DebugModeWritingOwnLine();

void DebugMode::UpdateMirror() {
  const bool want = isDebugMode_ && instance == this;
  if (want == (mirrorSink_ != 0)) return;
  if (!want) {
    lurk::Log::RemoveSink(mirrorSink_);
    mirrorSink_ = 0;
    return;
  }
  // Lines may come from any thread and arrive while the log holds its lock: they are handed to
  // the main thread and added to the panel at the start of the next frame.
  MainThreadDispatcher* dispatcher = &world().dispatcher();
  mirrorSink_ = lurk::Log::AddSink([dispatcher](LogLevel level, std::string_view text) {
    if (DebugModeWritingOwnLine()) return;
    dispatcher->Enqueue([line = std::string(text), isError = level >= LogLevel::Error] {
      if (instance == nullptr || !isDebugMode_) return;
      AddEntry(line, isError);
      instance->SetLog(false);
    });
  });
}

}  // namespace lurk
