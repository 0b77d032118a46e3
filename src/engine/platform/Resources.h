// Packaged resources: files under the resource roots, loaded by an id without extension
// ("tracks/menu", "stages/Stage_01"). Text and JSON documents, audio clips (WAV or OGG, decoded
// to 16-bit PCM) and textures (PNG or JPEG, decoded to RGBA8) load at once or on a worker thread
// polled across frames. An id is a name, not a path: ids with "..", a leading "/", a backslash
// or a drive letter are refused as not found, with a warning.
// Roots, searched in order: SetRoots (from LURK_ASSETS_DIR / --assets), then
// <directory of the executable>/assets, then the source tree's assets/.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

struct TextAsset {
  std::string name;  // the id it was loaded by
  std::string text;
};

struct AudioClipData {
  std::string name;
  int channels = 0;    // 1 or 2
  int sampleRate = 0;  // frames per second
  std::vector<std::int16_t> samples;  // interleaved, channels * frames values
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  float Length() const { return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

struct TextureData {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

enum class ResourceKind : std::uint8_t { Text, AudioClip, Texture };

// A load running on a worker thread; poll IsDone() each frame.
template <typename T>
class ResourceRequest {
 public:
  explicit ResourceRequest(std::future<std::shared_ptr<T>> f) : future_(std::move(f)) {}
  bool IsDone() {
    if (!done_ && future_.valid() &&
        future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      asset_ = future_.get();
      done_ = true;
    }
    return done_;
  }
  // The asset once done, or nullptr when nothing was found.
  const std::shared_ptr<T>& Asset() const { return asset_; }

 private:
  std::future<std::shared_ptr<T>> future_;
  std::shared_ptr<T> asset_;
  bool done_ = false;
};

class Resources {
 public:
  // Roots given by the environment or the command line come first.
  static void SetRoots(std::vector<std::string> roots);
  // Every root in search order (set roots, LURK_ASSETS_DIR, executable assets, source assets).
  static std::vector<std::string> Roots();

  // True when `id` is a safe resource name (no "..", leading "/", backslash or drive letter).
  static bool IsValidId(std::string_view id);
  // The file that `id` names for `kind` (first root, then first extension that exists).
  static std::optional<std::string> Resolve(std::string_view id, ResourceKind kind);
  // Extensions tried for a kind, in order (".json", ".txt", ... / ".wav", ".ogg" / ".png", ".jpg").
  static const std::vector<std::string>& Extensions(ResourceKind kind);

  // Loads at once; nullptr (with a log line) when not found or not decodable.
  static std::shared_ptr<TextAsset> LoadText(std::string_view id);
  static std::shared_ptr<AudioClipData> LoadAudioClip(std::string_view id);
  static std::shared_ptr<TextureData> LoadTexture(std::string_view id);

  // Loads on a worker thread.
  static std::shared_ptr<ResourceRequest<TextAsset>> LoadTextAsync(std::string id);
  static std::shared_ptr<ResourceRequest<AudioClipData>> LoadAudioClipAsync(std::string id);
  static std::shared_ptr<ResourceRequest<TextureData>> LoadTextureAsync(std::string id);

  // Decoders, also used for downloaded bytes. nullptr with `error` when the bytes do not decode.
  static std::shared_ptr<TextureData> DecodeTexture(const std::uint8_t* data, std::size_t size, std::string& error);
  static std::shared_ptr<AudioClipData> DecodeWav(const std::uint8_t* data, std::size_t size, std::string& error);
  static std::shared_ptr<AudioClipData> DecodeOgg(const std::uint8_t* data, std::size_t size, std::string& error);

  // Pictures larger than this on either side are refused (a hostile file could ask for gigabytes).
  static constexpr int MaxTextureSide = 8192;
};

}  // namespace lurk
