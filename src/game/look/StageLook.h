// Dresses a loaded stage so a player can see it, in its theme: tiled floors over a deep ground,
// walls (taller and clearly darker than the floors) banded with the theme's trim, obstacles and
// furniture of each kind, work points as quiet floor decals (WorkMarkDecals), vents as dark
// grates with a rim, and a point light at each light slot (off until the lights go out). What stands
// still is merged by kind at load time (floors, vents, blocks), so a stage costs a handful of draw
// calls however large it is; the blocks stay separate parts that fade one by one (FadingParts).
#pragma once

#include "game/look/StageThemes.h"

namespace lurk {

class GameObject;

class StageLook {
 public:
  // Adds the visuals under the stage root made by the stage loader; returns the meshes added.
  static int Dress(GameObject& stageRoot, const StagePalette& palette);
  // The same in the theme the stage file names.
  static int Dress(GameObject& stageRoot);
  // The palette of the stage's theme (the first theme's for a root without one).
  static const StagePalette& PaletteOf(const GameObject& stageRoot);
};

}  // namespace lurk
