// Short sound effects by id. Clips live under one resource folder ("Sounds"), are loaded all at
// once at start (or one by one on first use) into a map from id to clip, and play as one-shots on
// a small pool of sources, with a temporary source when every pooled one is busy. The player's
// sound switch silences every effect. One instance lives in the main scene; Play is static.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/util/OnOffToggle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurk {

class SoundManager : public Component {
 public:
  using Clip = std::shared_ptr<AudioClip>;

  // A pooled or temporary source: a scene object created under a parent, with its audio source.
  struct SoundObj {
    Ref<GameObject> gameObject;
    Ref<AudioSource> aSource;
    static SoundObj Create(Scene& scene, Transform* parent, const std::string& name);
  };

  // Scene fields.
  bool loadAllSoundsAtStart = true;
  std::string soundPath = "Sounds";
  std::string soundIntro = "sfx_intro";
  Ref<OnOffToggle> soundToggle;
  int soundObjTempList = 10;
  Transform* parrentTransform = nullptr;  // the component's own transform when none is set

  static std::map<std::string, Clip> allSounds;
  static std::vector<SoundObj> soundObjList;
  static SoundManager* instance;

  static std::string TAG();

  // How one effect is played: where in the room (setPos; otherwise at the listener), and its
  // speed and volume (the small variations that keep repeats from sounding mechanical).
  struct PlayOptions {
    bool setPos = false;
    glm::vec3 pos{0.0f};
    float pitch = 1.0f;
    float volume = 1.0f;
  };

  static void Play(const std::string& fileName);
  static void Play(const std::string& fileName, const PlayOptions& options);
  // Seconds the sound device has been mixing: when a sound started, as heard in a recording.
  static double AudioClock();
  void UIPlay(const std::string& fileName) { Play(fileName); }
  static void LoadAllSounds(const std::string& path);
  static void PlayTemp(const Clip& clip, bool setPos, glm::vec3 pos);
  static void PlayTemp(const Clip& clip, const PlayOptions& options);
  static void PlayClipAt(const Clip& clip, bool setPos, glm::vec3 pos);
  static void PlayClipAt(const Clip& clip, const PlayOptions& options);
  void InitSoundObjTempList();
  void ToggleSound(bool isOn);
  void TestComboSound();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool soundToggleAssigned_ = false;
  std::int64_t lastClickFrame_ = -1;
};

}  // namespace lurk
