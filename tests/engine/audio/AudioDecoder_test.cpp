// WAV and Ogg Vorbis decoding, good files and broken ones. The Ogg fixture is the menu music the
// build synthesises into its assets folder.
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/platform/Resources.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace lurk {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct WavSpec {
  std::uint16_t format = 1, channels = 1, bits = 16;
  std::uint32_t rate = 8000;
  Bytes data;
  bool extraChunk = false;  // an odd-sized "LIST" chunk before the data
  std::int64_t dataSizeOverride = -1;
};

// Field by field: g++ 12 at -O3 misreads braced specs inside a table of cases as uninitialised.
WavSpec Spec(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, Bytes data,
             bool extraChunk = false, std::int64_t dataSizeOverride = -1) {
  WavSpec s;
  s.format = format;
  s.channels = channels;
  s.bits = bits;
  s.rate = rate;
  s.data = std::move(data);
  s.extraChunk = extraChunk;
  s.dataSizeOverride = dataSizeOverride;
  return s;
}

Bytes MakeWav(const WavSpec& s) {
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  Put32(b, s.rate * s.channels * s.bits / 8);
  Put16(b, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  Put16(b, s.bits);
  if (s.extraChunk) {
    PutTag(b, "LIST");
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});  // 3 bytes + pad
  }
  PutTag(b, "data");
  Put32(b, s.dataSizeOverride >= 0 ? static_cast<std::uint32_t>(s.dataSizeOverride)
                                   : static_cast<std::uint32_t>(s.data.size()));
  b.insert(b.end(), s.data.begin(), s.data.end());
  return b;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioDecoder, DecodesEverySampleEncodingOfWav) {
  struct Case {
    const char* what;
    WavSpec spec;
    std::vector<std::int16_t> expected;
    int channels;
  };
  float half = 0.5f, over = 3.0f;
  Bytes floats(8);
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &over, 4);
  const Case cases[] = {
      {"16-bit mono", Spec(1, 1, 16, 8000, {0x34, 0x12, 0xFF, 0xFF}), {0x1234, -1}, 1},
      {"8-bit is unsigned", Spec(1, 1, 8, 8000, {128, 255, 0}), {0, 127 * 256, -128 * 256}, 1},
      {"24-bit keeps the top 16 bits", Spec(1, 1, 24, 8000, {0xAA, 0x34, 0x12}), {0x1234}, 1},
      {"float clamps to full scale", Spec(3, 1, 32, 8000, floats), {16384, 32767}, 1},
      {"16-bit stereo", Spec(1, 2, 16, 44100, {1, 0, 2, 0, 3, 0, 4, 0}), {1, 2, 3, 4}, 2},
      {"odd chunk before data is skipped", Spec(1, 1, 16, 8000, {5, 0}, true), {5}, 1},
      {"truncated data keeps whole frames", Spec(1, 1, 16, 8000, {7, 0, 9}, false, 1000), {7}, 1},
  };
  for (const Case& c : cases) {
    PcmData pcm;
    const AudioDecodeResult r = AudioDecoder::Decode(MakeWav(c.spec), pcm);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(pcm.samples, c.expected) << c.what;
    EXPECT_EQ(pcm.channels, c.channels) << c.what;
  }
}

TEST(AudioDecoder, RefusesBrokenWav) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes noData = MakeWav({});
  noData.resize(36);  // header and format only
  Bytes shortFormat = MakeWav({});
  shortFormat[16] = 8;  // format chunk claims 8 bytes
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no data chunk", noData},
      {"format chunk too short", shortFormat},
      {"no channels", MakeWav({1, 0, 16, 8000, {0, 0}})},
      {"five channels", MakeWav({1, 5, 16, 8000, Bytes(10)})},
      {"sample rate zero", MakeWav({1, 1, 16, 0, {0, 0}})},
      {"12-bit", MakeWav({1, 1, 12, 8000, {0, 0}})},
      {"compressed", MakeWav({2, 1, 4, 8000, {0, 0}})},
  };
  for (const Case& c : cases) {
    PcmData pcm;
    const AudioDecodeResult r = AudioDecoder::Decode(c.bytes, pcm);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

class OggFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = Resources::Resolve("tracks/menu", ResourceKind::AudioClip);
    if (!path) GTEST_SKIP() << "the build's assets are not found (LURK_BUILD_ASSETS_DIR)";
    bytes = ReadFile(*path);
    ASSERT_EQ(AudioDecoder::Detect(bytes), AudioFileFormat::Ogg);
  }
  Bytes bytes;
};

TEST_F(OggFixture, DecodesTheWholeTrack) {
  PcmData pcm;
  const AudioDecodeResult r = AudioDecoder::Decode(bytes, pcm);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(pcm.channels, 2);  // the music is stereo
  EXPECT_EQ(pcm.sampleRate, 44100);
  EXPECT_NEAR(pcm.LengthSeconds(), 38.4f, 0.05f);
}

TEST_F(OggFixture, BrokenStreamsFailCleanly) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes headerOnly(bytes.begin(), bytes.begin() + 60);
  Bytes garbage = bytes;
  for (std::size_t i = 200; i < garbage.size(); i += 7) garbage[i] ^= 0x5A;
  Bytes magicOnly{'O', 'g', 'g', 'S', 1, 2, 3};
  const Case cases[] = {{"cut inside the headers", headerOnly},
                        {"magic and nothing else", magicOnly},
                        {"scrambled after the magic", garbage}};
  for (const Case& c : cases) {
    PcmData pcm;
    const AudioDecodeResult r = AudioDecoder::Decode(c.bytes, pcm);
    // A scrambled stream may decode into noise or fail; it must never crash or overrun.
    if (!r.ok) {
      EXPECT_TRUE(pcm.Empty()) << c.what;
      EXPECT_FALSE(r.error.empty()) << c.what;
    } else {
      EXPECT_LE(pcm.LengthSeconds(), AudioDecoder::kMaxSeconds) << c.what;
    }
  }
  // A track cut in half plays the half it has.
  Bytes half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  PcmData pcm;
  EXPECT_TRUE(AudioDecoder::Decode(half, pcm).ok);
  EXPECT_GT(pcm.LengthSeconds(), 10.0f);
  EXPECT_LT(pcm.LengthSeconds(), 30.0f);
}

// The main screen must not wait for its music: an opened track knows its length from the header,
// is never decoded for a device that mixes nothing, and decodes beside the frames for one that does.
TEST_F(OggFixture, AnOpenedTrackDecodesOnlyWhereItIsMixed) {
  auto clip = AudioClip::Open("menu", bytes);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 38.4f, 0.05f);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_FALSE(clip->loaded());
  auto silent = AudioDevice::CreateSilent();
  EXPECT_NE(clip->BufferOn(*silent), 0u);
  EXPECT_FALSE(clip->loaded()) << "a silent device needs only the length";
  clip->ForgetDevice(*silent);

  clip->Prefetch();
  for (int i = 0; i < 5000 && clip->decoding(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(clip->decoding());
  EXPECT_NEAR(clip->pcm().LengthSeconds(), 38.4f, 0.05f);
  EXPECT_TRUE(clip->loaded());
  if (auto rendered = AudioDevice::CreateRendered()) {
    EXPECT_NE(clip->BufferOn(*rendered), 0u);
    clip->ForgetDevice(*rendered);
  }

  LogCapture log;
  Bytes headerOnly(bytes.begin(), bytes.begin() + 60);
  EXPECT_EQ(AudioClip::Open("cut", headerOnly), nullptr);
  EXPECT_EQ(AudioClip::Open("junk", Bytes{'O', 'g', 'g', 'S', 1, 2, 3}), nullptr);
  EXPECT_EQ(AudioClip::Open("nodata", MakeWav({1, 1, 16, 8000, {}})), nullptr);
  EXPECT_TRUE(log.Contains("Cannot open cut"));
  EXPECT_EQ(AudioClip::OpenResource("tracks/no_such_track"), nullptr);
}

TEST(AudioClip, AnOpenedWavIsTheSameSoundAsADecodedOne) {
  const Bytes wav = MakeWav(Spec(1, 2, 16, 22050, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
  auto opened = AudioClip::Open("w", wav);
  auto decoded = AudioClip::Decode("w", wav);
  ASSERT_TRUE(opened && decoded);
  EXPECT_FLOAT_EQ(opened->length(), decoded->length());
  EXPECT_EQ(opened->channels(), 2);
  EXPECT_EQ(opened->pcm().samples, decoded->pcm().samples) << "decoded on first use";
}

TEST(AudioClip, LoadingMissingOrBrokenFilesLogsAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/no_such_sound"), nullptr);
  EXPECT_EQ(AudioClip::LoadFile("/nonexistent/dir/x.wav", "x"), nullptr);
  EXPECT_TRUE(log.Contains("Cannot open /nonexistent/dir/x.wav"));
  EXPECT_EQ(AudioClip::Decode("junk", Bytes{1, 2, 3, 4, 5}), nullptr);
  EXPECT_TRUE(log.Contains("Cannot decode junk"));
}

// A world that mixes nothing opens each effect for its length: the header is read once per file
// in the process, a changed file is read anew, and the samples are read only if mixed after all.
TEST(AudioClip, OpenedForItsLengthAFileIsReadOnceUntilItChanges) {
  test::ScratchFolder root;
  std::filesystem::create_directories(root.File("Sounds"));
  const std::string path = root.File("Sounds/blip.wav");
  const auto write = [&](const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const Bytes shortWav = MakeWav(Spec(1, 1, 16, 8000, Bytes(1600, 1)));  // 800 frames
  const Bytes longWav = MakeWav(Spec(1, 1, 16, 8000, Bytes(3200, 2)));
  write(shortWav);
  Resources::SetRoots({root.Path()});
  LogCapture log;

  auto first = AudioClip::OpenResource("Sounds/blip", ClipSamples::LengthOnly);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "blip");
  EXPECT_FLOAT_EQ(first->length(), 0.1f);
  EXPECT_FALSE(first->loaded());
  auto silent = AudioDevice::CreateSilent();
  EXPECT_NE(first->BufferOn(*silent), 0u);
  first->ForgetDevice(*silent);

  // The same size and time with other bytes: still known, so not read (it would not open).
  const auto written = std::filesystem::last_write_time(path);
  write(Bytes(shortWav.size(), 0));
  std::filesystem::last_write_time(path, written);
  auto known = AudioClip::OpenResource("Sounds/blip", ClipSamples::LengthOnly);
  ASSERT_TRUE(known);
  EXPECT_FLOAT_EQ(known->length(), 0.1f);
  EXPECT_FALSE(log.Contains("Cannot open blip"));

  write(longWav);
  auto changed = AudioClip::OpenResource("Sounds/blip", ClipSamples::LengthOnly);
  ASSERT_TRUE(changed);
  EXPECT_FLOAT_EQ(changed->length(), 0.2f);
  auto again = AudioClip::OpenResource("Sounds/blip", ClipSamples::LengthOnly);
  ASSERT_TRUE(again);
  EXPECT_EQ(changed->pcm().samples, AudioClip::Decode("b", longWav)->pcm().samples) << "mixed after all";
  EXPECT_TRUE(changed->loaded());

  // Gone before its samples were asked for: silence and a line, never a crash.
  std::filesystem::remove(path);
  EXPECT_TRUE(again->pcm().Empty());
  EXPECT_TRUE(log.Contains("Cannot open " + path));
  EXPECT_EQ(AudioClip::OpenResource("Sounds/blip", ClipSamples::LengthOnly), nullptr);
  Resources::SetRoots({});
}

// Listing a folder finds for each clip the very file Resources resolves its id to: the first root
// that has it, .wav before .ogg, and a root's bare name before a later root's file.
TEST(AudioAssets, AListedFolderNamesTheFilesEachIdResolvesTo) {
  test::ScratchFolder first, second;
  for (const auto* root : {&first, &second}) std::filesystem::create_directories(root->File("Sounds"));
  const Bytes wav = MakeWav(Spec(1, 1, 16, 8000, Bytes(16, 1)));
  for (const char* name : {"a.ogg", "c", "c.ogg", "e"})
    test::WriteBytes(first.File(std::string("Sounds/") + name), wav);
  for (const char* name : {"a.wav", "b.wav", "b.ogg", "c.wav", "d.txt", "e.wav"})
    test::WriteBytes(second.File(std::string("Sounds/") + name), wav);
  Resources::SetRoots({first.Path(), second.Path()});
  const auto files = AudioAssets::ListFolderFiles("Sounds");
  ASSERT_TRUE(files);
  std::vector<std::string> ids;
  for (const AudioAssets::File& f : *files) {
    ids.push_back(f.id);
    EXPECT_EQ(f.path, Resources::Resolve(f.id, ResourceKind::AudioClip).value_or("none")) << f.id;
  }
  ASSERT_GE(ids.size(), 4u);
  ids.resize(4);  // the build's own sounds follow, from the roots after these two
  EXPECT_EQ(ids, (std::vector<std::string>{"Sounds/a", "Sounds/b", "Sounds/c", "Sounds/e"}));
  EXPECT_EQ((*files)[2].path, first.File("Sounds/c.ogg"));
  EXPECT_EQ((*files)[3].path, first.File("Sounds/e"));
  Resources::SetRoots({});
}

TEST(AudioAssets, ListsAFolderOnlyByAValidName) {
  EXPECT_EQ(AudioAssets::ListFolder("../Sounds"), std::nullopt);
  EXPECT_EQ(AudioAssets::ListFolder("/etc"), std::nullopt);
  EXPECT_EQ(AudioAssets::ListFolder("NoSuchFolder"), std::nullopt);
  const auto ids = AudioAssets::ListFolder("Sounds");
  if (!ids) GTEST_SKIP() << "the build's sounds are not found";
  EXPECT_TRUE(std::is_sorted(ids->begin(), ids->end()));
  EXPECT_NE(std::find(ids->begin(), ids->end(), "Sounds/sfx_timer_-1"), ids->end());
}

}  // namespace
}  // namespace lurk
