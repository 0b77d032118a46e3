// Puts the two appearance components on the impostor made from its template, wired to the
// template's model parts: from then on the impostor wears the current (or previewed) skin and
// weapon.
#pragma once

namespace lurk {

class CharacterSkin;
class CharacterWeapon;
class PlayerController;

struct ImpostorDress {
  CharacterSkin* skin = nullptr;
  CharacterWeapon* weapon = nullptr;
};

// Nothing (both null, an error logged) when the impostor has no model parts.
ImpostorDress DressImpostor(PlayerController& player);

}  // namespace lurk
