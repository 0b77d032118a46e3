// A small HTTP server on 127.0.0.1 for tests that talk to a collector or a settings server:
// handlers by path, every request recorded, replies that can be held back (a server that stops
// answering) until the server is stopped.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurk::testing {

class LoopbackServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
  };
  struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    bool hang = false;  // never answer (until the server stops)
  };
  using Handler = std::function<Reply(const Request&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // GET and POST on `path` go to the handler. Set handlers before Start or at any time after.
  void Handle(const std::string& path, Handler handler);
  // Binds a free port and serves on a thread; false when no port could be bound.
  bool Start();
  void Stop();

  int Port() const;
  std::string Url(const std::string& path = "") const;
  std::vector<Request> Requests() const;
  std::size_t RequestCount() const;
  // Polls `done` until it is true or `limit` passes; answers the last value.
  static bool WaitUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lurk::testing
