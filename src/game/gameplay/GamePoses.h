// The characters' own motions beyond standing, walking, waiting and working: strikes by weapon, the
// falls, being thrown off the ship, the win, fright, using an item and the trip through a vent.
// Numbered after the engine's kinds; Table() draws them and the engine's, and every character
// template's animator is built with it.
#pragma once

#include "engine/anim/AnimatorPose.h"

namespace lurk::GamePoses {

constexpr PoseKind Attack{PoseKind::FirstGameKind};  // variant: attack type number
constexpr PoseKind InterruptAttack{PoseKind::FirstGameKind + 1};
constexpr PoseKind Die{PoseKind::FirstGameKind + 2};  // variant: fall kind number
constexpr PoseKind Eject{PoseKind::FirstGameKind + 3};
constexpr PoseKind Victory{PoseKind::FirstGameKind + 4};
constexpr PoseKind Scare{PoseKind::FirstGameKind + 5};
constexpr PoseKind UseItem{PoseKind::FirstGameKind + 6};
constexpr PoseKind TeleportIn{PoseKind::FirstGameKind + 7};   // sinks into a vent
constexpr PoseKind TeleportOut{PoseKind::FirstGameKind + 8};  // rises out of one

// The engine's poses and the game's, made once.
const PoseTable& Table();

}  // namespace lurk::GamePoses
