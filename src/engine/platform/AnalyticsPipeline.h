// Where analytics events go after the game logs them. The main thread only appends the event to
// an in-memory list (no I/O, no serialising); a worker thread writes each event as one JSON line
// to <folder>/events.jsonl (rotated at 1 MiB, two files kept) and, when a collector is
// configured, sends them in batches as an HTTP POST of JSON ({"api_key", "batch": [...]}) with
// retry and exponential back-off. Events not yet accepted by the collector wait in a bounded
// offline queue (oldest dropped first, counted in a log line) kept in <folder>/queue.jsonl, so
// they survive a restart. The api key is sent to the collector and never logged or stored.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AnalyticsEventJson.h"
#include "engine/platform/AnalyticsEventStore.h"
#include "engine/platform/AnalyticsOfflineQueue.h"
#include "engine/platform/BackendTransport.h"
#include "engine/platform/BetweenFrames.h"

namespace lurk {

class AnalyticsPipeline {
 public:
  static constexpr const char* QueueFileName = "queue.jsonl";
  static constexpr const char* InstallIdFileName = "install_id";
  static constexpr double WakeIntervalSeconds = 0.05;  // how often the worker picks up new events
  static constexpr std::size_t WakeBacklog = 256;      // ...or as soon as this many wait

  struct Options {
    std::string folder;        // <data>/analytics
    std::string collectorUrl;  // empty = events stay in the local file
    std::string apiKey;
    std::size_t rotateBytes = AnalyticsEventStore::DefaultRotateBytes;
    std::size_t queueMaxEvents = AnalyticsOfflineQueue::DefaultMaxEvents;
    std::size_t queueMaxBytes = AnalyticsOfflineQueue::DefaultMaxBytes;
    std::size_t batchMaxEvents = 50;
    std::size_t batchMaxBytes = 64u * 1024u;
    double flushIntervalSeconds = 2.0;  // an unsent event waits at most this long for company
    double retryBaseSeconds = 2.0;      // first back-off; doubles per failure
    double retryMaxSeconds = 120.0;
    double requestTimeoutSeconds = 10.0;
    double saveIntervalSeconds = 5.0;  // how often a changed offline queue is written
    BackendSendFn send;                // empty = BackendSend
  };

  struct Stats {
    std::uint64_t logged = 0;    // events handed to the pipeline
    std::uint64_t stored = 0;    // lines written to the local file
    std::uint64_t sent = 0;      // events the collector accepted
    std::uint64_t dropped = 0;   // events lost to the queue bound or a refused batch
    std::uint64_t batches = 0;   // batches the collector accepted
    std::uint64_t failures = 0;  // upload attempts that failed
    std::size_t queued = 0;      // events waiting for the collector
  };

  explicit AnalyticsPipeline(Options options);
  ~AnalyticsPipeline();
  AnalyticsPipeline(const AnalyticsPipeline&) = delete;
  AnalyticsPipeline& operator=(const AnalyticsPipeline&) = delete;

  // Reads the install id and the saved queue, then starts the worker.
  void Start();
  // Writes what is pending, tries one last upload, saves the queue and stops the worker.
  void Stop();
  // Tells the worker to finish without waiting for it (Stop then joins).
  void RequestStop();

  // Main thread. The time is taken now; the rest happens on the worker.
  void LogEvent(std::string name, AnalyticsParams params);
  // User properties travel with every later event.
  void SetUserProperty(const std::string& name, const std::string& value);
  // Asks the worker to send what is queued now instead of waiting for the flush interval.
  void RequestUpload();

  Stats GetStats() const;
  std::string InstallId() const;
  std::string SessionId() const { return sessionId_; }
  bool Uploading() const { return uploading_; }

 private:
  using UserMap = std::map<std::string, std::string>;
  struct Pending {
    AnalyticsEventRecord event;
    std::shared_ptr<const UserMap> user;
  };

  // What the worker keeps from one round to the next.
  struct WorkerState {
    std::vector<Pending> batch;
    std::string queuePath;
    std::chrono::steady_clock::time_point nextAttempt;
    std::chrono::steady_clock::time_point oldestUnsent;
    std::chrono::steady_clock::time_point lastSave;
    bool queueDirty = false;
  };

  void Run();
  // One round of the worker: waits (when blocking) for events or a deadline, stores and sends
  // what is due; false once it has stopped.
  bool Step(bool block);
  void LoadInstallId();
  // One upload attempt of the front batch; false when the worker should back off.
  bool SendBatch(double timeoutSeconds);

  Options options_;
  bool uploading_ = false;
  std::string batchUrl_;
  std::string sessionId_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> incoming_;
  std::shared_ptr<const UserMap> user_;
  bool stop_ = false;
  bool uploadRequested_ = false;
  bool running_ = false;
  Stats stats_;
  std::string installId_;
  std::thread worker_;
  BetweenFrames::Id betweenFrames_ = 0;  // builds without threads: the rounds run between frames

  // Worker-owned.
  WorkerState worker_state_;
  AnalyticsEventStore store_;
  AnalyticsOfflineQueue queue_;
  AnalyticsIdentity who_;
  std::shared_ptr<const UserMap> whoUser_;
  int failureStreak_ = 0;
};

}  // namespace lurk
