// Builds the main scene: one object per manager and service of the game, alive for the whole run.
#pragma once

namespace lurk {

class World;

void BuildMainScene(World& world);

}  // namespace lurk
