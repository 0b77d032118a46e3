/*
 * Teaches the controls during play, one hint at a time. Update picks a hint whose moment has come,
 * Show puts its text on the shared label and, where a button is concerned, a pulsing ring on that
 * button, and Hide clears both. Events registered in Awake mark actions as done in done_, which
 * lets the line on show close early. A hint is stored in Settings as soon as it is shown, so it is
 * not picked again. Each entry into Play looks up the stage anew and restarts the clocks.
 */
#include "game/screens/FirstGameHints.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/StageConfig.h"
#include "game/ui/Localization.h"

namespace lurk {

namespace {
constexpr float kWalkDelay = 0.4f;     // after play starts
constexpr float kBodyDelay = 0.8f;     // after a kill, once the blow has landed
constexpr float kVentNear = 5.0f;      // metres from a vent
constexpr float kEyesNear = 9.0f;      // two crew members this close make the lights worth it
constexpr float kAloneFar = 12.0f;     // nobody this close ...
constexpr float kAloneSeconds = 4.0f;  // ... for this long: time for the map
constexpr float kMinShow = 1.2f;       // a hint whose action is done still stays this long

int Index(FirstGameHints::Hint h) { return static_cast<int>(h); }

// Distance on the floor plane; height is ignored.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool Usable(const Button* b) {
  return b != nullptr && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}
}  // namespace

const char* FirstGameHints::Name(Hint hint) {
  // Indexed by the value of Hint, so the order must follow the enum. The names are also part of
  // the settings and text keys: changing one makes a hint already seen count as new and look for
  // another text.
  static constexpr const char* kNames[] = {"walk", "strike", "clean", "vent", "lights", "map"};
  return hint == Hint::Count ? "none" : kNames[Index(hint)];
}

std::string FirstGameHints::SettingKey(Hint hint) { return std::string("hint_") + Name(hint); }

std::string FirstGameHints::TextKey(Hint hint) {
  std::string key = SettingKey(hint);
  // Index 5 is the first letter after "hint_", so "hint_walk" becomes "hint_Walk". This works only
  // while the names start with a lower-case letter.
  key[5] = static_cast<char>(key[5] - 'a' + 'A');
  return key;
}

bool FirstGameHints::Seen(Hint hint) { return Settings::Main().GetInt(SettingKey(hint), 0) != 0; }

void FirstGameHints::Awake() {
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &FirstGameHints::OnEnemyDie));
  const struct {
    EventID id;
    // Walk and Strike are not in this table: Strike is marked done by OnEnemyDie, and Walk ends by
    // the distance covered, measured in Update.
    Hint hint;
  } done[] = {{EventID::OnUICleanClick, Hint::Clean},
              {EventID::OnTeleport, Hint::Vent},
              {EventID::OnUILightOffClick, Hint::Lights},
              {EventID::OnUIMapClick, Hint::Map}};
  for (const auto& d : done) {
    const Hint hint = d.hint;
    RegisterListener(this, d.id, EventCallback(this, [this, hint](const Payload&) { OnDone(hint); }));
  }
  if (group != nullptr) {
    group->alpha = 0.0f;
    group->gameObject()->SetActive(false);
  }
}

void FirstGameHints::OnDisable() {
  if (showing_ != Hint::Count) Hide();
  // Makes the next Update in Play count as a fresh entry, which looks up the stage again.
  inPlay_ = false;
}

void FirstGameHints::OnDestroy() {
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
  // The ring is a child of the button it marks, not of this object, so it has to be destroyed
  // separately.
  if (GameObject* ring = ring_.Get()) scene().Destroy(ring);
}

void FirstGameHints::OnEnemyDie(const Payload&) {
  // Starts the clock for the Clean hint; a further kill starts it again.
  bodyTime_ = 0.0f;
  OnDone(Hint::Strike);
}

void FirstGameHints::OnDone(Hint hint) { done_[static_cast<std::size_t>(Index(hint))] = true; }

void FirstGameHints::FindStage() {
  player_ = scene().FindObjectOfType<PlayerController>();
  enemies_ = scene().FindObjectOfType<EnemiesManager>(true);
  stage_ = scene().FindObjectOfType<StageConfig>();
  floors_ = 0;
  if (stage_ != nullptr) {
    if (Transform* geometry = stage_->transform()->Find("Geometry")) {
      for (Transform* t : geometry->children())
        floors_ += t->gameObject().name.rfind("Floor_", 0) == 0 ? 1 : 0;
    }
  }
}

// Whether the moment for `hint` has come (its thing just became possible).
bool FirstGameHints::Due(Hint hint) {
  // With the stored flag set a hint stays away for good, and with no player there is no position
  // to measure from.
  if (Seen(hint) || player_ == nullptr) return false;
  // Walking comes first: the other hints wait for it.
  if (hint != Hint::Walk && !Seen(Hint::Walk)) return false;
  const glm::vec3 me = player_->transform()->position();
  switch (hint) {
    case Hint::Walk: return playTime_ >= kWalkDelay;
    case Hint::Strike: return false;  // looked for with its button, in Update
    // bodyTime_ is -1 until the first kill of this round of play, so the test fails until then.
    case Hint::Clean: return bodyTime_ >= kBodyDelay && Usable(cleanButton);
    case Hint::Vent:
      if (stage_ == nullptr) return false;
      for (const InteractPortal* p : stage_->portals) {
        // Being near one vent is enough, and no button is needed, so this hint gets no ring.
        if (p != nullptr && Flat(p->transform()->position(), me) < kVentNear) return true;
      }
      return false;
    case Hint::Lights: {
      if (!Usable(lightButton) || enemies_ == nullptr) return false;
      int near = 0;
      for (const EnemyController* e : enemies_->enemies) {
        if (e != nullptr && !e->isDead && Flat(e->transform()->position(), me) < kEyesNear) ++near;
      }
      return near >= 2;
    }
    case Hint::Map: return floors_ >= 3 && aloneTime_ >= kAloneSeconds && Usable(mapButton);
    case Hint::Count: break;
  }
  return false;
}

void FirstGameHints::Update() {
  const float dt = world().time().deltaTime;
  const bool play = GameStateManager::CurrentState() == GameState::Play;
  // Runs on the first frame of Play only. The pointers found here are used until the next entry,
  // so they must come before anything below reads them.
  if (play && !inPlay_) {
    FindStage();
    playTime_ = 0.0f;
    aloneTime_ = 0.0f;
    bodyTime_ = -1.0f;
  }
  inPlay_ = play;
  if (!play) {
    if (showing_ != Hint::Count) Hide();
    // Catches a label object that was left active while no hint was showing.
    if (group != nullptr && group->gameObject()->activeSelf()) {
      group->alpha = 0.0f;
      group->gameObject()->SetActive(false);
    }
    return;
  }
  playTime_ += dt;
  if (bodyTime_ >= 0.0f) bodyTime_ += dt;
  if (player_ != nullptr && enemies_ != nullptr) {
    bool someoneNear = false;
    for (const EnemyController* e : enemies_->enemies) {
      if (e != nullptr && !e->isDead &&
          Flat(e->transform()->position(), player_->transform()->position()) < kAloneFar) {
        someoneNear = true;
      }
    }
    // A single living crew member within kAloneFar sets the time back to 0, so only an unbroken
    // stretch alone counts.
    aloneTime_ = someoneNear ? 0.0f : aloneTime_ + dt;
  }

  // The line fades in, stays, and fades out; a done action shortens its stay.
  if (showing_ != Hint::Count) {
    shownFor_ += dt;
    // Walking has no event: more than 1.5 m from where the player stood when the hint appeared
    // counts as done.
    const bool acted = done_[static_cast<std::size_t>(Index(showing_))] ||
                       (showing_ == Hint::Walk && player_ != nullptr &&
                        Flat(player_->transform()->position(), shownAt_) > 1.5f);
    if (!closing_ && (shownFor_ >= kShowSeconds || (acted && shownFor_ >= kMinShow))) {
      closing_ = true;
      // From here on the same clock measures the fade-out, so it has to start from 0.
      shownFor_ = 0.0f;
    }
    if (group != nullptr) {
      group->alpha = closing_ ? 1.0f - shownFor_ / kFadeSeconds : glm::min(1.0f, shownFor_ / kFadeSeconds);
    }
    if (GameObject* ring = ring_.Get()) {
      // Swings the scale between 0.92 and 1.08, about once every 0.7 s.
      const float pulse = 1.0f + 0.08f * std::sin(playTime_ * 9.0f);
      ring->transform().localScale = glm::vec3(pulse, pulse, 1.0f);
    }
    if (closing_ && shownFor_ >= kFadeSeconds) Hide();
    // While a hint shows or fades, no other is looked for.
    return;
  }

  // The strike: the first attack button over a crew member.
  if (!Seen(Hint::Strike) && enemies_ != nullptr) {
    for (const EnemyController* e : enemies_->enemies) {
      if (e == nullptr || e->isDead) continue;
      Transform* hudAt = e->transform()->Find("HUD");
      const HUDCharacter* hud = hudAt != nullptr ? hudAt->gameObject().GetComponent<HUDCharacter>() : nullptr;
      if (hud != nullptr && Usable(hud->btnAttack)) {
        Show(Hint::Strike, hud->btnAttack->gameObject());
        return;
      }
    }
  }
  // The order is the priority when several are due in one frame: a fresh body comes before a
  // nearby vent, the map last.
  for (Hint hint : {Hint::Clean, Hint::Walk, Hint::Vent, Hint::Lights, Hint::Map}) {
    if (!Due(hint)) continue;
    // The buttons are used unchecked because Due returned true only after Usable had found them
    // present.
    GameObject* target = hint == Hint::Clean    ? cleanButton->gameObject()
                         : hint == Hint::Lights ? lightButton->gameObject()
                         : hint == Hint::Map    ? mapButton->gameObject()
                                                : nullptr;
    Show(hint, target);
    return;
  }
}

void FirstGameHints::Show(Hint hint, GameObject* target) {
  Settings& store = Settings::Main();
  // Saved on showing, not on closing, so a hint cut short by the end of play does not come back.
  store.SetInt(SettingKey(hint), 1);
  store.Save();
  showing_ = hint;
  shownFor_ = 0.0f;
  closing_ = false;
  // Forgets an earlier use of the same action, which would otherwise close the hint after
  // kMinShow.
  done_[static_cast<std::size_t>(Index(hint))] = false;
  if (player_ != nullptr) shownAt_ = player_->transform()->position();
  Log::Infof("[Hints] {} at frame {}", Name(hint), world().time().frameCount);
  if (label != nullptr) label->SetText(Localization::Get(TextKey(hint)));
  if (group != nullptr) {
    group->alpha = 0.0f;
    group->gameObject()->SetActive(true);
  }
  if (target == nullptr) return;
  // A ring a little larger than the button's picture (not its touch area, which on a KILL button
  // is wider than the disc and would leave the ring floating far out), drawn over it, letting
  // every touch through.
  const auto* rect = target->GetComponent<RectTransform>();
  if (const auto* button = target->GetComponent<Button>();
      button != nullptr && button->targetGraphic != nullptr) {
    if (const auto* picture = button->targetGraphic->GetComponent<RectTransform>()) rect = picture;
  }
  const glm::vec2 size = rect != nullptr ? rect->sizeDelta : glm::vec2(150.0f);
  GameObject* ring = scene().CreateGameObject("HintRing", &target->transform());
  auto* rt = ring->AddComponent<RectTransform>();
  // A square ring from the longer side: a picture of 100 by 80 gives 135 by 135.
  rt->sizeDelta = glm::vec2(glm::max(size.x, size.y) * 1.35f);
  auto* image = ring->AddComponent<Image>();
  image->sprite = ProceduralSprites::Ring(256, 0.12f);
  image->color = {1.0f, 0.86f, 0.25f, 0.95f};
  image->raycastTarget = false;
  ring_ = ring;
}

void FirstGameHints::Hide() {
  // Hint::Count stands for no hint, which lets Update search again.
  showing_ = Hint::Count;
  closing_ = false;
  if (group != nullptr) {
    group->alpha = 0.0f;
    group->gameObject()->SetActive(false);
  }
  if (GameObject* ring = ring_.Get()) scene().Destroy(ring);
  ring_.Reset();
}

}  // namespace lurk
