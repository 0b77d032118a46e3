// The game's analytics and remote-settings service: an asynchronous dependency check, analytics
// events and user properties (through AnalyticsPipeline), and remote settings (RemoteConfig)
// fetched on a worker thread. Completions run on that worker thread, never on the main thread:
// callers store results there and hand any effect to the main-thread dispatcher. One lives in
// the World as a service for the whole run; tests build their own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/AnalyticsPipeline.h"
#include "engine/platform/BackendDependencyStatus.h"
#include "engine/platform/BackendSettings.h"
#include "engine/platform/BackendTaskState.h"
#include "engine/platform/RemoteConfig.h"

namespace lurk {

class CloudBackend {
 public:
  struct Options {
    std::string dataFolder;  // analytics files go to <dataFolder>/analytics
    BackendSettings settings;
    double fetchTimeoutSeconds = 10.0;
    AnalyticsPipeline::Options pipeline;  // folder, collector URL and key are filled in from the above
    BackendSendFn send;                   // empty = BackendSend
    RemoteConfig::Clock clock;            // empty = the system clock
    // Run the dependency check and the fetch at once on the caller's thread (headless runs, whose
    // frames must not depend on when a worker gets the CPU); completions then run on that thread.
    bool runInline = false;
  };

  using DependencyCallback = std::function<void(BackendTaskState, BackendDependencyStatus)>;
  using FetchCallback = std::function<void(BackendTaskState, const RemoteConfigFetchResult&)>;

  // The most a quit waits for the network before leaving what is unsent on disk.
  static constexpr double QuitNetworkSeconds = 2.0;

  explicit CloudBackend(Options options);
  ~CloudBackend();
  CloudBackend(const CloudBackend&) = delete;
  CloudBackend& operator=(const CloudBackend&) = delete;

  // Checks the dependencies on the worker thread and answers there.
  void CheckAndFixDependenciesAsync(DependencyCallback done);
  // Events are written and sent only while collection is on (off until the game turns it on).
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool AnalyticsCollectionEnabled() const;
  void LogEvent(std::string name, AnalyticsParams params);
  void SetUserProperty(const std::string& name, const std::string& value);

  void SetDefaultsAsync(RemoteConfig::Defaults defaults);
  // Fetches on the worker thread (answering from the cache when it is young enough) and answers there.
  void FetchAsync(double cacheExpirationHours, FetchCallback done);
  void ActivateAsync();
  RemoteConfig& remoteConfig() { return remote_; }
  AnalyticsPipeline& pipeline() { return pipeline_; }
  const BackendSettings& settings() const { return options_.settings; }

  // Stops the workers within QuitNetworkSeconds of network waiting; pending events are written
  // and the offline queue saved.
  void Shutdown();

 private:
  void Post(std::function<void()> task);
  void RunTasks();

  Options options_;
  std::string analyticsFolder_;
  BackendDeadline quitDeadline_;  // before remote_ and pipeline_, which send through it
  RemoteConfig remote_;
  AnalyticsPipeline pipeline_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::atomic<bool> collecting_{false};
  std::thread worker_;
};

}  // namespace lurk
