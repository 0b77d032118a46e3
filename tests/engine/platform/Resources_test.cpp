// Packaged resources loaded by id from the asset folders.
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <thread>

#include "engine/log/Log.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

// Encodes a 2 x 2 picture in memory: red, green, blue, and a half-transparent grey. Four different
// pixels let a test notice swapped channels or rows.
std::vector<std::uint8_t> TinyPng() {
  const std::uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
  std::vector<std::uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // The writer may hand over its output in several pieces, so each one is appended.
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &bytes, 2, 2, 4, pixels, 8);
  return bytes;
}

// Builds a mono 16-bit WAV at 8000 Hz by hand, lowest byte first. Sample i holds i * 100, so
// sample 3 is 300. Keep frames at 328 or below: 328 * 100 no longer fits a signed 16-bit sample.
std::vector<std::uint8_t> TinyWav(int frames) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size field counts what follows it: 36 bytes of remaining header plus the samples. 100
  // frames give 200 data bytes and 236 here.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second: 8000 frames of 2 bytes each. It has to change together with the rate, the
  // channel count or the sample width.
  u32(16000);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i * 100));
  return b;
}

class ResourcesTest : public ::testing::Test {
 protected:
  // "notes" exists under both roots to show which one wins. outside.txt lies beside the roots, so
  // "../outside" would reach a real file if it were let through.
  void SetUp() override {
    root_ = folder_.File("assets");
    second_ = folder_.File("more");
    for (const char* dir : {"assets/data", "assets/pics", "assets/tracks", "more/data"}) {
      std::filesystem::create_directories(folder_.File(dir));
    }
    test::WriteText(root_ + "/data/config.json",
                    R"({"gameConfig": {"timePlayToShowAds": 30.5, "names": ["a", null]}})");
    test::WriteText(root_ + "/data/broken.json", R"({"gameConfig": )");
    test::WriteText(root_ + "/notes.txt", "hello");
    test::WriteText(second_ + "/notes.txt", "shadowed");
    test::WriteText(second_ + "/data/only-here.txt", "second root");
    test::WriteBytes(root_ + "/pics/dot.png", TinyPng());
    test::WriteText(root_ + "/pics/fake.png", "not a picture");
    test::WriteBytes(root_ + "/tracks/beep.wav", TinyWav(100));
    test::WriteText(folder_.File("outside.txt"), "secret");
    Resources::SetRoots({root_, second_});
  }
  // The roots are static and outlive the fixture, so they are cleared before its folder goes away.
  void TearDown() override { Resources::SetRoots({}); }

  test::ScratchFolder folder_;
  std::string root_;
  std::string second_;
};

TEST_F(ResourcesTest, LoadsEachKindByIdWithoutExtension) {
  const auto text = Resources::LoadText("notes");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "hello");  // the first root wins
  EXPECT_EQ(Resources::LoadText("data/only-here")->text, "second root");

  const auto json = Resources::LoadJson("data/config");
  ASSERT_TRUE(json);
  EXPECT_DOUBLE_EQ(json->Find("gameConfig")->Find("timePlayToShowAds")->AsFloat(), 30.5);
  EXPECT_TRUE(json->Find("gameConfig")->Find("names")->Items()[1].IsNull());
  EXPECT_EQ(Resources::LoadBytes("notes")->size(), 5u);

  const auto picture = Resources::LoadTexture("pics/dot");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  // Bytes 4 and 5 are the red and green of the second pixel, and byte 15 is the alpha of the last.
  // 128 shows that transparency survives decoding.
  EXPECT_EQ(picture->rgba[4], 0);
  EXPECT_EQ(picture->rgba[5], 255);
  EXPECT_EQ(picture->rgba[15], 128);

  const auto clip = Resources::LoadAudioClip("tracks/beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "tracks/beep");
  EXPECT_EQ(clip->Frames(), 100u);
  EXPECT_EQ(clip->sampleRate, 8000);
  EXPECT_EQ(clip->samples[3], 300);
}

TEST_F(ResourcesTest, IdsThatArePathsAreRefusedWithAWarning) {
  // Some of these name files that do exist, such as "data/../notes", so an empty answer alone
  // would not prove that the id was refused. The count of the warning does, and it must be one for
  // the check and the load together.
  for (const char* id : {"../outside", "/etc/passwd", "data/../notes", "..", "pics\\dot", "C:notes",
                         "data//config", "./notes", "notes/", ""}) {
    SCOPED_TRACE(id);
    LogCapture log;
    EXPECT_FALSE(Resources::IsValidId(id));
    EXPECT_FALSE(Resources::LoadText(id));
    EXPECT_EQ(log.Count("[Resources] Refused resource id"), 1);
  }
  EXPECT_TRUE(Resources::IsValidId("tracks/menu"));
  EXPECT_TRUE(Resources::IsValidId("Stage_1"));
}

// An absent resource, one of another kind and one that cannot be decoded all answer nothing. The
// log tells them apart, and absence must not be reported as a refused id.
TEST_F(ResourcesTest, MissingAndUndecodableResourcesAnswerNothing) {
  LogCapture log;
  EXPECT_FALSE(Resources::LoadText("nothing/here"));
  EXPECT_FALSE(Resources::LoadTexture("notes"));  // a text is no picture kind
  EXPECT_FALSE(log.Contains("Refused"));
  EXPECT_FALSE(Resources::LoadTexture("pics/fake"));
  EXPECT_TRUE(log.Contains("[Resources] Cannot decode"));
  EXPECT_FALSE(Resources::LoadJson("data/broken"));
  EXPECT_TRUE(log.Contains("is not valid JSON"));
  EXPECT_FALSE(Resources::LoadAudioClip("pics/dot"));
  std::string error;
  const std::vector<std::uint8_t> hugeHeader = [] {
    // A PNG header that claims 100000 x 100000 pixels.
    std::vector<std::uint8_t> png = TinyPng();
    // A PNG keeps its width at byte 16 and its height at byte 20, highest byte first: 0x000186A0
    // is 100,000. At four bytes a pixel the picture would need 40 GB, so it has to be refused
    // before any memory is taken for it.
    for (int i : {16, 20}) {
      png[i] = 0;
      png[i + 1] = 0x01;
      png[i + 2] = 0x86;
      png[i + 3] = 0xA0;
    }
    return png;
  }();
  EXPECT_FALSE(Resources::DecodeTexture(hugeHeader.data(), hugeHeader.size(), error));
  EXPECT_FALSE(error.empty());
}

// A load without a poster is polled through its request. With one, the result is posted and the
// callback runs inside Drain, on the thread that calls it, so answers needs no lock.
TEST_F(ResourcesTest, AsynchronousLoadsFinishAcrossFramesOrOnTheMainThread) {
  auto request = Resources::LoadTextAsync("notes");
  auto missing = Resources::LoadTextureAsync("pics/none");
  while (!request->IsDone() || !missing->IsDone()) std::this_thread::yield();
  EXPECT_EQ(request->Asset()->text, "hello");
  EXPECT_EQ(missing->Asset(), nullptr);

  MainThreadDispatcher dispatcher;
  const auto mainThread = std::this_thread::get_id();
  int answers = 0;
  Resources::LoadTextureAsync("pics/dot", dispatcher.Poster(), [&](std::shared_ptr<TextureData> t) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(t->width, 2);
    ++answers;
  });
  // A failed load has to call back too, with null. Otherwise the loop below would never end.
  Resources::LoadAudioClipAsync("tracks/none", dispatcher.Poster(), [&](std::shared_ptr<AudioClipData> c) {
    EXPECT_EQ(c, nullptr);
    ++answers;
  });
  while (answers < 2) {
    dispatcher.Drain();
    std::this_thread::yield();
  }
  // A load whose dispatcher is gone before it finishes is dropped quietly.
  bool late = false;
  {
    // Destroyed right after the load starts, so the poster held by the load must cope with its
    // dispatcher being gone.
    MainThreadDispatcher gone;
    Resources::LoadTextAsync("notes", gone.Poster(), [&](std::shared_ptr<TextAsset>) { late = true; });
  }
  // Gives the load time to finish and try to post; checked at once, late would be false whatever
  // happened.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(late);
}

}  // namespace
}  // namespace lurk
