/*
 * Plays short effects by name on a pool of reusable sources. Play checks the sound switch, finds
 * the clip in the cache or loads it, and asks Admit whether another instance may sound; PlayTemp
 * then picks an idle source, or falls back to PlayClipAt, which builds a temporary object. Awake
 * routes interface sounds and button presses into the same path, and Start can fill the cache and
 * the pool ahead of play. The cache outlives the manager, while the pool is emptied with it.
 */
#include "game/audio/SoundManager.h"

#include "engine/app/World.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "game/audio/MusicManager.h"
#include "game/ui/UISound.h"

#include <algorithm>

namespace lurk {

SoundManager::SoundObj SoundManager::SoundObj::Create(Scene& scene, Transform* parent,
                                                      const std::string& name) {
  GameObject* go = scene.CreateGameObject(name, parent);
  return SoundObj{go, go->AddComponent<AudioSource>()};
}

std::string SoundManager::TAG() { return instance != nullptr ? "[SoundManager] " : ""; }

void SoundManager::Awake() {
  instance = this;
  recent_.reserve(64);
  if (parrentTransform == nullptr) parrentTransform = transform();
  // Counting ticks, toast chimes and the like come from the interface.
  UISound::SetPlayer([](const std::string& soundId) { Play(soundId); });
  // Every button of every screen clicks when pressed; presses landing in the same frame make one
  // click (two at once would only be one louder click).
  Button::SetFeedback([](Button& button) {
    // Logged before the checks below, so a press that makes no click of its own still appears in
    // the log.
    Log::Infof("[Sound] tap {:.3f} {}", AudioClock(), button.gameObject()->name);
    if (instance == nullptr) return;
    const std::int64_t frame = instance->world().time().frameCount;
    // If two buttons are pressed in frame 100, the first stores 100 and the second returns here.
    if (frame == instance->lastClickFrame_) return;
    instance->lastClickFrame_ = frame;
    Play("sfx_click");
  });
}

void SoundManager::Start() {
  // Runs before the intro sound so that the intro can use the pool. Without this preload, clips
  // are loaded at their first Play.
  if (loadAllSoundsAtStart) {
    LoadAllSounds("");
    InitSoundObjTempList();
  }
  if (soundToggle) {
    // Remembered so that Play can tell a switch that has been destroyed (silent) from one that was
    // never there (audible).
    soundToggleAssigned_ = true;
    soundToggle->onValueChanged.Add(Delegate<void(bool)>(this, &SoundManager::ToggleSound));
  } else {
    Log::Warning(TAG() + " soundToggle NULL");
  }
  const bool soundOn = !soundToggle || soundToggle->isOn();
  if (!soundIntro.empty() && soundOn && MusicManager::IsOn()) Play(soundIntro);
}

void SoundManager::OnDestroy() {
  // A manager that has been replaced must not remove the handlers or the pool of its successor.
  if (instance != this) return;
  instance = nullptr;
  UISound::SetPlayer(nullptr);
  Button::SetFeedback(nullptr);
  // The pool's objects belong to this scene; the loaded clips stay for the next one.
  soundObjList.clear();
}

void SoundManager::Play(const std::string& fileName) { Play(fileName, PlayOptions{}); }

double SoundManager::AudioClock() {
  if (instance == nullptr) return 0.0;
  AudioSystem* system = AudioSystem::Of(instance->world());
  return system != nullptr ? system->device().SecondsSinceOpen() : 0.0;
}

void SoundManager::Play(const std::string& fileName, const PlayOptions& options) {
  if (instance == nullptr || fileName.empty()) return;
  // A switch that was assigned and then destroyed counts as off.
  if ((instance->soundToggleAssigned_ || instance->soundToggle) &&
      !(instance->soundToggle && instance->soundToggle->isOn()))
    return;
  std::map<std::string, Clip>& sounds = allSounds.value();
  auto it = sounds.find(fileName);
  if (it == sounds.end()) {
    if (Clip clip = LoadEffect(instance->soundPath + "/" + fileName)) {
      // The clip carries the bare name, without the folder, because FadeOutPlaying matches its
      // prefixes against it. A failed load is not cached, so the next Play of that name tries
      // again.
      clip->name = fileName;
      it = sounds.emplace(fileName, std::move(clip)).first;
    }
  }
  if (it != sounds.end()) {
    // A refused sound is dropped quietly; the warning below is only for names that could not be
    // loaded.
    if (instance->Admit(*it->second, options.pitch)) PlayTemp(it->second, options);
    return;
  }
  Log::Warning(TAG() + " There is no sound file with the name [" + fileName +
               "] in any of the Resources folders.\n Check that the spelling of the fileName (without the "
               "extension) is correct or if the file exists in under a Resources folder");
}

// Limits how often one clip can start and how many instances of it overlap. Each clip, known by
// its address, has its last start and a fixed set of end times; a start needs kMinRetrigger
// seconds since the previous one and an end time that has passed. Refused calls change neither, so
// rapid repeats do not push the next permitted start further away.
bool SoundManager::Admit(const AudioClip& clip, float pitch) {
  const double now = world().time().realtimeSinceStartup;
  auto it = std::find_if(recent_.begin(), recent_.end(), [&](const Recent& r) { return r.clip == &clip; });
  if (it == recent_.end()) {
    // The end times begin at zero, so all places are free, and the negative last start means "not
    // played yet" and skips the retrigger test. The iterator is taken anew because push_back may
    // move the elements.
    recent_.push_back(Recent{&clip, {}, -1.0});
    it = recent_.end() - 1;
  }
  if (it->lastStart >= 0.0 && now - it->lastStart < kMinRetrigger) return false;
  // The instance that ends first gives its place (the sound is dropped while all still sound).
  double* slot = std::min_element(it->ends.begin(), it->ends.end());
  if (*slot > now) return false;
  // The place is held for as long as the clip sounds at its pitch: a 2 second clip at pitch 2,
  // started at 10.0, holds it until 11.0. The floor of 0.01 prevents a division by zero.
  it->lastStart = now;
  *slot = now + clip.length() / std::max(pitch, 0.01f);
  return true;
}

void SoundManager::FadeOutPlaying(std::span<const std::string_view> prefixes, float seconds) {
  if (instance == nullptr) return;
  // Only pooled sources are searched; a sound on a temporary object from PlayClipAt plays to its
  // end.
  for (const SoundObj& s : soundObjList) {
    AudioSource* source = s.aSource.Get();
    if (source == nullptr || !source->isPlaying() || !source->clip()) continue;
    const std::string& id = source->clip()->name;
    // An empty list matches nothing, while an empty prefix matches every clip.
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return id.starts_with(p); }))
      continue;
    const Ref<AudioSource> ref(source);
    instance->world().tweens().Kill(static_cast<const void*>(source));
    instance->world()
        .tweens()
        .To([ref] { return ref ? ref->volume() : 0.0f; },
            [ref](float v) {
              if (ref) ref->SetVolume(v);
            },
            0.0f, std::max(seconds, 0.0f))
        .SetTarget(source)
        // Killed early too: the pooled source must not stay quiet for its next sounds.
        .OnKill([ref] {
          if (!ref) return;
          ref->Stop();
          ref->SetVolume(1.0f);
        });
  }
}

namespace {
// Decoded now, at load, where the device mixes (not in the frame of its first play); a device
// that mixes nothing needs only the length.
template <typename OpenFn>
SoundManager::Clip OpenEffect(SoundManager* manager, OpenFn open) {
  AudioSystem* audio = manager != nullptr ? AudioSystem::Of(manager->world()) : nullptr;
  const bool mixed = audio == nullptr || audio->device().NeedsSamples();
  SoundManager::Clip clip = open(mixed ? ClipSamples::Wanted : ClipSamples::LengthOnly);
  // A clip without samples counts as failed where the device mixes, which keeps a silent entry out
  // of the cache.
  if (clip && mixed && clip->pcm().Empty()) return nullptr;
  return clip;
}
}  // namespace

SoundManager::Clip SoundManager::LoadEffect(const std::string& id) {
  return OpenEffect(instance, [&](ClipSamples samples) { return AudioClip::OpenResource(id, samples); });
}

SoundManager::Clip SoundManager::LoadEffectFile(const std::string& path, const std::string& name) {
  return OpenEffect(instance, [&](ClipSamples samples) { return AudioClip::OpenFile(path, name, samples); });
}

void SoundManager::LoadAllSounds(const std::string& path) {
  std::string folder = path;
  if (folder.empty() && instance != nullptr) folder = instance->soundPath;
  const auto files = AudioAssets::ListFolderFiles(folder);
  if (!files) {
    Log::Error("[LoadAllSounds] " + folder + " is not correct!?");
    return;
  }
  std::map<std::string, Clip>& sounds = allSounds.value();
  for (const AudioAssets::File& file : *files) {
    // Keeps what follows the last slash, so "a/b/step" becomes "step". Without a slash, rfind
    // gives npos, which plus one wraps to 0, and the whole id is kept.
    const std::string name = file.id.substr(file.id.rfind('/') + 1);
    // The first file of a given name wins, and clips kept from an earlier scene are not loaded
    // again.
    if (sounds.count(name) != 0) continue;
    if (Clip clip = LoadEffectFile(file.path, name)) {
      // Uploaded and given a voice now, so a sound's first play in a stage allocates nothing.
      if (instance != nullptr) {
        if (AudioSystem* audio = AudioSystem::Of(instance->world())) audio->Prepare(clip);
      }
      sounds.emplace(name, std::move(clip));
    }
  }
}

void SoundManager::PlayTemp(const Clip& clip, bool setPos, glm::vec3 pos) {
  PlayOptions options;
  options.setPos = setPos;
  options.pos = pos;
  PlayTemp(clip, options);
}

// Prefers an idle source that last held this clip, then takes any idle one.
void SoundManager::PlayTemp(const Clip& clip, const PlayOptions& options) {
  if (!clip) return;
  AudioSource* picked = nullptr;
  for (const SoundObj& s : soundObjList) {
    AudioSource* a = s.aSource.Get();
    if (a != nullptr && a->clip() == clip && !a->isPlaying()) {
      picked = a;
      break;
    }
  }
  if (picked == nullptr) {
    for (const SoundObj& s : soundObjList) {
      AudioSource* a = s.aSource.Get();
      if (a != nullptr && !a->isPlaying()) {
        picked = a;
        break;
      }
    }
  }
  // With all sources busy, or no pool, the sound moves to a temporary object. It is then heard
  // without a position, even if the caller gave one.
  if (picked == nullptr) {
    PlayOptions overflow = options;
    overflow.setPos = false;
    overflow.pos = glm::vec3(0.0f);
    PlayClipAt(clip, overflow);
    return;
  }
  if (options.setPos) picked->transform()->SetPosition(options.pos);
  // Set on each play because sources are reused; otherwise an interface sound could inherit the
  // placement of the last sound in the room.
  picked->spatial = options.setPos;
  picked->SetPitch(options.pitch);
  picked->SetClip(clip);  // remembered, so the next play of this clip finds this source first
  picked->PlayOneShot(clip, options.volume);
}

void SoundManager::PlayClipAt(const Clip& clip, bool setPos, glm::vec3 pos) {
  PlayOptions options;
  options.setPos = setPos;
  options.pos = pos;
  PlayClipAt(clip, options);
}

void SoundManager::PlayClipAt(const Clip& clip, const PlayOptions& options) {
  if (!clip || instance == nullptr) return;
  Scene& scene = instance->scene();
  SoundObj temp = SoundObj::Create(scene, instance->parrentTransform, "TempAudio - " + clip->name);
  if (options.setPos) temp.gameObject->transform().SetPosition(options.pos);
  temp.aSource->spatial = options.setPos;
  temp.aSource->SetPitch(options.pitch);
  temp.aSource->PlayOneShot(clip, options.volume);
  Ref<GameObject> object = temp.gameObject;
  Scene* owner = &scene;
  // The object lives as long as its sound: 3 seconds of clip at pitch 1.5 are over after 2.
  instance->world().tweens().DelayedCall(clip->length() / std::max(options.pitch, 0.01f), [object, owner] {
    // The object may already have gone with its scene, so the scene pointer is used only while the
    // object still exists.
    if (object) owner->Destroy(object.Get());
  });
}

void SoundManager::InitSoundObjTempList() {
  std::vector<SoundObj>& pool = soundObjList.value();
  // A negative pool size reserves nothing extra and the loop adds nothing. Calling this again adds
  // to the existing pool.
  pool.reserve(pool.size() + static_cast<std::size_t>(std::max(0, soundObjTempList)));
  for (int i = 0; i < soundObjTempList; ++i)
    pool.push_back(SoundObj::Create(scene(), parrentTransform, "SoundObj"));
}

void SoundManager::ToggleSound(bool isOn) {
  if (isOn) Play("sfx_click");
}

void SoundManager::TestComboSound() {
  // The names come from the cache itself, so Play finds each one and does not insert into the map
  // being walked.
  for (const auto& [name, clip] : allSounds) Play(name);
}

}  // namespace lurk
