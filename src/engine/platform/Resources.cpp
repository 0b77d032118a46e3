/*
 * Turns a resource id into text, JSON, sound or picture data, read from the first asset folder
 * with a matching file. A load checks the id, walks the folders with the extensions of its kind,
 * reads the bytes under a size cap and decodes them where needed. The synchronous loaders do this
 * work; the asynchronous forms call them on another thread and answer through a future or a posted
 * callback. The given folders sit behind a mutex, and an atomic switch makes the asynchronous
 * forms load on the calling thread instead.
 */
#include "engine/platform/Resources.h"

#include <stb_image.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>

#include "engine/audio/AudioDecoder.h"
#include "engine/log/Log.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/SaveNodeJson.h"

namespace lurk {
namespace {

namespace fs = std::filesystem;

// A static inside a function is built on first use, even when several threads arrive together.
// PendingLoads relies on this to decide what is built, and so destroyed, in which order.
std::mutex& RootsMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& GivenRoots() {
  static std::vector<std::string> roots;
  return roots;
}

// The link is Linux's own path to the running program. Where it cannot be read the answer is
// empty, and Roots leaves that folder out.
std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// Skips empty names, paths that are not folders and repeats, so the first mention keeps its
// priority. Repeats are compared as text: "/a" and "/a/" count as two.
void AddRoot(std::vector<std::string>& roots, const std::string& root) {
  if (root.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  for (const std::string& r : roots) {
    if (r == root) return;
  }
  roots.push_back(root);
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!SaveFileIo::ReadAll(path, bytes, error, Resources::MaxFileBytes)) {
    Log::Warningf("[Resources] {}", error);
    return std::nullopt;
  }
  return bytes;
}

// Finds the file for `id` with one of `extensions`, or as named when it carries its own.
std::optional<std::string> Find(std::string_view id, const std::vector<std::string>& extensions) {
  if (!Resources::IsValidId(id)) {
    Log::Warningf("[Resources] Refused resource id '{}'", id);
    return std::nullopt;
  }
  // Passing an error code keeps the file tests from throwing; a path that cannot be examined
  // counts as no match.
  std::error_code ec;
  for (const std::string& root : Resources::Roots()) {
    // The folder outranks the extension. For the texture "ui/title", the first folder is tried
    // with title.png, title.jpg and so on, then plain title, before the second folder is looked
    // at. An id that carries its extension is found by the plain test, after title.png.png has
    // failed.
    const std::string base = root + "/" + std::string(id);
    for (const std::string& ext : extensions) {
      if (fs::is_regular_file(base + ext, ec)) return base + ext;
    }
    if (fs::is_regular_file(base, ec)) return base;
  }
  return std::nullopt;
}

// Leaves the name unset, as the samples do not tell it; LoadAudioClip fills it in.
std::shared_ptr<AudioClipData> ToClip(const PcmData& pcm) {
  auto clip = std::make_shared<AudioClipData>();
  clip->channels = pcm.channels;
  clip->sampleRate = pcm.sampleRate;
  clip->samples = pcm.samples;
  return clip;
}

// Loads answered through a poster. They are waited for when the process exits, so no load is
// still reading the roots or logging while those are torn down.
class PendingLoads {
 public:
  PendingLoads() {
    // What a load uses must outlive this list, so it must exist before it.
    (void)Log::Level();
    // Statics are destroyed in the reverse of the order in which their construction finished.
    // Touching the mutex and the list inside this constructor makes them outlive the waiting done
    // in the destructor.
    std::lock_guard<std::mutex> lock(RootsMutex());
    (void)GivenRoots();
  }
  ~PendingLoads() {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.clear();  // each future waits for its load
  }
  void Add(std::future<void> load) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forgets finished loads so the list does not grow with each call. The zero wait only polls;
    // erasing an unfinished one would block the caller until its load ended.
    std::erase_if(loads_, [](std::future<void>& f) {
      return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    loads_.push_back(std::move(load));
  }

 private:
  std::mutex mutex_;
  std::vector<std::future<void>> loads_;
};

PendingLoads& Pending() {
  static PendingLoads pending;
  return pending;
}

std::atomic<bool> gImmediate{false};

// A worker's answer, or the same answer worked out now when loads are immediate.
template <typename T, typename Fn>
std::future<std::shared_ptr<T>> LoadOnWorker(Fn load) {
  // The async policy demands a real thread; without it the load could be put off until someone
  // asks for the result. The last holder of such a future waits in its destructor until the load
  // has finished.
  if (!gImmediate.load()) return std::async(std::launch::async, std::move(load));
  std::promise<std::shared_ptr<T>> done;
  done.set_value(load());
  return done.get_future();
}

template <typename T, typename Loader>
void RunOnWorker(std::string id, const MainThreadPoster& poster, Resources::Done<T> done, Loader loader) {
  if (gImmediate.load()) {
    // Loads on the calling thread, yet still answers through the poster, so a callback takes the
    // same route in both modes.
    std::shared_ptr<T> asset = loader(id);
    poster.Post([done = std::move(done), asset = std::move(asset)]() mutable {
      if (done) done(std::move(asset));
    });
    return;
  }
  // The worker touches only the file system and the poster; the answer runs on the main thread.
  Pending().Add(
      std::async(std::launch::async, [id = std::move(id), poster, done = std::move(done), loader]() mutable {
        // The id, poster, callback and loader were captured by value, since the caller may have
        // returned by now. A failed load gives null, which is posted like any other answer, so
        // callbacks must expect it.
        std::shared_ptr<T> asset = loader(id);
        poster.Post([done = std::move(done), asset = std::move(asset)]() mutable {
          if (done) done(std::move(asset));
        });
      }));
}

}  // namespace

void Resources::SetImmediateLoads(bool immediate) { gImmediate.store(immediate); }
bool Resources::ImmediateLoads() { return gImmediate.load(); }

// The folders are not checked here; Roots tests them on each call.
void Resources::SetRoots(std::vector<std::string> roots) {
  std::lock_guard<std::mutex> lock(RootsMutex());
  GivenRoots() = std::move(roots);
}

// Builds the search order anew on each call: given folders, the two environment variables, the
// assets folder beside the program, then the one in the source tree. A folder created later is
// therefore picked up, and callers walk their own copy without the lock.
std::vector<std::string> Resources::Roots() {
  std::vector<std::string> roots;
  {
    std::lock_guard<std::mutex> lock(RootsMutex());
    for (const std::string& r : GivenRoots()) AddRoot(roots, r);
  }
  if (const char* env = std::getenv("LURK_ASSETS_DIR")) AddRoot(roots, env);
  if (const char* env = std::getenv("LURK_BUILD_ASSETS_DIR")) AddRoot(roots, env);
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) AddRoot(roots, exe + "/assets");
  AddRoot(roots, std::string(LURK_SOURCE_DIR) + "/assets");
  return roots;
}

bool Resources::IsValidId(std::string_view id) {
  if (id.empty() || id.front() == '/' || id.back() == '/') return false;
  // A zero byte would end the path early once it reaches the system, so the file opened would
  // differ from the id that was checked.
  if (id.find('\\') != std::string_view::npos || id.find(':') != std::string_view::npos ||
      id.find('\0') != std::string_view::npos) {
    return false;
  }
  // No part may be "." or "..": an id names something inside the store.
  std::size_t start = 0;
  // For "a/b" the parts are "a" (0 to 1) and "b" (2 to 3); start then becomes 4, past the size of
  // 3, and the loop ends. In "a//b" the second part is empty and the id is refused.
  while (start <= id.size()) {
    const std::size_t slash = std::min(id.find('/', start), id.size());
    const std::string_view part = id.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  // Stricter than the loop: two dots inside a name, as in "a..b", are refused too.
  return id.find("..") == std::string_view::npos;
}

// The order in a list is the order of trial, so title.png hides title.jpg in the same folder. The
// lists are static because callers get a reference.
const std::vector<std::string>& Resources::Extensions(ResourceKind kind) {
  static const std::vector<std::string> text = {".json", ".txt", ".bytes", ".csv", ".xml"};
  static const std::vector<std::string> audio = {".wav", ".ogg"};
  static const std::vector<std::string> texture = {".png", ".jpg", ".jpeg", ".tga", ".bmp"};
  switch (kind) {
    case ResourceKind::Text: return text;
    case ResourceKind::AudioClip: return audio;
    case ResourceKind::Texture: return texture;
  }
  return text;
}

std::optional<std::string> Resources::Resolve(std::string_view id, ResourceKind kind) {
  return Find(id, Extensions(kind));
}

// Uses the text extensions whatever the bytes hold. "maps/one" can find one.json or one.bytes, but
// a file with another extension must be asked for by its full name.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view id) {
  const auto path = Resolve(id, ResourceKind::Text);
  if (!path) return std::nullopt;
  return ReadFile(*path);
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view id) {
  auto bytes = LoadBytes(id);
  if (!bytes) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::string(id);
  // Copies the bytes unchanged; line ends and a byte order mark stay in the text.
  asset->text.assign(bytes->begin(), bytes->end());
  return asset;
}

// A missing document logs a warning and a malformed one an error with the parser's reason; both
// give nullopt.
std::optional<SaveNode> Resources::LoadJson(std::string_view id) {
  const auto text = LoadText(id);
  if (!text) {
    Log::Warningf("[Resources] No JSON document '{}'", id);
    return std::nullopt;
  }
  std::string error;
  auto node = SaveNodeJson::Parse(text->text, error);
  if (!node) Log::Errorf("[Resources] '{}' is not valid JSON: {}", id, error);
  return node;
}

std::shared_ptr<AudioClipData> Resources::LoadAudioClip(std::string_view id) {
  const auto path = Resolve(id, ResourceKind::AudioClip);
  // A valid id without a file gives null and no log line from here, so callers can probe for
  // optional clips. A file that is there but cannot be decoded is logged below.
  if (!path) return nullptr;
  const auto bytes = ReadFile(*path);
  if (!bytes) return nullptr;
  PcmData pcm;
  // The decoder gets the bytes without the path, so the file's extension plays no part in choosing
  // the format.
  const AudioDecodeResult r = AudioDecoder::Decode(*bytes, pcm);
  if (!r.ok) {
    Log::Errorf("[Resources] Cannot decode '{}': {}", *path, r.error);
    return nullptr;
  }
  auto clip = ToClip(pcm);
  clip->name = std::string(id);
  return clip;
}

std::shared_ptr<TextureData> Resources::LoadTexture(std::string_view id) {
  const auto path = Resolve(id, ResourceKind::Texture);
  if (!path) return nullptr;
  const auto bytes = ReadFile(*path);
  if (!bytes) return nullptr;
  std::string error;
  auto texture = DecodeTexture(bytes->data(), bytes->size(), error);
  if (!texture) {
    Log::Errorf("[Resources] Cannot decode '{}': {}", *path, error);
    return nullptr;
  }
  texture->name = std::string(id);
  return texture;
}

std::shared_ptr<ResourceRequest<TextAsset>> Resources::LoadTextAsync(std::string id) {
  // The id moves into the lambda because the load can outlast this call.
  return std::make_shared<ResourceRequest<TextAsset>>(
      LoadOnWorker<TextAsset>([id = std::move(id)] { return LoadText(id); }));
}
std::shared_ptr<ResourceRequest<AudioClipData>> Resources::LoadAudioClipAsync(std::string id) {
  return std::make_shared<ResourceRequest<AudioClipData>>(
      LoadOnWorker<AudioClipData>([id = std::move(id)] { return LoadAudioClip(id); }));
}
std::shared_ptr<ResourceRequest<TextureData>> Resources::LoadTextureAsync(std::string id) {
  return std::make_shared<ResourceRequest<TextureData>>(
      LoadOnWorker<TextureData>([id = std::move(id)] { return LoadTexture(id); }));
}

void Resources::LoadTextAsync(std::string id, const MainThreadPoster& poster, Done<TextAsset> done) {
  RunOnWorker<TextAsset>(std::move(id), poster, std::move(done),
                         [](const std::string& i) { return LoadText(i); });
}
void Resources::LoadAudioClipAsync(std::string id, const MainThreadPoster& poster, Done<AudioClipData> done) {
  RunOnWorker<AudioClipData>(std::move(id), poster, std::move(done),
                             [](const std::string& i) { return LoadAudioClip(i); });
}
void Resources::LoadTextureAsync(std::string id, const MainThreadPoster& poster, Done<TextureData> done) {
  RunOnWorker<TextureData>(std::move(id), poster, std::move(done),
                           [](const std::string& i) { return LoadTexture(i); });
}

std::shared_ptr<TextureData> Resources::DecodeTexture(const std::uint8_t* data, std::size_t size,
                                                      std::string& error) {
  // The picture library takes the length as an int, so larger sizes must be refused before the
  // cast.
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    error = "no picture data";
    return nullptr;
  }
  const int length = static_cast<int>(size);
  int w = 0, h = 0, comp = 0;
  // Reads the dimensions without decoding the pixels, so an oversized picture is refused before
  // memory for it is taken.
  if (!stbi_info_from_memory(data, length, &w, &h, &comp)) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > MaxTextureSide || h > MaxTextureSide) {
    error = fmt::format("a {}x{} picture is larger than {} pixels a side", w, h, MaxTextureSide);
    return nullptr;
  }
  // The 4 asks for RGBA whatever the file stores; comp still reports the file's own channel count
  // and must not be used to size the buffer.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
  if (pixels == nullptr) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode the picture";
    return nullptr;
  }
  auto texture = std::make_shared<TextureData>();
  texture->width = w;
  texture->height = h;
  // Widened before multiplying, so the product is not worked out in int. A 2x3 picture gives 2 * 3
  // * 4 = 24 bytes.
  texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The pixels belong to the library's allocator and are released once copied.
  stbi_image_free(pixels);
  return texture;
}

std::shared_ptr<AudioClipData> Resources::DecodeWav(const std::uint8_t* data, std::size_t size,
                                                    std::string& error) {
  PcmData pcm;
  // The span is a view without a copy, so the caller's bytes must stay in place during the call.
  // The clip comes back without a name.
  const AudioDecodeResult r = AudioDecoder::DecodeWav(std::span<const std::uint8_t>(data, size), pcm);
  if (!r.ok) {
    error = r.error;
    return nullptr;
  }
  return ToClip(pcm);
}

std::shared_ptr<AudioClipData> Resources::DecodeOgg(const std::uint8_t* data, std::size_t size,
                                                    std::string& error) {
  PcmData pcm;
  const AudioDecodeResult r = AudioDecoder::DecodeOgg(std::span<const std::uint8_t>(data, size), pcm);
  if (!r.ok) {
    error = r.error;
    return nullptr;
  }
  return ToClip(pcm);
}

}  // namespace lurk
