// The small files the game writes into its data folder and reads back at launch, which anyone
// with access to the folder can change: the analytics offline queue and backend.json. The first
// byte picks the file; the rest is its content. Reading must end with a safe result: a queue
// within its bounds holding only well-formed events, settings that are texts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/platform/AnalyticsEventJson.h"
#include "engine/platform/AnalyticsOfflineQueue.h"
#include "engine/platform/BackendSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lurk;
  static const std::string folder = [] {
    Log::SetConsole(false);
    std::string f = "/tmp/lurk-fuzz-datafiles-" + std::to_string(::getpid());
    std::filesystem::create_directories(f);
    return f;
  }();
  if (size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool queue = (data[0] & 1) == 0;
  const std::string path = folder + "/" + (queue ? "queue.jsonl" : BackendSettings::FileName);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
  }
  if (queue) {
    AnalyticsOfflineQueue q(16, 4096);
    q.Load(path);
    if (q.Size() > 16 || q.Bytes() > 4096) std::abort();
    for (const std::string& item : q.Items()) {
      if (!AnalyticsIsBatchItem(item)) std::abort();
    }
  } else {
    (void)BackendSettings::LoadFile(folder);
  }
  return 0;
}
