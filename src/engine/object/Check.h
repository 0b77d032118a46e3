// Hooks (Awake, Start, OnEnable, ...) and routines never throw: nothing above them could catch it,
// and one broken object must not end the game. A check that fails logs where the object sits in
// the scene and what was expected there, then leaves the hook (or routine) on its safe path.
//
//   LURK_FAIL_IF(anim == nullptr, gameObject(), name + " => Animator is not exist!!!");
//
// The message is only built when the check fails.
#pragma once

#include <string>
#include <string_view>

namespace lurk {

class GameObject;

// The object's names from the scene root down, "Stage/Schedules/Route_0"; "(none)" for null.
std::string ScenePath(const GameObject* object);
// Writes the error line "[Check] <path>: <expected>".
void LogFailedCheck(const GameObject* object, std::string_view expected);

}  // namespace lurk

#define LURK_FAIL_IF(failed, object, expected)      \
  do {                                              \
    if (failed) {                                   \
      ::lurk::LogFailedCheck((object), (expected)); \
      return;                                       \
    }                                               \
  } while (false)

// The same inside a routine (a coroutine returns with co_return).
#define LURK_FAIL_IF_CO(failed, object, expected)   \
  do {                                              \
    if (failed) {                                   \
      ::lurk::LogFailedCheck((object), (expected)); \
      co_return;                                    \
    }                                               \
  } while (false)
