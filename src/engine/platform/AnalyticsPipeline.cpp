/*
 * Moves events from the logging thread to disk and network in rounds. LogEvent and the request
 * methods change shared fields under mutex_ and at most notify; Step, run by the worker thread or
 * between frames, swaps the list out, writes it through store_, queues it for upload and lets
 * SendBatch post from the front of queue_. The worker-owned members need no lock of their own
 * because Start fills them before the first round and Stop joins the thread. mutex_ is not held
 * during file or network work, so logging does not wait for either.
 */
#include "engine/platform/AnalyticsPipeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/platform/BackendSettings.h"
#include "engine/platform/Threads.h"

namespace lurk {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t UnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string RandomHex(int bytes) {
  std::random_device device;
  std::string out;
  for (int i = 0; i < bytes; ++i) out += fmt::format("{:02x}", device() & 0xffu);
  return out;
}

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Accepts 1 to 64 hex digits, so an empty, missing or damaged id file counts as having no id.
bool IsHex(const std::string& text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c));
  });
}

}  // namespace

// Members are built in declaration order and options_ comes first, so store_ and queue_ read the
// options already moved in.
AnalyticsPipeline::AnalyticsPipeline(Options options)
    : options_(std::move(options)),
      sessionId_(RandomHex(8)),
      user_(std::make_shared<const UserMap>()),
      store_(options_.folder, options_.rotateBytes),
      queue_(options_.queueMaxEvents, options_.queueMaxBytes) {
  if (!options_.send) options_.send = &BackendSend;
  // With 0, BatchCount would return 0 and SendBatch would report success without removing
  // anything, so the send loop in Step would spin on the same queue.
  if (options_.batchMaxEvents == 0) options_.batchMaxEvents = 1;
  if (!options_.collectorUrl.empty()) {
    if (BackendIsHttpUrl(options_.collectorUrl)) {
      uploading_ = true;
      batchUrl_ = BackendBatchUrl(options_.collectorUrl);
    } else {
      Log::Warning(
          "[Backend] the analytics collector URL is not a well-formed http(s) URL; events stay local");
    }
  }
}

AnalyticsPipeline::~AnalyticsPipeline() { Stop(); }

void AnalyticsPipeline::LoadInstallId() {
  const std::string path = options_.folder + "/" + InstallIdFileName;
  std::string id;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) std::getline(in, id);
  }
  if (!IsHex(id)) {
    id = RandomHex(16);
    std::error_code ec;
    std::filesystem::create_directories(options_.folder, ec);
    std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
    out << id << '\n';
    out.close();
    std::filesystem::rename(path + ".tmp", path, ec);
  }
  std::lock_guard lock(mutex_);
  installId_ = id;
}

void AnalyticsPipeline::Start() {
  {
    std::lock_guard lock(mutex_);
    if (running_) return;
  }
  // Called with mutex_ released, because LoadInstallId and InstallId lock it themselves and the
  // mutex is not recursive.
  LoadInstallId();
  who_.installId = InstallId();
  who_.sessionId = sessionId_;
  if (uploading_) {
    const std::size_t rejected = queue_.Load(options_.folder + "/" + QueueFileName);
    if (rejected > 0) Log::Warningf("[Backend] offline queue: {} broken saved lines skipped", rejected);
    if (!queue_.Empty()) Log::Infof("[Backend] offline queue: {} saved events to send", queue_.Size());
  }
  std::lock_guard lock(mutex_);
  stats_.queued = queue_.Size();
  stop_ = false;
  running_ = true;
  const Clock::time_point now = Clock::now();
  worker_state_ = WorkerState{};
  worker_state_.queuePath = options_.folder + "/" + QueueFileName;
  worker_state_.nextAttempt = worker_state_.oldestUnsent = worker_state_.lastSave = now;
  if constexpr (kHasThreads) {
    worker_ = std::thread([this] { Run(); });
  } else {
    betweenFrames_ = BetweenFrames::Add([this] {
      if (Step(false)) return;
      BetweenFrames::Remove(betweenFrames_);  // the last round has run (a stop was asked for)
      betweenFrames_ = 0;
    });
  }
}

void AnalyticsPipeline::RequestStop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stop_ = true;
  }
  wake_.notify_all();
}

void AnalyticsPipeline::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stop_ = true;
  }
  wake_.notify_all();
  // Joined with the lock released: the worker needs mutex_ to see stop_ and finish its last round.
  if (worker_.joinable()) worker_.join();
  // Still set only when the between-frames callback has not run its last round; after RequestStop
  // it may have done so and removed itself.
  if (betweenFrames_ != 0) {
    BetweenFrames::Remove(betweenFrames_);
    betweenFrames_ = 0;
    Step(false);  // the last round: what is pending is written, one last upload, the queue saved
  }
  std::lock_guard lock(mutex_);
  running_ = false;
}

void AnalyticsPipeline::LogEvent(std::string name, AnalyticsParams params) {
  Pending pending{AnalyticsEventRecord{std::move(name), std::move(params), UnixMs()}, nullptr};
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    // The event keeps the property map current at this moment, so a later SetUserProperty does not
    // change it.
    pending.user = user_;
    incoming_.push_back(std::move(pending));
    ++stats_.logged;
    // The worker looks in on its own every WakeIntervalSeconds; only a pile-up wakes it early,
    // so logging an event costs no system call.
    wake = incoming_.size() == WakeBacklog;
  }
  // Tested with == above, so a pile-up notifies once, at the 256th event, and not again for each
  // one after it.
  if (wake) wake_.notify_one();
}

void AnalyticsPipeline::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  // Copied, not edited in place: pending events and the worker may still read the old map without
  // the lock, and the new pointer tells Step that the properties changed.
  auto next = std::make_shared<UserMap>(*user_);
  (*next)[name] = value;
  user_ = std::move(next);
}

void AnalyticsPipeline::RequestUpload() {
  {
    std::lock_guard lock(mutex_);
    uploadRequested_ = true;
  }
  wake_.notify_one();
}

AnalyticsPipeline::Stats AnalyticsPipeline::GetStats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

std::string AnalyticsPipeline::InstallId() const {
  std::lock_guard lock(mutex_);
  return installId_;
}

bool AnalyticsPipeline::SendBatch(double timeoutSeconds) {
  const std::size_t count = queue_.BatchCount(options_.batchMaxEvents, options_.batchMaxBytes);
  if (count == 0) return true;
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = batchUrl_;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = AnalyticsBatchBody(options_.apiKey, queue_.Items(), count);
  request.connectTimeoutSeconds = timeoutSeconds;
  request.totalTimeoutSeconds = timeoutSeconds;
  request.stallTimeoutSeconds = timeoutSeconds;
  request.maxBodyBytes = 64u * 1024u;
  request.maxRedirects = 0;
  const HttpResponse response = options_.send(request);

  const int code = response.statusCode;
  if (response.Ok()) {
    queue_.PopFront(count);
    failureStreak_ = 0;
    std::lock_guard lock(mutex_);
    stats_.sent += count;
    ++stats_.batches;
    stats_.queued = queue_.Size();
    return true;
  }
  // 408 and 429 are temporary conditions, so they go to the retry path below and the batch stays
  // queued.
  if (response.Received() && code >= 400 && code < 500 && code != 408 && code != 429) {
    // The collector will never take this batch; keeping it would block every later event.
    Log::Warningf("[Backend] the analytics collector refused a batch of {} events (HTTP {}); dropped", count,
                  code);
    queue_.PopFront(count);
    std::lock_guard lock(mutex_);
    stats_.dropped += count;
    stats_.queued = queue_.Size();
    return true;
  }
  ++failureStreak_;
  // With the defaults the waits are 2, 4, 8, 16, 32 and 64 s, then 120 because 128 exceeds the
  // cap. Limiting the shift to 20 keeps it valid however long the streak gets.
  const double wait =
      std::min(options_.retryMaxSeconds,
               options_.retryBaseSeconds * static_cast<double>(1u << std::min(failureStreak_ - 1, 20)));
  const std::string reason = response.Received()
                                 ? fmt::format("HTTP {}", code)
                                 : (response.errorText.empty() ? "no answer" : response.errorText);
  Log::Warningf("[Backend] analytics upload to {} failed ({}); {} events queued, retrying in {:.1f} s",
                BackendRedactUrl(batchUrl_), reason, queue_.Size(), wait);
  std::lock_guard lock(mutex_);
  ++stats_.failures;
  return false;
}

void AnalyticsPipeline::Run() {
  while (Step(true)) {
  }
}

bool AnalyticsPipeline::Step(bool block) {
  WorkerState& w = worker_state_;
  bool stopping = false;
  bool requested = false;
  {
    std::unique_lock lock(mutex_);
    Clock::time_point deadline = Clock::time_point::max();
    // A full batch is due now and a smaller one a flush interval after oldestUnsent, but neither
    // before nextAttempt.
    if (uploading_ && !queue_.Empty()) {
      const Clock::time_point due = queue_.Size() >= options_.batchMaxEvents
                                        ? Clock::now()
                                        : w.oldestUnsent + Seconds(options_.flushIntervalSeconds);
      deadline = std::max(due, w.nextAttempt);
    }
    if (w.queueDirty) deadline = std::min(deadline, w.lastSave + Seconds(options_.saveIntervalSeconds));
    // LogEvent seldom notifies, so this cap is what picks up new events within about 0.05 s.
    deadline = std::min(deadline, Clock::now() + Seconds(WakeIntervalSeconds));
    const auto ready = [&] { return stop_ || !incoming_.empty() || uploadRequested_; };
    if (!block) {
      // Between frames (no threads): only what is due now.
    } else if (deadline == Clock::time_point::max()) {
      wake_.wait(lock, ready);
    } else {
      wake_.wait_until(lock, deadline, ready);
    }
    w.batch.swap(incoming_);
    // Read under the same lock as the swap, so events logged before the stop was set are written
    // no later than this final round.
    stopping = stop_;
    requested = uploadRequested_;
    uploadRequested_ = false;
  }

  std::size_t stored = 0;
  std::size_t dropped = 0;
  for (Pending& p : w.batch) {
    // Comparing pointers is enough, as each change makes a new map; whoUser_ keeps the old one
    // alive, so its address cannot be reused.
    if (p.user != whoUser_) {
      whoUser_ = p.user;
      who_.userProperties = *p.user;
    }
    if (store_.Append(AnalyticsStoreLine(p.event, who_))) ++stored;
    if (uploading_) {
      if (queue_.Empty()) w.oldestUnsent = Clock::now();
      dropped += queue_.Push(AnalyticsBatchItem(p.event, who_));
      w.queueDirty = true;
    }
  }
  if (!w.batch.empty()) store_.Flush();
  w.batch.clear();
  if (dropped > 0) {
    Log::Warningf("[Backend] analytics offline queue full: dropped {} oldest events", dropped);
  }
  {
    std::lock_guard lock(mutex_);
    stats_.stored += stored;
    stats_.dropped += dropped;
    stats_.queued = queue_.Size();
  }

  if (uploading_ && !queue_.Empty()) {
    const auto now = Clock::now();
    const bool due = queue_.Size() >= options_.batchMaxEvents ||
                     now >= w.oldestUnsent + Seconds(options_.flushIntervalSeconds) || requested || stopping;
    // A request or a stop makes the queue due but does not cut a back-off short; a stop during one
    // only saves the queue.
    if (due && (now >= w.nextAttempt || (requested && failureStreak_ == 0))) {
      // On the way out only one short attempt: quitting must not wait for a dead collector.
      const double timeout =
          stopping ? std::min(2.0, options_.requestTimeoutSeconds) : options_.requestTimeoutSeconds;
      // A stop sends at most 10 batches, 500 events at the default 50 each, and the first failure
      // ends the loop.
      int rounds = stopping ? 10 : 1 << 30;
      while (!queue_.Empty() && rounds-- > 0) {
        // Set before the send so the saved file is rewritten without the events that went out;
        // otherwise the next start would load and send them again.
        w.queueDirty = true;
        if (!SendBatch(timeout)) {
          const double wait = std::min(
              options_.retryMaxSeconds,
              options_.retryBaseSeconds * static_cast<double>(1u << std::min(failureStreak_ - 1, 20)));
          w.nextAttempt = Clock::now() + Seconds(wait);
          break;
        }
        std::lock_guard lock(mutex_);
        // A stop that arrives while the queue drains leaves the rest to a final round, with its
        // short timeout and batch limit.
        if (stop_ && !stopping) break;
      }
      w.oldestUnsent = Clock::now();
    }
  }

  // The whole file is rewritten on each save, so changes are gathered for saveIntervalSeconds; the
  // final round does not wait.
  if (w.queueDirty && (stopping || Clock::now() >= w.lastSave + Seconds(options_.saveIntervalSeconds))) {
    if (!queue_.Save(w.queuePath))
      Log::Warningf("[Backend] cannot write the analytics offline queue {}", w.queuePath);
    w.queueDirty = false;
    w.lastSave = Clock::now();
  }
  return !stopping;
}

}  // namespace lurk
