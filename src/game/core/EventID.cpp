/*
 * Turns an event id into readable text with a single switch and a fallback for unmatched values;
 * it keeps no state.
 */
#include "game/core/EventID.h"

namespace lurk {

// The result points to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* EventIDName(EventID id) {
  switch (id) {
    case EventID::None: return "None";
    case EventID::OnFSMStateEnter: return "OnFSMStateEnter";
    case EventID::OnFSMStateUpdate: return "OnFSMStateUpdate";
    case EventID::OnFSMStateExit: return "OnFSMStateExit";
    case EventID::OnPlayerInSide: return "OnPlayerInSide";
    case EventID::OnPlayerOutSide: return "OnPlayerOutSide";
    case EventID::OnAttackTarget: return "OnAttackTarget";
    case EventID::OnTeleport: return "OnTeleport";
    case EventID::OnMapShow: return "OnMapShow";
    case EventID::OnMapHide: return "OnMapHide";
    case EventID::OnMeshTurn: return "OnMeshTurn";
    case EventID::OnEnemyDie: return "OnEnemyDie";
    case EventID::OnEnemyScanDie: return "OnEnemyScanDie";
    case EventID::OnEnemyScheduleDone: return "OnEnemyScheduleDone";
    case EventID::OnEnemyScheduleFinish: return "OnEnemyScheduleFinish";
    case EventID::OnUIAttackClick: return "OnUIAttackClick";
    case EventID::OnUISkinBuy: return "OnUISkinBuy";
    case EventID::OnUIWeaponBuy: return "OnUIWeaponBuy";
    case EventID::OnUICleanClick: return "OnUICleanClick";
    case EventID::OnUIVentClick: return "OnUIVentClick";
    case EventID::OnUILightOffClick: return "OnUILightOffClick";
    case EventID::OnUIMapClick: return "OnUIMapClick";
  }
  // A cast integer can hold a number that has no enumerator: 4 lies between OnFSMStateExit (3) and
  // OnPlayerInSide (10), matches no case and ends here.
  return "Unknown";
}

}  // namespace lurk
