// The download and reachability half of FileExtend (the data-file half is FileExtend.cpp).
#include <utility>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/data/FileExtend.h"

namespace lurk {

std::shared_ptr<HttpOperation> FileExtend::StartDownload(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxBodyBytes = MaxDownloadBytes;
  return Http::Start(std::move(request));
}

Routine FileExtend::DOLoadTexture(std::function<void(std::shared_ptr<TextureData>, FileStatus)> result,
                                  std::string url) {
  const auto operation = StartDownload(url);
  float lastProcess = 0.0f;
  float elapsedTime = 0.0f;
  while (!operation->IsDone()) {
    const float process = operation->Progress();
    if (process != lastProcess) {
      elapsedTime = 0.0f;
      lastProcess = process;
    } else if (const World* world = World::Current()) {
      // Real time: a paused game must not hold a stalled download forever.
      elapsedTime += world->time().unscaledDeltaTime;
    }
    if (elapsedTime >= StallSeconds) {
      Log::Errorf("[FileHelper] DOLoadTexture: {} TimeOut", url);
      operation->Abort();
      if (result) result(nullptr, FileStatus::TimeOut);
      co_return;
    }
    OnProcessChanged.Invoke(lastProcess);
    co_await NextFrame{};
  }
  const HttpResponse& response = operation->Response();
  if (!response.Ok()) {
    Log::Error(response.errorText.empty() ? "HTTP " + std::to_string(response.statusCode) : response.errorText);
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
  std::string error;
  auto texture = Resources::DecodeTexture(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                          response.body.size(), error);
  if (!texture) {
    Log::Errorf("[FileHelper] DOLoadTexture: {} {}", url, error);
    if (result) result(nullptr, FileStatus::Fail);
    co_return;
  }
  Log::Infof("[FileHelper] DOLoadTexture:  {}", url);
  if (result) result(std::move(texture), FileStatus::Success);
}

Routine FileExtend::DOLoadSprite(std::string url, std::function<void(std::shared_ptr<SpriteData>)> result) {
  std::shared_ptr<TextureData> texture;
  FileStatus status = FileStatus::Download;
  co_await DOLoadTexture(
      [&texture, &status](std::shared_ptr<TextureData> t, FileStatus s) {
        texture = std::move(t);
        status = s;
      },
      std::move(url));
  if (status != FileStatus::Success || !texture || texture->width <= 0 || texture->height <= 0) {
    if (result) result(nullptr);
    co_return;
  }
  auto sprite = std::make_shared<SpriteData>();
  sprite->texture = texture;
  sprite->width = static_cast<float>(texture->width);
  sprite->height = static_cast<float>(texture->height);
  if (result) result(std::move(sprite));
}

bool FileExtend::IsConnected() {
  network = Reachability::Current();
  isConnected = network == NetworkReachability::ReachableViaCarrierDataNetwork ||
                network == NetworkReachability::ReachableViaLocalAreaNetwork;
  return isConnected;
}

std::string FileExtend::NetworkType() {
  network = Reachability::Current();
  switch (network) {
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "Wifi";
    default: return "Unknow";
  }
}

}  // namespace lurk
