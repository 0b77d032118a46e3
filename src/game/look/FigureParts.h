// Lurk's figure, made in code: a wide low head with a fin on each side, two big eyes bulging from
// its top, a fanged mouth and a lure on a stalk arching over its brow; a bell-shaped body in two
// halves with a stubby tail; mitten arms and stubby boots; about 1.1 m tall, standing on y = 0 and
// facing +z. Every part follows one bone of the rig (FigureRig), so the whole figure is one
// skinned mesh per material and its parts still move apart. Outfits, hats and weapons are named
// parts skinned to the same bones.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace lurk {

enum FigureBone : std::uint32_t {
  kBoneHips = 0,  // the lower half of the body
  kBoneChest,     // the upper half, which carries the head and arms
  kBoneHead,
  kBoneArmL,  // the figure's left is +x
  kBoneArmR,
  kBoneHand,  // the right hand's grip, where weapons sit
  kBoneFootL,
  kBoneFootR,
  kBoneCutLower,  // the faces a blade leaves, shown only once the figure is cut in two
  kBoneCutUpper,
  kFigureBoneCount
};

struct FigureShape {
  static constexpr float kHeight = 1.1f;
  static constexpr float kWaist = 0.46f;  // where the two halves of the body meet
  static constexpr float kHipPivot = 0.3f;
  static constexpr float kNeck = 0.68f;
  static constexpr float kShoulderX = 0.25f;
  static constexpr float kShoulderY = 0.62f;
  static constexpr float kFootX = 0.13f;
  static constexpr float kHeadCentreY = 0.85f;
  static constexpr float kHeadRadius = 0.215f;  // its height; the head is wider than it is tall
  static constexpr float kEyeY = 0.95f;
  static constexpr float kBodyRadius = 0.325f;  // the widest part of the body
  static glm::vec3 HeadRadii() { return {0.255f, kHeadRadius, 0.235f}; }
  static glm::vec3 HandR() { return {-0.31f, 0.37f, 0.02f}; }
  static glm::vec3 ShoulderL() { return {kShoulderX, kShoulderY, 0.0f}; }
  static glm::vec3 ShoulderR() { return {-kShoulderX, kShoulderY, 0.0f}; }
};

class FigureParts {
 public:
  // The skin-coloured parts (body halves, head, arms), white to be tinted by the material.
  static MeshPtr Body(glm::vec4 tint = glm::vec4(1.0f));
  // The eyes, the lure, the boots and mittens and the cut faces of the two halves, in their own colours.
  static MeshPtr Face(glm::vec4 lure);
  // A crew member: body in `body` and face together, for one draw call.
  static MeshPtr Crew(glm::vec4 body, glm::vec4 lure);

  // The catalogue's parts by name; `colour` receives the material colour to draw it with (white
  // when the mesh carries its own colours). An unknown name gives a plain grey part.
  static MeshPtr Outfit(const std::string& id, glm::vec4& colour);
  static MeshPtr Hat(const std::string& id, glm::vec4& colour);  // null for "none"
  static MeshPtr Weapon(const std::string& id, glm::vec4& colour);

  static const std::vector<std::string>& OutfitIds();
  static const std::vector<std::string>& HatIds();
  static const std::vector<std::string>& WeaponIds();

  // A flat ring lying on the floor (the impostor's mark), inner and outer radius.
  static MeshPtr Ring(float inner, float outer, int segments = 40);
  // A splash lying on the floor: a disc with `lobes` uneven lobes (stains and scorches).
  static MeshPtr Splat(float radius, int lobes, unsigned seed, glm::vec4 colour);
};

}  // namespace lurk
