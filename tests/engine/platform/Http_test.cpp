// Downloads against a local server on 127.0.0.1: what the game sees for good, missing, stalled,
// slow, oversized and refused transfers.
#include "engine/platform/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <thread>

#include "engine/app/World.h"
#include "engine/platform/Reachability.h"

namespace lurk {
namespace {

std::atomic<bool> gStopping{false};

// Waits up to `seconds`, ending early once the server is stopping.
void Nap(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!gStopping && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string TinyPng() {
  const std::uint8_t pixels[4 * 4] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  std::string bytes;
  stbi_write_png_to_func(
      [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &bytes,
      2, 2, 4, pixels, 8);
  return bytes;
}

class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new httplib::Server();
    auto& s = *server_;
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    s.Get("/picture",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(TinyPng(), "image/png"); });
    s.Get("/not-a-picture",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("xx", "image/png"); });
    // The streamed bodies are not of a text type, so the server sends them uncompressed, as they come.
    // Ten bytes of a thousand, then silence.
    s.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset == 0) return sink.write("0123456789", 10);
                                 Nap(4.0);
                                 return false;
                               });
    });
    // Eight small chunks, a quarter second apart: slow but never still for long.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      auto sent = std::make_shared<int>(0);
      res.set_chunked_content_provider("application/octet-stream",
                                       [sent](std::size_t, httplib::DataSink& sink) {
                                         if (*sent == 8) {
                                           sink.done();
                                           return true;
                                         }
                                         if (*sent > 0) Nap(0.25);
                                         ++*sent;
                                         return sink.write("abcdefghij", 10);
                                       });
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(2 * 1024 * 1024, 'x'), "application/octet-stream");
    });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      auto sent = std::make_shared<std::size_t>(0);
      res.set_chunked_content_provider("application/octet-stream",
                                       [sent](std::size_t, httplib::DataSink& sink) {
                                         static const std::string block(64 * 1024, 'y');
                                         if (*sent >= 4 * 1024 * 1024 || gStopping) {
                                           sink.done();
                                           return true;
                                         }
                                         *sent += block.size();
                                         return sink.write(block.data(), block.size());
                                       });
    });
    s.Get("/late", [](const httplib::Request&, httplib::Response& res) {
      Nap(3.0);
      res.set_content("late", "text/plain");
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
    });
    port_ = s.bind_to_any_port("127.0.0.1");
    thread_ = new std::thread([] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  static void TearDownTestSuite() {
    gStopping = true;
    server_->stop();
    thread_->join();
    delete thread_;
    delete server_;
  }
  void TearDown() override { Reachability::SetOffline(false); }

  static std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  static HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = Url(path);
    return r;
  }

  static httplib::Server* server_;
  static std::thread* thread_;
  static int port_;
};
httplib::Server* HttpTest::server_ = nullptr;
std::thread* HttpTest::thread_ = nullptr;
int HttpTest::port_ = 0;

TEST_F(HttpTest, AGoodFetchAnswersTheBody) {
  const HttpResponse r = Http::Send(Get("/hello"));
  EXPECT_TRUE(r.Ok()) << r.errorText;
  EXPECT_EQ(r.statusCode, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_EQ(r.contentType, "text/plain");
  EXPECT_TRUE(r.errorText.empty());
  const HttpResponse redirected = Http::Send(Get("/to-hello"));
  EXPECT_TRUE(redirected.Ok());
  EXPECT_EQ(redirected.body, "hello world");

  HttpRequest post = Get("/echo");
  post.method = HttpMethod::Post;
  post.body = R"({"event":"level_start"})";
  post.headers = {{"Content-Type", "application/json"}};
  EXPECT_EQ(Http::Send(post).body, R"({"event":"level_start"}|application/json)");
}

TEST_F(HttpTest, AnHttpErrorIsReceivedButNotOk) {
  const HttpResponse r = Http::Send(Get("/missing"));
  EXPECT_TRUE(r.Received());
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.statusCode, 404);
  EXPECT_EQ(r.error, HttpError::None);
}

TEST_F(HttpTest, TransfersThatMustNotFinishAreCutWithTheirReason) {
  struct Case {
    const char* what;
    HttpRequest request;
    HttpError expected;
  };
  auto with = [](HttpRequest r, auto change) {
    change(r);
    return r;
  };
  const std::vector<Case> cases = {
      {"stalled body", with(Get("/stall"), [](HttpRequest& r) { r.stallTimeoutSeconds = 1.0; }),
       HttpError::Stalled},
      {"over the size cap", with(Get("/big"), [](HttpRequest& r) { r.maxBodyBytes = 1024 * 1024; }),
       HttpError::TooLarge},
      {"over the cap, no length",
       with(Get("/big-chunked"), [](HttpRequest& r) { r.maxBodyBytes = 1024 * 1024; }), HttpError::TooLarge},
      {"total time-out", with(Get("/late"), [](HttpRequest& r) { r.totalTimeoutSeconds = 0.3; }),
       HttpError::Timeout},
      {"redirect loop", Get("/loop"), HttpError::TooManyRedirects},
      {"redirect to a file", Get("/to-file"), HttpError::BadUrl},
      {"file scheme", with(Get(""), [](HttpRequest& r) { r.url = "file:///etc/passwd"; }), HttpError::BadUrl},
      {"ftp scheme", with(Get(""), [](HttpRequest& r) { r.url = "ftp://127.0.0.1/x"; }), HttpError::BadUrl},
      {"no host", with(Get(""), [](HttpRequest& r) { r.url = "http:///x"; }), HttpError::BadUrl},
      {"space in the URL", with(Get(""), [](HttpRequest& r) { r.url = "http://127.0.0.1/a b"; }),
       HttpError::BadUrl},
      {"nobody listening", with(Get(""), [](HttpRequest& r) { r.url = "http://127.0.0.1:1/"; }),
       HttpError::Connect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpResponse r = Http::Send(c.request);
    EXPECT_EQ(r.error, c.expected) << HttpErrorName(r.error) << ": " << r.errorText;
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(HttpTest, ASlowBodyThatKeepsComingIsNeverCut) {
  HttpRequest r = Get("/slow");
  r.stallTimeoutSeconds = 1.0;
  const HttpResponse response = Http::Send(r);
  EXPECT_TRUE(response.Ok()) << response.errorText;
  EXPECT_EQ(response.body.size(), 80u);
}

TEST_F(HttpTest, OfflineRefusesEveryRequest) {
  Reachability::SetOffline(true);
  EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
  EXPECT_EQ(Http::Send(Get("/hello")).error, HttpError::Offline);
  Reachability::SetOffline(false);
  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
  Reachability::ClearOverride();
  EXPECT_TRUE(Http::Send(Get("/hello")).Ok());
}

TEST_F(HttpTest, PollingShowsProgressAndThePictureIsDecodedOnTheWorker) {
  HttpRequest r = Get("/picture");
  r.decodePicture = true;
  auto op = Http::Start(r);
  while (!op->IsDone()) std::this_thread::yield();
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  ASSERT_TRUE(op->Response().picture) << op->Response().pictureError;
  EXPECT_EQ(op->Response().picture->width, 2);
  EXPECT_EQ(op->Response().picture->rgba[4], 4);

  r.url = Url("/not-a-picture");
  auto bad = Http::Start(r);
  while (!bad->IsDone()) std::this_thread::yield();
  EXPECT_TRUE(bad->Response().Ok());
  EXPECT_FALSE(bad->Response().picture);
  EXPECT_FALSE(bad->Response().pictureError.empty());

  // A stalled download reports the bytes it has while it waits, then stops once.
  HttpRequest stall = Get("/stall");
  stall.stallTimeoutSeconds = 1.0;
  auto slow = Http::Start(stall);
  while (slow->BytesReceived() < 10 && !slow->IsDone()) std::this_thread::yield();
  EXPECT_NEAR(slow->Progress(), 0.01f, 1e-6);
  while (!slow->IsDone()) std::this_thread::yield();
  EXPECT_EQ(slow->Response().error, HttpError::Stalled);
}

TEST_F(HttpTest, CompletionsArriveOnTheMainThreadOnlyWhileTheHandleIsHeld) {
  MainThreadDispatcher dispatcher;
  const auto mainThread = std::this_thread::get_id();
  int answers = 0;
  HttpResponse got;
  auto op = Http::Start(Get("/hello"), dispatcher.Poster(), [&](const HttpResponse& r) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    got = r;
    ++answers;
  });
  while (answers == 0) {
    dispatcher.Drain();
    std::this_thread::yield();
  }
  EXPECT_EQ(got.body, "hello world");

  // Dropping the handle aborts the transfer, and no answer comes.
  bool dropped = false;
  auto stalled =
      Http::Start(Get("/stall"), dispatcher.Poster(), [&](const HttpResponse&) { dropped = true; });
  while (stalled->BytesReceived() == 0) std::this_thread::yield();
  stalled.reset();
  dispatcher.Drain();
  EXPECT_FALSE(dropped);
  EXPECT_EQ(answers, 1);
}

TEST_F(HttpTest, AWorldDeliversTheAnswerAtTheStartOfAFrame) {
  World world;
  int answeredInFrame = -1;
  auto op = Http::Start(Get("/hello"), world.dispatcher().Poster(), [&](const HttpResponse& r) {
    EXPECT_TRUE(r.Ok());
    answeredInFrame = static_cast<int>(world.time().frameCount);
  });
  while (world.dispatcher().Empty()) std::this_thread::yield();  // the answer is queued
  EXPECT_EQ(answeredInFrame, -1);                                // nothing runs between frames
  const auto before = world.time().frameCount;
  world.Step();
  EXPECT_GE(answeredInFrame, static_cast<int>(before));
}

}  // namespace
}  // namespace lurk
