// Analytics costs: what one event costs the main thread (goal: at most 5 µs, no I/O on the
// caller), and how many events a second the worker delivers to a collector on loopback.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/AnalyticsPipeline.h"
#include "engine/platform/CloudBackend.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/BackendHelper.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// Empties the folder before handing it out, so files left by an earlier run can't add to the work
// being measured. The delete is recursive, so the name must be one that nothing else in the temp
// directory uses.
fs::path Scratch(const char* name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A world whose backend is checked and initialised, writing events to a scratch folder.
struct AnalyticsWorld {
  // Log level, backend service, components, default config, dependency check, then initialisation.
  // The callback passes its result to Status, which the loop polls. The loop ends on any status
  // but Checking, so a failed check also goes on to InitializeBackend.
  AnalyticsWorld() {
    Log::SetLevel(LogLevel::Warning);
    CloudBackend::Options o;
    o.dataFolder = Scratch("lurk-analytics-bench").string();
    backend = world.AddOwnedService(std::make_unique<CloudBackend>(std::move(o)));
    world.scene().CreateGameObject("BackendHelper")->AddComponent<BackendHelper>();
    world.scene().CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    BackendHelper::defaultRemoteConfig = {{"timePlayToShowAds", 30.0f}};
    BackendHelper::CheckAndFixDependencies([](BackendStatus s) { BackendHelper::Status(s); });
    while (BackendHelper::Status() == BackendStatus::Checking)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    BackendHelper::InitializeBackend(nullptr, true);
  }
  World world;
  // Not owned here: the world received the unique_ptr, so this pointer must not be deleted or used
  // once the world is gone.
  CloudBackend* backend = nullptr;
};

void BM_LogEventOnMainThread(benchmark::State& state) {
  AnalyticsWorld w;
  // Built once outside the loop, so the timing covers the LogEvent call but not the making of
  // these strings and the map.
  const AnalyticsParams params{{"source", std::string("MoreCoinInMain_Coin_150")},
                               {"level", std::int32_t{3}}};
  const bool withParams = state.range(0) != 0;
  for (auto _ : state) {
    AnalyticsManager::LogEvent("use_item_map", withParams ? &params : nullptr);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(withParams ? "with 2 parameters" : "no parameters");
}
BENCHMARK(BM_LogEventOnMainThread)->Arg(0)->Arg(1);

// Events logged on the calling thread, then delivered by the worker in batches of 50.
void BM_EventsToLoopbackCollector(benchmark::State& state) {
  httplib::Server server;
  // Atomic because the handler runs on the server's threads while the benchmark thread reads the
  // count at the end.
  std::atomic<std::size_t> posts{0};
  server.Post("/batch", [&](const httplib::Request&, httplib::Response& res) {
    ++posts;
    res.set_content("{\"status\":1}", "application/json");
  });
  // Binding comes before the thread starts, so the port the system picked is known when the
  // collector URL is built. listen_after_bind blocks until stop is called, hence the separate
  // thread.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Log::SetLevel(LogLevel::Warning);

  const auto events = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    AnalyticsPipeline::Options o;
    o.folder = Scratch("lurk-collector-bench").string();
    o.collectorUrl = "http://127.0.0.1:" + std::to_string(port);
    o.flushIntervalSeconds = 0.01;
    // Room for the whole run, since the wait below ends only when sent reaches events. For 5000
    // events that is 5000 entries and 5,120,000 bytes, or 1024 bytes an event.
    o.queueMaxEvents = events;
    o.queueMaxBytes = events * 1024;
    AnalyticsPipeline pipeline(o);
    pipeline.Start();
    state.ResumeTiming();
    for (std::size_t i = 0; i < events; ++i) {
      pipeline.LogEvent("use_item_map",
                        {{"level", std::int32_t(i)}, {"source", std::string("MoreCoin_Coin_150")}});
    }
    pipeline.RequestUpload();
    while (pipeline.GetStats().sent < events) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.PauseTiming();
    pipeline.Stop();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events));
  // Average requests per iteration: 5000 events in full batches of 50 would show 100.
  state.counters["posts"] = static_cast<double>(posts.load()) / static_cast<double>(state.iterations());
  // stop makes listen_after_bind return, so it must come before join. The join in turn must come
  // before the server and the counter go out of scope.
  server.stop();
  serving.join();
}
// Real time, because the delivery happens on other threads while this one sleeps, and its own CPU
// time would miss that work.
BENCHMARK(BM_EventsToLoopbackCollector)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lurk

BENCHMARK_MAIN();
