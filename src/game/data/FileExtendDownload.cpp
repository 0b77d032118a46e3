// The download and reachability half of FileExtend (the data-file half is FileExtend.cpp).
#include <utility>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/data/FileExtend.h"

namespace lurk {

// Each request gets the same body cap, 16 * 1024 * 1024 = 16,777,216 bytes, whether the caller
// wants a picture or JSON.
std::shared_ptr<HttpOperation> FileExtend::StartDownload(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxBodyBytes = MaxDownloadBytes;
  return Http::Start(std::move(request));
}

Routine FileExtend::DOLoadTexture(std::function<void(std::shared_ptr<Texture>, FileStatus)> result,
                                  std::string url) {
  // The URL is copied here because the log lines further down still need it.
  const auto operation = StartDownload(url);
  float lastProcess = 0.0f;
  std::size_t lastBytes = 0;
  float elapsedTime = 0.0f;
  while (!operation->IsDone()) {
    const float process = operation->Progress();
    // A body of unknown length reports no progress while it arrives, so arriving bytes count too.
    const std::size_t bytes = operation->BytesReceived();
    // A change in either value restarts the stall clock. Both start at 0, so waiting for the first
    // byte counts as stalling too.
    if (process != lastProcess || bytes != lastBytes) {
      elapsedTime = 0.0f;
      lastProcess = process;
      lastBytes = bytes;
    } else if (const World* world = World::Current()) {
      // Real time: a paused game must not hold a stalled download forever.
      elapsedTime += world->time().unscaledDeltaTime;
    }
    // The clock sums unchanged frames: ten in a row of 0.5 s reach 5.0 and end the download. With
    // no current world nothing is added, so the limit cannot be reached.
    if (elapsedTime >= StallSeconds) {
      Log::Errorf("[FileHelper] DOLoadTexture: {} TimeOut", url);
      operation->Abort();
      if (result) result(nullptr, FileStatus::TimeOut);
      co_return;
    }
    // Raised on each waiting frame, changed or not, but not after completion; the result callback
    // marks the end, not a progress of 1.
    OnProcessChanged.Invoke(lastProcess);
    co_await NextFrame{};
  }
  const HttpResponse& response = operation->Response();
  if (!response.Ok()) {
    Log::Error(response.errorText.empty() ? "HTTP " + std::to_string(response.statusCode)
                                          : response.errorText);
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
  std::string error;
  auto texture = Texture::Decode(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                 response.body.size(), error);
  if (!texture) {
    Log::Errorf("[FileHelper] DOLoadTexture: {} {}", url, error);
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
  Log::Infof("[FileHelper] DOLoadTexture:  {}", url);
  if (result) result(std::move(texture), FileStatus::Success);
}

Routine FileExtend::DOLoadSprite(std::string url, std::function<void(std::shared_ptr<Sprite>)> result) {
  std::shared_ptr<Texture> texture;
  FileStatus status = FileStatus::Download;
  // The callback writes to locals of this routine by reference. They stay alive because this
  // routine is suspended here until the inner one ends, and the inner one answers before it
  // returns. The initial Download status counts as failure below.
  co_await DOLoadTexture(
      [&texture, &status](std::shared_ptr<Texture> t, FileStatus s) {
        texture = std::move(t);
        status = s;
      },
      std::move(url));
  if (status != FileStatus::Success || !texture) {
    if (result) result(nullptr);
    co_return;
  }
  // If the conversion throws, the sprite stays null and the caller still gets its answer.
  std::shared_ptr<Sprite> sprite;
  try {
    sprite = Sprite::FromTexture(texture);
    if (sprite) sprite->pivot = {0.0f, 0.0f};
  } catch (const std::exception& e) {
    Log::Errorf("DoLoadSprite: {}", e.what());
  }
  if (result) result(std::move(sprite));
}

bool FileExtend::IsConnected() {
  const NetworkReachability now = Reachability::Current();
  network = now;
  isConnected = now == NetworkReachability::ReachableViaCarrierDataNetwork ||
                now == NetworkReachability::ReachableViaLocalAreaNetwork;
  return isConnected;
}

// Refreshes only the stored network kind; isConnected keeps the value of the last IsConnected
// call.
std::string FileExtend::NetworkType() {
  const NetworkReachability now = Reachability::Current();
  network = now;
  switch (now) {
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "Wifi";
    default: return "Unknow";
  }
}

}  // namespace lurk
