// A small world with a silent sound device on the World's clock, a music channel with its switch
// and a sound manager with its switch, built the way the main scene builds them.
#pragma once

#include "engine/app/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/util/OnOffToggle.h"

#include <cmath>
#include <memory>

namespace lurk::testing {

inline std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 8000;
  pcm.samples.resize(static_cast<std::size_t>(seconds * 8000.0f));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
  return std::make_shared<AudioClip>(name, std::move(pcm));
}

struct AudioWorld {
  World world;
  AudioSystem* system = nullptr;

  AudioWorld() { system = AudioSystem::Install(world, AudioDevice::CreateSilent()); }

  OnOffToggle* MakeToggle(const std::string& name) {
    return world.scene().CreateGameObject(name)->AddComponent<OnOffToggle>();
  }

  // The music object is built inactive, wired, then switched on (as a scene loads).
  MusicManager* MakeMusic(OnOffToggle* toggle) {
    GameObject* go = world.scene().CreateGameObject("MusicManager");
    go->SetActive(false);
    go->AddComponent<AudioSource>();
    MusicManager* music = go->AddComponent<MusicManager>();
    music->musicToggle = toggle;
    go->SetActive(true);
    return music;
  }

  SoundManager* MakeSound(OnOffToggle* toggle, bool loadAll = true) {
    GameObject* go = world.scene().CreateGameObject("SoundManager");
    go->SetActive(false);
    SoundManager* sound = go->AddComponent<SoundManager>();
    sound->soundToggle = toggle;
    sound->loadAllSoundsAtStart = loadAll;
    go->SetActive(true);
    return sound;
  }

  void Seconds(float s) {
    const int frames = static_cast<int>(std::lround(s * 60.0f));
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
};

}  // namespace lurk::testing
