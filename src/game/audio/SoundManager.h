// Short sound effects by id. Clips live under one resource folder ("Sounds"), are loaded all at
// once at start (or one by one on first use) into a map from id to clip, and play as one-shots on
// a small pool of sources, with a temporary source when every pooled one is busy. The player's
// sound switch silences every effect. One instance lives in the main scene; Play is static.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/WorldState.h"
#include "game/util/OnOffToggle.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

  // What this class keeps for the current world (see WorldState.h): the loaded clips stay for
  // the world's next scene, the pool goes with its scene.
  struct State {
    std::map<std::string, Clip> allSounds{};
    std::vector<SoundObj> soundObjList{};
    SoundManager* instance = nullptr;
  };
  static constexpr WorldField<State, &State::allSounds> allSounds{};
  static constexpr WorldField<State, &State::soundObjList> soundObjList{};
  static constexpr WorldField<State, &State::instance> instance{};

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
  // Fades out, then stops, every effect still sounding whose id starts with one of `prefixes`
  // (a screen's sounds when the player leaves it).
  static void FadeOutPlaying(std::span<const std::string_view> prefixes, float seconds);
  // Seconds the sound device has been mixing: when a sound started, as heard in a recording.
  static double AudioClock();
  void UIPlay(const std::string& fileName) { Play(fileName); }
  static void LoadAllSounds(const std::string& path);
  // One effect by resource id ("Sounds/sfx_click"), named after its last part; nullptr when there
  // is none or it does not decode.
  static Clip LoadEffect(const std::string& id);
  // The same from a file already resolved, named `name`.
  static Clip LoadEffectFile(const std::string& path, const std::string& name);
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

  // One sound does not pile up on itself (a score counting up every frame): a clip starts at most
  // kMaxInstances times over itself, and not again within kMinRetrigger seconds.
  static constexpr int kMaxInstances = 3;
  static constexpr double kMinRetrigger = 0.03;

 private:
  struct Recent {
    const AudioClip* clip = nullptr;
    std::array<double, kMaxInstances> ends{};  // when each sounding instance ends
    double lastStart = -1.0;
  };
  // Whether `clip` may start now (and counts it as started).
  bool Admit(const AudioClip& clip, float pitch);

  bool soundToggleAssigned_ = false;
  std::int64_t lastClickFrame_ = -1;
  std::vector<Recent> recent_;
};

}  // namespace lurk
