/*
 * Drives a character's overhead panel from events. Each handler first decides whether the event
 * concerns this HUD, then goes through SetGfx, SetButton or ShowScare, and these let RefreshCanvas
 * decide whether the canvas is drawn at all. Awake fills the icon lookup that the state-enter
 * handler reads, and Start hands the camera to the rotation constraint. OnEnable and OnDisable
 * must walk the same two handler tables, so that every registration has its matching removal.
 */
#include "game/gameplay/HUDCharacter.h"

#include <string>

#include "engine/anim/RotationConstraint.h"
#include "engine/object/Check.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageFSMUpdate.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk {

namespace {
struct Handler {
  EventID id;
  void (HUDCharacter::*method)(const Payload&);
};
// A character's state events are addressed to it: a HUD listens for its own member's only.
constexpr Handler kOwnStateHandlers[] = {
    {EventID::OnFSMStateEnter, &HUDCharacter::OnFSMStateEnterHandle},
    {EventID::OnFSMStateExit, &HUDCharacter::OnFSMStateExitHandle},
    {EventID::OnFSMStateUpdate, &HUDCharacter::OnFSMStateUpdateHandle},
};
// These are not tied to one sender, so each handler checks the payload, the owner's death or both
// before it reacts.
constexpr Handler kHandlers[] = {
    {EventID::OnEnemyDie, &HUDCharacter::OnEnemyDieHandle},
    {EventID::OnUILightOffClick, &HUDCharacter::OnUILightOffClickHandle},
    {EventID::OnPlayerInSide, &HUDCharacter::OnPlayerInSideHandle},
    {EventID::OnPlayerOutSide, &HUDCharacter::OnPlayerOutSideHandle},
};
}  // namespace

// Both bounds are exclusive: exactly 6 s still gets the normal colour and exactly 3 s the short
// one.
glm::vec4 HUDCharacter::GetColorByTime(float time) const {
  if (time > 6.0f) return longTimeColor;
  if (time > 3.0f) return normalTimeColor;
  return shortTimeColor;
}

void HUDCharacter::Awake() {
  // Icons are keyed by sprite name; empty slots are skipped, and a repeated name keeps the last
  // sprite.
  for (const auto& icon : workIcons) {
    if (icon) workIconDic[icon->name] = icon;
  }
  if (btnAttack != nullptr) {
    // The character is read at click time, so a later reassignment is honoured; without one the
    // event carries an empty reference.
    btnAttack->onClick.AddListener([this] {
      Ref<GameObject> owner(character != nullptr ? character->gameObject() : nullptr);
      PostEvent(this, EventID::OnUIAttackClick, Payload(owner));
    });
  }
}

void HUDCharacter::Start() {
  cameraGO = scene().FindWithTag(cameraTag);
  // Without the camera the HUD stays unturned.
  LURK_FAIL_IF(cameraGO == nullptr, gameObject(), "Camera with tag '" + cameraTag + "' is not exist!!!");
  if (rotationConstraint != nullptr) rotationConstraint->AddSource(ConstraintSource{cameraGO, 1.0f});
}

void HUDCharacter::OnEnable() {
  // Remembered because `character` is public and may change while the HUD is enabled; OnDisable
  // has to remove the listeners from the same sender they were registered for.
  listeningTo_ = character;
  for (const Handler& h : kOwnStateHandlers)
    RegisterListenerFor(this, h.id, listeningTo_, EventCallback(this, h.method));
  for (const Handler& h : kHandlers) RegisterListener(this, h.id, EventCallback(this, h.method));
  SetGfx(false);
  SetButton(false);
}

void HUDCharacter::OnDisable() {
  for (const Handler& h : kOwnStateHandlers)
    RemoveListenerFor(this, h.id, listeningTo_, EventCallback(this, h.method));
  for (const Handler& h : kHandlers) RemoveListener(this, h.id, EventCallback(this, h.method));
}

void HUDCharacter::OnFSMStateEnterHandle(const Payload& data) {
  FiniteState* state = data.GetPointer<FiniteState>();
  // Checks the state's owner as well as the sender, which also covers a `character` reassigned
  // since OnEnable.
  if (state == nullptr || character == nullptr || state->character != character) return;
  if (auto* working = dynamic_cast<WorkingFiniteState*>(state)) {
    SetGfx(true);
    if (imgProcess != nullptr) {
      imgProcess->color = GetColorByTime(working->totalTime);
      imgProcess->SetFillAmount(0.0f);
    }
    // Work type 2, for example, looks up "work-2"; when no sprite has that name the previous icon
    // stays.
    const auto it = workIconDic.find("work-" + std::to_string(static_cast<int>(working->workType)));
    if (it != workIconDic.end() && imgIcon != nullptr) imgIcon->sprite = it->second;
  } else if (dynamic_cast<ScareFiniteState*>(state) != nullptr) {
    ShowScare();
  } else {
    SetGfx(false);
  }
}

void HUDCharacter::OnFSMStateExitHandle(const Payload& data) {
  FiniteState* state = data.GetPointer<FiniteState>();
  if (state == nullptr || character == nullptr || state->character != character) return;
  // Hides the panel whichever state ended; entering a working or scare state shows it again.
  SetGfx(false);
}

void HUDCharacter::OnFSMStateUpdateHandle(const Payload& data) {
  const auto* msg = data.Get<MessageFSMUpdate>();
  if (msg == nullptr || msg->state == nullptr || character == nullptr || msg->state->character != character)
    return;
  // Only the bar moves here; showing and hiding the panel is left to the enter and exit handlers.
  if (imgProcess != nullptr) imgProcess->SetFillAmount(msg->process);
}

void HUDCharacter::OnEnemyDieHandle(const Payload& data) {
  // Unlike the reach handlers below, this one does not depend on the game being in play.
  if (!IsOwner(data)) return;
  SetGfx(false);
  SetButton(false);
}

// Only the living are startled: a scare icon over a body would show the player where it lies.
void HUDCharacter::OnUILightOffClickHandle(const Payload& /*data*/) {
  if (OwnerIsDead()) return;
  ShowScare();
}

void HUDCharacter::OnPlayerInSideHandle(const Payload& data) {
  if (!IsOwner(data) || GameStateManager::CurrentState() != GameState::Play) return;
  // A body offers nothing to strike.
  if (OwnerIsDead()) return;
  SetButton(true);
}

void HUDCharacter::OnPlayerOutSideHandle(const Payload& data) {
  if (!IsOwner(data) || GameStateManager::CurrentState() != GameState::Play) return;
  SetButton(false);
}

bool HUDCharacter::IsOwner(const Payload& data) const {
  const auto* ref = data.Get<Ref<GameObject>>();
  // A payload holding some other type, or a HUD without a character, matches nobody.
  return ref != nullptr && character != nullptr && ref->Get() == character->gameObject();
}

bool HUDCharacter::OwnerIsDead() const {
  // Only an EnemyController can be dead here; another kind of character, or none, fails the cast
  // and counts as living.
  const auto* enemy = dynamic_cast<const EnemyController*>(character);
  return enemy != nullptr && enemy->isDead;
}

void HUDCharacter::ShowScare() {
  SetGfx(true);
  // A fright has no progress, so the bar is emptied of whatever the last task left in it.
  if (imgProcess != nullptr) imgProcess->SetFillAmount(0.0f);
  if (imgIcon != nullptr) imgIcon->sprite = scareIcon;
}

void HUDCharacter::SetGfx(bool on) {
  if (gfx != nullptr) gfx->SetActive(on);
  RefreshCanvas();
}

void HUDCharacter::SetButton(bool on) {
  if (btnAttack != nullptr) btnAttack->gameObject()->SetActive(on);
  RefreshCanvas();
}

// An empty panel is left out of the interface pass altogether.
void HUDCharacter::RefreshCanvas() {
  if (canvas == nullptr) return;
  // Either part keeps the canvas on: hiding the icon panel while the attack button is active
  // leaves it enabled.
  const bool shown = (gfx != nullptr && gfx->activeSelf()) ||
                     (btnAttack != nullptr && btnAttack->gameObject()->activeSelf());
  if (canvas->enabled() != shown) canvas->SetEnabled(shown);
}

}  // namespace lurk
