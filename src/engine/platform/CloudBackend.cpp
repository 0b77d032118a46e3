/*
 * Runs dependency checks and remote fetches as queued tasks on one worker thread, or at once on
 * the caller's thread when runInline is set. Event, property, default and activation calls skip
 * the queue and go straight to the pipeline or the remote settings. Both of those send through
 * wrappers tied to the quit deadline, which Shutdown sets before it waits for the worker. The
 * mutex guards the task queue and the stop flag, while the collection switch is atomic.
 */
#include "engine/platform/CloudBackend.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/platform/AnalyticsEventStore.h"

namespace lurk {

namespace {

// Every request of the service goes through the quit deadline.
BackendSendFn Bounded(const BackendSendFn& send, const BackendDeadline& deadline) {
  // The default sender can be cut off in mid-transfer; a supplied one is just refused once the
  // deadline has passed, so it must end by itself.
  if (!send) return [&deadline](const HttpRequest& request) { return BackendSendUntil(request, deadline); };
  return BackendSendBefore(send, deadline);
}

RemoteConfig::Options RemoteOptions(const CloudBackend::Options& o, const BackendDeadline& deadline) {
  RemoteConfig::Options r;
  r.folder = o.dataFolder;
  r.url = o.settings.remoteConfigUrl;
  r.timeoutSeconds = o.fetchTimeoutSeconds;
  r.clock = o.clock;
  r.send = Bounded(o.send, deadline);
  return r;
}

// Folder, URL and key in the given pipeline options are overwritten here. A send function set for
// the pipeline takes precedence over the service-wide one.
AnalyticsPipeline::Options PipelineOptions(const CloudBackend::Options& o, const BackendDeadline& deadline) {
  AnalyticsPipeline::Options p = o.pipeline;
  p.folder = o.dataFolder + "/analytics";
  p.collectorUrl = o.settings.analyticsUrl;
  p.apiKey = o.settings.analyticsKey;
  p.send = Bounded(p.send ? p.send : o.send, deadline);
  return p;
}

}  // namespace

// The deadline is passed by reference to both members' send functions, so it must stay declared
// before them. The worker starts in the body, when the members its tasks use are built.
CloudBackend::CloudBackend(Options options)
    : options_(std::move(options)),
      analyticsFolder_(options_.dataFolder + "/analytics"),
      remote_(RemoteOptions(options_, quitDeadline_)),
      pipeline_(PipelineOptions(options_, quitDeadline_)) {
  if (!options_.runInline) worker_ = std::thread([this] { RunTasks(); });
}

CloudBackend::~CloudBackend() { Shutdown(); }

// The first call does the work and later ones return at once, so the destructor may follow an
// explicit call. It must not run from a completion on the worker, since a thread cannot join
// itself.
void CloudBackend::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    stop_ = true;
  }
  // From here the network gets QuitNetworkSeconds in all: a fetch or an upload still running
  // then is given up, and the events it carried stay in the offline queue for the next launch.
  quitDeadline_.SetIn(QuitNetworkSeconds);
  wake_.notify_all();
  // The pipeline is told to stop before the join, so it can wind down while the worker finishes
  // its queue.
  pipeline_.RequestStop();
  if (worker_.joinable()) worker_.join();
  pipeline_.Stop();
}

// Tasks posted after Shutdown has begun are dropped, and their callbacks are never called.
void CloudBackend::Post(std::function<void()> task) {
  if (options_.runInline) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    try {
      task();
    } catch (const std::exception& e) {
      Log::Errorf("[Backend] task failed: {}", e.what());
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

// Tasks already queued at shutdown still run, as the loop ends just when the queue is empty. Each
// runs with the mutex released, so a completion may post further work.
void CloudBackend::RunTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping with nothing left to do
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      Log::Errorf("[Backend] worker task failed: {}", e.what());
    } catch (...) {
      Log::Error("[Backend] worker task failed");
    }
  }
}

// The callback gets Completed even when something is unavailable; the verdict is in the status.
// URLs are checked after the folder passes, and an empty one counts as not configured rather than
// wrong.
void CloudBackend::CheckAndFixDependenciesAsync(DependencyCallback done) {
  Post([this, done = std::move(done)] {
    BackendDependencyStatus status = BackendDependencyStatus::Available;
    std::string error;
    if (!AnalyticsEventStore::CheckWritable(analyticsFolder_, error)) {
      Log::Warningf("[Backend] the analytics folder is not writable: {}", error);
      status = BackendDependencyStatus::UnavailableStorage;
    } else {
      const BackendSettings& s = options_.settings;
      for (const std::string* url : {&s.analyticsUrl, &s.remoteConfigUrl}) {
        if (!url->empty() && !BackendIsHttpUrl(*url)) {
          Log::Warning("[Backend] a configured backend URL is not a well-formed http(s) URL");
          status = BackendDependencyStatus::UnavailableEndpoint;
        }
      }
    }
    if (done) done(BackendTaskState::Completed, status);
  });
}

// Turning collection off makes LogEvent drop new events but does not stop the pipeline.
void CloudBackend::SetAnalyticsCollectionEnabled(bool enabled) {
  collecting_.store(enabled);
  if (enabled) pipeline_.Start();
}

bool CloudBackend::AnalyticsCollectionEnabled() const { return collecting_.load(std::memory_order_relaxed); }

void CloudBackend::LogEvent(std::string name, AnalyticsParams params) {
  if (!AnalyticsCollectionEnabled()) return;
  pipeline_.LogEvent(std::move(name), std::move(params));
}

void CloudBackend::SetUserProperty(const std::string& name, const std::string& value) {
  pipeline_.SetUserProperty(name, value);
}

void CloudBackend::SetDefaultsAsync(RemoteConfig::Defaults defaults) {
  // Defaults are small; setting them at once keeps lookups right even before the worker runs.
  remote_.SetDefaults(std::move(defaults));
}

void CloudBackend::FetchAsync(double cacheExpirationHours, FetchCallback done) {
  Post([this, cacheExpirationHours, done = std::move(done)] {
    const RemoteConfigFetchResult result = remote_.Fetch(cacheExpirationHours);
    if (done) done(result.state, result);
  });
}

void CloudBackend::ActivateAsync() {
  // An in-memory swap: done at once, so a caller reading values right after sees the new ones.
  remote_.Activate();
}

}  // namespace lurk
