// The file service's routines against a server on 127.0.0.1 and the packaged resources, plus
// its small text helpers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "game/data/FileExtend.h"
#include "game/data/FileUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/GameData.h"

namespace lurk {
namespace {

// Raised in TearDownTestSuite while handlers may still be waiting on the server's threads, so it
// has to be atomic.
std::atomic<bool> gStopping{false};

// Sleeps in slices of 5 ms instead of one long sleep, so that raising gStopping ends the wait
// early. Otherwise a handler in its three second wait would hold up the shutdown in
// TearDownTestSuite.
void Nap(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!gStopping && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Encodes a 2 by 2 RGBA picture in memory. The 16 pixel bytes are 2 * 2 * 4, and the last
// argument, 8, is the length of one row: 2 pixels of 4 bytes. The encoder hands its output to the
// lambda piece by piece, and the lambda appends each piece to the string passed as context.
std::string TinyPng() {
  const std::uint8_t pixels[4 * 4] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  std::string bytes;
  stbi_write_png_to_func(
      [](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &bytes,
      2, 2, 4, pixels, 8);
  return bytes;
}

// Has no behaviour of its own; the tests need a component in the scene to start routines on.
struct Runner : Component {};

class FileExtendTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one server and its handlers.
  static void SetUpTestSuite() {
    server_ = new httplib::Server();
    auto& s = *server_;
    s.Get("/picture.png",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(TinyPng(), "image/png"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    s.Get("/not-a-picture",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("xx", "image/png"); });
    // A picture whose bytes stop coming after the first ten.
    s.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
      const std::string png = TinyPng();
      // The full length is announced up front, so after ten bytes the client still expects the
      // rest.
      res.set_content_provider(png.size(), "application/octet-stream",
                               [png](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The first call writes ten bytes; the next comes with offset 10,
                                 // waits and then breaks the response off. Three real seconds are
                                 // enough because the timeout counts game time: 300 frames with a
                                 // 2 ms sleep each pass in well under that.
                                 if (offset == 0) return sink.write(png.data(), 10);
                                 Nap(3.0);
                                 return false;
                               });
    });
    // A picture that arrives ten bytes at a time, a little apart.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      const std::string png = TinyPng();
      res.set_content_provider(png.size(), "application/octet-stream",
                               [png](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) Nap(0.03);
                                 // Called again with a growing offset until the announced length
                                 // is sent; the minimum keeps the last piece inside the picture.
                                 return sink.write(png.data() + offset,
                                                   std::min<std::size_t>(10, png.size() - offset));
                               });
    });
    // The same picture in chunks of unknown total length, arriving steadily for about a second:
    // its progress value stays 0 until the end, but bytes keep coming.
    s.Get("/slow-chunked", [](const httplib::Request&, httplib::Response& res) {
      // Each request gets its own counter. It sits behind a shared pointer because the provider's
      // captures are const inside the lambda and copies of the lambda must go on counting
      // together.
      auto sent = std::make_shared<std::size_t>(0);
      const std::string png = TinyPng();
      res.set_chunked_content_provider("application/octet-stream",
                                       [sent, png](std::size_t, httplib::DataSink& sink) {
                                         // With no announced length the end has to be signalled
                                         // through done().
                                         if (*sent >= png.size()) {
                                           sink.done();
                                           return true;
                                         }
                                         Nap(0.03);
                                         const std::size_t n = std::min<std::size_t>(2, png.size() - *sent);
                                         const bool ok = sink.write(png.data() + *sent, n);
                                         *sent += n;
                                         return ok;
                                       });
    });
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // Goes 1024 bytes past the download limit, so the size alone makes this one fail.
      res.set_content(std::string(FileExtend::MaxDownloadBytes + 1024, 'x'), "application/octet-stream");
    });
    s.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"easyStage": 9, "rewardCount": 2})", "application/json");
    });
    s.Get("/garbage.json", [](const httplib::Request&, httplib::Response& res) {
      // Breaks off in the middle, so it is not valid JSON, while /wrong.json below is valid but
      // holds text where a number belongs.
      res.set_content("{\"easyStage\": ", "application/json");
    });
    s.Get("/wrong.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"easyStage": "many"})", "application/json");
    });
    s.Get("/empty.json",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("", "application/json"); });
    // The system picks a free port, so runs side by side do not collide. Binding comes before the
    // thread starts because Url needs the port.
    port_ = s.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop() is called, hence the thread of its own. The loop after it
    // holds the tests back until the server is running.
    thread_ = new std::thread([] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  static void TearDownTestSuite() {
    // The order matters: waiting handlers are released first, then the server stops, which lets
    // the thread return and be joined. The server is deleted last because the thread uses it until
    // then.
    gStopping = true;
    server_->stop();
    thread_->join();
    delete thread_;
    delete server_;
  }
  void SetUp() override { runner = world.scene().CreateGameObject("Runner")->AddComponent<Runner>(); }
  // The offline switch outlives a single test, so it is put back here, where it is reached even
  // after a failed ASSERT.
  void TearDown() override { Reachability::SetOffline(false); }

  static std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Steps 1/60 s frames until `done`, a few real milliseconds apart so the network can move;
  // answers the number of frames stepped.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    int frames = 0;
    // The condition is tested before the first step, so one that already holds costs no frame and
    // gives 0. Reaching the limit is not reported as a failure; callers have to check the outcome
    // themselves.
    while (!done() && frames < maxFrames) {
      world.Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }

  World world;
  Runner* runner = nullptr;
  static inline httplib::Server* server_ = nullptr;
  static inline std::thread* thread_ = nullptr;
  static inline int port_ = 0;
};

// Records what a texture routine answers, counting the calls so that a second answer shows up.
struct TextureAnswer {
  int calls = 0;
  std::shared_ptr<Texture> texture;
  // No test expects this value as an outcome, so an answer that never came cannot pass for one.
  FileStatus status = FileStatus::Download;
  auto Callback() {
    // Captures this, so the object must stay where it is until the routine has answered.
    return [this](std::shared_ptr<Texture> t, FileStatus s) {
      ++calls;
      texture = std::move(t);
      status = s;
    };
  }
};

TEST_F(FileExtendTest, PictureDownloads) {
  struct Case {
    const char* path;
    FileStatus status;
    const char* logged;
  };
  // The chunked row checks that the timeout counts from the last bytes received: one real second
  // at 2 ms a frame is up to about 500 frames, or 8 s of game time, well over the five second
  // limit. The two blanks after the colon in the success rows belong to the logged text.
  const Case cases[] = {
      {"/picture.png", FileStatus::Success, "[FileHelper] DOLoadTexture:  "},
      {"/slow", FileStatus::Success, "[FileHelper] DOLoadTexture:  "},
      {"/slow-chunked", FileStatus::Success, "[FileHelper] DOLoadTexture:  "},
      {"/missing", FileStatus::Fail, "HTTP 404"},
      {"/not-a-picture", FileStatus::Fail, "[FileHelper] DOLoadTexture: "},
      {"/huge", FileStatus::Fail, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TextureAnswer answer;
    LogCapture log;
    runner->StartRoutine(FileExtend::DOLoadTexture(answer.Callback(), Url(c.path)));
    StepUntil([&] { return answer.calls > 0; });
    // Five further frames with a condition that is never met, to give a second answer the chance
    // to be counted below.
    StepUntil([] { return false; }, 5);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.texture != nullptr, c.status == FileStatus::Success);
    EXPECT_TRUE(log.Contains(c.logged));
    if (answer.texture) {
      EXPECT_EQ(answer.texture->width(), 2);
    }
  }
}

TEST_F(FileExtendTest, StalledPictureTimesOutOnceAfterFiveSeconds) {
  TextureAnswer answer;
  std::vector<float> progress;
  FileExtend::OnProcessChanged.Add({&progress, [&progress](float p) { progress.push_back(p); }});
  LogCapture log;
  runner->StartRoutine(FileExtend::DOLoadTexture(answer.Callback(), Url("/stall")));
  const int frames = StepUntil([&] { return answer.calls > 0; });
  // Another half second of game time, in which a repeated timeout would raise the count.
  StepUntil([] { return false; }, 30);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.status, FileStatus::TimeOut);
  EXPECT_EQ(log.Count("[FileHelper] DOLoadTexture: " + Url("/stall") + " TimeOut"), 1);
  // Five seconds of frames without progress after the first bytes came in.
  EXPECT_GE(frames, 300);
  // 300 frames at 1/60 s are the five seconds; the upper bound leaves about 1.6 s of game time for
  // connecting and for the first bytes.
  EXPECT_LT(frames, 400);
  ASSERT_FALSE(progress.empty());
  // Ten bytes of a known length give a share strictly between 0 and 1.
  EXPECT_GT(progress.back(), 0.0f);
  EXPECT_LT(progress.back(), 1.0f);
}

TEST_F(FileExtendTest, SpriteCoversTheWholePicture) {
  std::vector<std::shared_ptr<Sprite>> answers;
  runner->StartRoutine(
      FileExtend::DOLoadSprite(Url("/picture.png"), [&answers](auto s) { answers.push_back(s); }));
  runner->StartRoutine(
      FileExtend::DOLoadSprite(Url("/missing"), [&answers](auto s) { answers.push_back(s); }));
  // Both routines run at the same time and either may answer first, so the checks below do not
  // rely on the order.
  StepUntil([&] { return answers.size() == 2; });
  ASSERT_EQ(answers.size(), 2u);
  const auto& sprite = answers[0] ? answers[0] : answers[1];
  ASSERT_TRUE(sprite);
  // With a sprite found above, this makes the other answer null: a failed download still calls
  // back, with no sprite.
  EXPECT_EQ(answers[0] == nullptr || answers[1] == nullptr, true);
  EXPECT_FLOAT_EQ(sprite->size.x, 2.0f);
  EXPECT_FLOAT_EQ(sprite->size.y, 2.0f);
  EXPECT_EQ(sprite->uv, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(sprite->pivot, glm::vec2(0.0f, 0.0f));
}

TEST_F(FileExtendTest, JsonDocuments) {
  struct Case {
    const char* path;
    FileStatus status;
  };
  // Text that does not parse and a value of the wrong type count as Exception and are logged; an
  // empty body and a 404 count as Fail without that log line.
  const Case cases[] = {{"/config.json", FileStatus::Success},
                        {"/garbage.json", FileStatus::Exception},
                        {"/wrong.json", FileStatus::Exception},
                        {"/empty.json", FileStatus::Fail},
                        {"/missing", FileStatus::Fail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Empty until the callback runs, which tells no answer apart from every status.
    std::optional<FileStatus> status;
    std::shared_ptr<GameConfig> config;
    LogCapture log;
    runner->StartRoutine(FileExtend::DODownloadJson<GameConfig>(
        [&](std::shared_ptr<GameConfig> r, FileStatus s) {
          config = std::move(r);
          status = s;
        },
        Url(c.path)));
    StepUntil([&] { return status.has_value(); });
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(config != nullptr, c.status == FileStatus::Success);
    EXPECT_EQ(log.Contains("[FileHelper] DODownloadJson: "), c.status == FileStatus::Exception);
  }
}

TEST_F(FileExtendTest, OfflineDownloadsFailAndReachabilityTellsWhy) {
  // The server is still running, so the failure below comes from the offline switch and not from a
  // dead address.
  Reachability::SetOffline(true);
  EXPECT_FALSE(FileExtend::IsConnected());
  EXPECT_FALSE(FileExtend::isConnected);
  EXPECT_EQ(FileExtend::NetworkType(), "Unknow");
  TextureAnswer answer;
  runner->StartRoutine(FileExtend::DOLoadTexture(answer.Callback(), Url("/picture.png")));
  StepUntil([&] { return answer.calls > 0; });
  EXPECT_EQ(answer.status, FileStatus::Fail);
}

TEST_F(FileExtendTest, PackagedResources) {
  std::optional<FileStatus> found, missing, unsafe, other;
  std::shared_ptr<TextAsset> text;
  runner->StartRoutine(FileExtend::DOLoadRes<TextAsset>(
      [&](std::shared_ptr<TextAsset> t, FileStatus s) {
        text = std::move(t);
        found = s;
      },
      "data/Stages"));
  runner->StartRoutine(
      FileExtend::DOLoadRes<TextAsset>([&](auto, FileStatus s) { missing = s; }, "data/Nothing"));
  // A path that climbs out of the resources gets the same answer as a missing one.
  runner->StartRoutine(
      FileExtend::DOLoadRes<TextAsset>([&](auto, FileStatus s) { unsafe = s; }, "../CMakeLists"));
  runner->StartRoutine(
      FileExtend::DOLoadRes<GameData>([&](auto, FileStatus s) { other = s; }, "data/Stages"));
  // Checked before the first frame is stepped: StartRoutine has already run this routine as far as
  // its answer.
  EXPECT_EQ(other, FileStatus::Fail);  // answered at once
  StepUntil([&] { return found && missing && unsafe; });
  EXPECT_EQ(found, FileStatus::Success);
  ASSERT_TRUE(text);
  EXPECT_NE(text->text.find("Stage_12"), std::string::npos);
  EXPECT_EQ(missing, FileStatus::NotFound);
  EXPECT_EQ(unsafe, FileStatus::NotFound);
}

TEST(FileHelpersTest, NamesFromPathsAndHiddenUrls) {
  struct Case {
    const char* input;
    const char* name;
    const char* id;
    const char* hidden;
  };
  // The name is the last path part up to its first dot, so red-hat.v2.png gives red-hat, and a
  // part without a dot gives nothing even if its folder has one. The id turns each run of blanks
  // and dashes into one underscore. The hidden form keeps the last three parts between slashes:
  // a/b/c/d.png becomes b/c/d.png, while the rows with only two parts give an empty text.
  const Case cases[] = {
      {"music/My Song - Live.mp3", "My Song - Live", "My_Song_Live", ""},
      {"", "", "", ""},
      {"a/b", "", "", ""},
      {"a/b/c/d.png", "d", "d", "b/c/d.png"},
      {"https://cdn.example.org/skins/red-hat.v2.png", "red-hat", "red_hat",
       "cdn.example.org/skins/red-hat.v2.png"},
      {"folder.with.dots/noext", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(FileUtils::GetNameByPath(c.input), c.name);
    EXPECT_EQ(FileUtils::GetIdByPath(c.input), c.id);
    EXPECT_EQ(FileExtend::HideUrl(c.input), c.hidden);
  }
}

}  // namespace
}  // namespace lurk
