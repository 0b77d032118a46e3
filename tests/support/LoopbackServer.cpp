/*
 * Runs an httplib server on a thread of its own and sends GET and POST requests through one
 * lambda, which records the request, looks up a handler by exact path and turns its Reply into the
 * response. The test and the serving threads share State, where one mutex guards the handlers, the
 * recorded requests and the stopping flag.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace lurk::testing {

struct LoopbackServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::map<std::string, Handler> handlers;
  std::vector<Request> requests;
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    Request r{req.method, req.path, req.body, req.get_header_value("Content-Type")};
    Handler handler;
    {
      // Held only to record the request and copy the handler out, so the handler runs unlocked and
      // may itself call Handle or Requests.
      std::lock_guard lock(state_->mutex);
      state_->requests.push_back(r);
      if (auto it = state_->handlers.find(req.path); it != state_->handlers.end()) handler = it->second;
    }
    Reply reply;
    if (handler) {
      reply = handler(r);
    } else {
      reply.status = 404;
    }
    if (reply.hang) {
      std::unique_lock lock(state_->mutex);
      // Waiting gives up the mutex, so other requests can still be recorded; once stopping is set,
      // a late hanging reply returns at once.
      state_->released.wait(lock, [&] { return state_->stopping; });
      return;
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
  };
  state_->server.Get(".*", serve);
  state_->server.Post(".*", serve);
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(state_->mutex);
  state_->handlers[path] = std::move(handler);
}

bool LoopbackServer::Start() {
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) return false;
  state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
  return WaitUntil([this] { return state_->server.is_running(); });
}

void LoopbackServer::Stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  // Held replies are woken before the join, which could not finish while a handler was still
  // waiting.
  state_->released.notify_all();
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

int LoopbackServer::Port() const { return state_->port; }

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::size_t LoopbackServer::RequestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests.size();
}

bool LoopbackServer::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // One last look, so a condition that came true during the final sleep still counts.
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace lurk::testing
