/*
 * Lends playback voices from one pool to the audio sources of a World and keeps their sounds
 * moving. Install hooks Update into the Events phase; each Update advances the device first, so
 * sources then see up-to-date voice states when they reap finished one-shots or start a waiting
 * clip. A voice leaves freeVoices_ through AcquireVoice and comes back through ReleaseVoice, while
 * allVoices_ remembers it until the destructor destroys it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/app/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace lurk {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = AudioDevice::CreateSilent();
  allVoices_.reserve(kMaxVoices);
  freeVoices_.reserve(kMaxVoices);
  sources_.reserve(32);
  uploaded_.reserve(64);
}

// Registered sources may still be alive here, so their back pointer, voice and one-shots are
// cleared before the voices behind them are destroyed.
AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->voice_ = 0;
    s->oneShots_.clear();
  }
  for (const auto& weak : uploaded_)
    if (auto clip = weak.lock()) clip->ForgetDevice(*device_);
  for (AudioVoiceId v : allVoices_) device_->DestroyVoice(v);
}

AudioSystem* AudioSystem::Install(World& world) {
  return Install(world, AudioDevice::Create(world.headless()));
}

AudioSystem* AudioSystem::Install(World& world, std::unique_ptr<AudioDevice> device, bool keepClock) {
  auto owned = std::make_unique<AudioSystem>(std::move(device));
  AudioSystem* system = owned.get();
  if (world.headless() && !keepClock) {
    // Headless frames do not follow the wall clock: playback follows the World's own clock.
    World* w = &world;
    system->device().SetClock([w] { return w->time().realtimeSinceStartup; });
  }
  world.AddOwnedService(std::move(owned));
  world.AddSystem(
      FramePhase::Events, [system](World&) { system->Update(); }, 50);
  Log::Infof("[Audio] Sound device: {}", system->device().Name());
  return system;
}

AudioSystem* AudioSystem::Of(World& world) { return world.GetService<AudioSystem>(); }

void AudioSystem::Update() {
  device_->Update();
  for (AudioSource* s : sources_) {
    s->ReapOneShots();
    s->StartWhenReady();
  }
}

AudioBufferId AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return 0;
  // A clip is recorded once, and only if it got a buffer. The list holds weak pointers, so it
  // keeps no clip alive; expired entries are dropped when a new clip is added.
  const bool known = std::any_of(uploaded_.begin(), uploaded_.end(),
                                 [&](const std::weak_ptr<AudioClip>& w) { return w.lock() == clip; });
  const AudioBufferId buffer = clip->BufferOn(*device_);
  if (!known && buffer != 0) {
    std::erase_if(uploaded_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    uploaded_.push_back(clip);
  }
  return buffer;
}

void AudioSystem::Prefetch(AudioClip& clip) {
  if (device_->NeedsSamples()) clip.Prefetch();
}

void AudioSystem::Prepare(const std::shared_ptr<AudioClip>& clip) {
  const AudioBufferId buffer = BufferFor(clip);
  if (buffer == 0) return;
  if (std::any_of(freeVoices_.begin(), freeVoices_.end(),
                  [buffer](const FreeVoice& f) { return f.holds == buffer; }))
    return;
  // Lent voices count as well as free ones: once 64 exist, none is made ahead of play, even if all
  // of them are in use.
  if (static_cast<int>(allVoices_.size()) >= kPreparedVoices) return;
  const AudioVoiceId v = device_->CreateVoice();
  if (v == 0) return;
  allVoices_.push_back(v);
  device_->SetBuffer(v, buffer);
  freeVoices_.push_back({v, buffer});
}

AudioVoiceId AudioSystem::AcquireVoice(AudioBufferId buffer) {
  if (!freeVoices_.empty()) {
    auto pick = freeVoices_.end() - 1;  // the most recently freed, unless one holds the buffer
    if (buffer != 0) {
      // There is no early exit, so the last match wins: with free voices 5, 6 and 7 holding
      // buffers 9, 0 and 9, a request for 9 takes voice 7.
      for (auto it = freeVoices_.begin(); it != freeVoices_.end(); ++it) {
        if (it->holds == buffer) pick = it;
      }
    }
    const AudioVoiceId v = pick->voice;
    freeVoices_.erase(pick);
    return v;
  }
  if (static_cast<int>(allVoices_.size()) >= kMaxVoices) return 0;
  const AudioVoiceId v = device_->CreateVoice();
  if (v != 0) allVoices_.push_back(v);
  return v;
}

// Restores the default settings so the next borrower does not inherit them, but neither stops nor
// unbinds the voice. Release a voice once per loan: a second entry in freeVoices_ would lend it
// out twice.
void AudioSystem::ReleaseVoice(AudioVoiceId voice, AudioBufferId stillHolds) {
  if (voice == 0) return;
  device_->SetGain(voice, 1.0f);
  device_->SetPitch(voice, 1.0f);
  device_->SetLooping(voice, false);
  device_->SetSpatial(voice, false, glm::vec3(0.0f), AudioDistance{});
  freeVoices_.push_back({voice, stillHolds});
}

void AudioSystem::Register(AudioSource* source) {
  if (source->system_ == this) return;
  source->system_ = this;
  sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  std::erase(sources_, source);
  if (source->system_ == this) source->system_ = nullptr;
}

}  // namespace lurk
