// Identifiers of the event bus. Ids below 1000 are gameplay events, 1000 and above are requests from
// the user interface. The comment on each id names the payload type posters put in and listeners
// read with Payload::Get<T>().
#pragma once

#include <cstdint>

namespace lurk {

enum class EventID : std::int32_t {
  None = 0,                    // never posted
  OnFSMStateEnter = 1,         // FiniteState*: the character state that was entered
  OnFSMStateUpdate = 2,        // MessageFSMUpdate
  OnFSMStateExit = 3,          // FiniteState*: the character state that was left
  OnPlayerInSide = 10,         // Ref<GameObject>: the crew member
  OnPlayerOutSide = 11,        // Ref<GameObject>: the crew member
  OnAttackTarget = 12,         // MessageAttack
  OnTeleport = 13,             // MessageTeleport
  OnMapShow = 14,              // none
  OnMapHide = 15,              // none
  OnMeshTurn = 16,             // bool: show (true) or hide the mesh
  OnEnemyDie = 20,             // Ref<GameObject>: the dead crew member
  OnEnemyScanDie = 21,         // MessageEnemyScanDie
  OnEnemyScheduleDone = 22,    // none
  OnEnemyScheduleFinish = 23,  // Ref<GameObject>: the crew member
  OnUIAttackClick = 1000,      // Ref<GameObject>: the target crew member, or none
  OnUISkinBuy = 1001,          // pointer to the bought skin's catalogue item
  OnUIWeaponBuy = 1002,        // pointer to the bought weapon's catalogue item
  OnUICleanClick = 1003,       // none
  OnUIVentClick = 1004,        // none
  OnUILightOffClick = 1005,    // none
  OnUIMapClick = 1006,         // none
};

// The ids from here up are requests from the user interface.
inline constexpr std::int32_t kFirstUIEventID = 1000;

inline constexpr bool IsUIEvent(EventID id) { return static_cast<std::int32_t>(id) >= kFirstUIEventID; }

const char* EventIDName(EventID id);

}  // namespace lurk
