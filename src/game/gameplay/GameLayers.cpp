/*
 * Writes the game's layer numbers and names into a physics layer table, given either directly or
 * through a world's physics service.
 */
#include "game/gameplay/GameLayers.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace lurk::GameLayers {

void Name(PhysicsLayers& layers) {
  struct Row {
    int layer;
    const char* name;
  };
  static constexpr Row kRows[] = {{Player, "Player"},       {Enemy, "Enemy"}, {Die, "Die"},
                                  {DieHidden, "DieHidden"}, {Wall, "Wall"},   {Portal, "Portal"}};
  for (const Row& row : kRows) {
    // A refused name is logged and the loop goes on, so one clash does not keep the later rows
    // from being named.
    if (!layers.Name(row.layer, row.name)) {
      Log::Errorf("[Physics] layer {} is already \"{}\", not \"{}\"", row.layer,
                  layers.LayerToName(row.layer), row.name);
    }
  }
}

void Name(World& world) {
  if (PhysicsWorld* physics = world.GetService<PhysicsWorld>()) Name(physics->layers());
}

}  // namespace lurk::GameLayers
