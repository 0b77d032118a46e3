// Cost of sound per frame: mixing ten effects at once through OpenAL into memory (what the real
// output's mixer thread does), the per-frame update of the audio service, and starting a one-shot.
#include "engine/app/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace lurk;

std::shared_ptr<AudioClip> Effect(int variant) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 44100;
  pcm.samples.resize(44100 * 2);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] =
        static_cast<std::int16_t>(6000.0 * std::sin(static_cast<double>(i) * (0.03 + 0.01 * variant)));
  return std::make_shared<AudioClip>("effect" + std::to_string(variant), std::move(pcm));
}

// Ten looping effects on ten sources, some at other pitches (resampling), mixed one 60 Hz frame
// (735 sample frames) at a time.
void BM_MixTenEffectsPerFrame(benchmark::State& state) {
  auto device = OpenAlAudioDevice::OpenRendered();
  if (!device) {
    state.SkipWithError("OpenAL cannot render into memory");
    return;
  }
  OpenAlAudioDevice* rendered = device.get();
  World world;
  AudioSystem* system = AudioSystem::Install(world, std::move(device), true);
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i < 10; ++i) {
    clips.push_back(Effect(i));
    AudioSource* s = world.scene().CreateGameObject("fx")->AddComponent<AudioSource>();
    s->SetClip(clips.back());
    s->SetLoop(true);
    s->SetVolume(0.5f);
    s->SetPitch(i % 3 == 0 ? 1.0f : 0.8f + 0.05f * static_cast<float>(i));
    s->Play();
  }
  for (auto _ : state) {
    rendered->RenderFrames(735);
    system->Update();
    benchmark::DoNotOptimize(rendered->LastPeak());
  }
}
BENCHMARK(BM_MixTenEffectsPerFrame)->Unit(benchmark::kMicrosecond);

// The service's frame work with ten effects sounding (device catch-up excluded: silent device).
void BM_AudioSystemUpdateTenEffects(benchmark::State& state) {
  World world;
  AudioSystem* system = AudioSystem::Install(world, AudioDevice::CreateSilent(), true);
  auto clip = Effect(0);
  for (int i = 0; i < 10; ++i) {
    AudioSource* s = world.scene().CreateGameObject("fx")->AddComponent<AudioSource>();
    s->SetLoop(true);
    s->PlayOneShot(clip);
  }
  for (auto _ : state) system->Update();
}
BENCHMARK(BM_AudioSystemUpdateTenEffects)->Unit(benchmark::kNanosecond);

// Starting a one-shot and taking its voice back when it ends, on OpenAL.
void BM_OneShotStartAndReap(benchmark::State& state) {
  auto device = OpenAlAudioDevice::OpenRendered();
  if (!device) {
    state.SkipWithError("OpenAL cannot render into memory");
    return;
  }
  World world;
  AudioSystem* system = AudioSystem::Install(world, std::move(device), true);
  auto clip = Effect(1);
  AudioSource* s = world.scene().CreateGameObject("fx")->AddComponent<AudioSource>();
  for (auto _ : state) {
    s->PlayOneShot(clip);
    s->Stop();
  }
  benchmark::DoNotOptimize(system->voiceCount());
}
BENCHMARK(BM_OneShotStartAndReap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
