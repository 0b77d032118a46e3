// Fades the walls that stand between the camera and the impostor, so the impostor is never hidden:
// every solid block of the stage's geometry (walls, obstacles, whatever else stands there as a
// box) is tested each frame against the lines from the camera to the impostor's feet, middle and
// head; a block in the way eases to see-through, and back once it is clear. A block drawn as a part
// of the stage's merged meshes (FadingParts) fades its part alone; a block with meshes of its own
// gets materials of its own when the stage is taken, so fading one wall never fades another that
// shared its look.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"

namespace lurk {

class Camera;
class FadingParts;
class MeshRenderer;

class WallFader : public Component {
 public:
  static constexpr float kFadedAlpha = 0.22f;
  static constexpr float kFadeSpeed = 6.0f;  // alpha per second

  Camera* camera = nullptr;     // the follow camera
  Transform* target = nullptr;  // the impostor

  // Takes the blocks under the stage root's "Geometry"; returns how many.
  int TakeStage(GameObject& stageRoot);
  void Clear();
  int blockCount() const { return static_cast<int>(blocks_.size()); }
  // How see-through block i is now (1 opaque) and whether it stands in the way.
  float AlphaOf(int i) const { return blocks_[static_cast<std::size_t>(i)].alpha; }
  bool InTheWay(int i) const { return blocks_[static_cast<std::size_t>(i)].inTheWay; }
  const GameObject* BlockObject(int i) const { return blocks_[static_cast<std::size_t>(i)].object; }

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Part {
    MeshRenderer* renderer;
    std::shared_ptr<Material> material;  // this block's own copy
    float baseAlpha;
  };
  // A block's pose as its world-to-local matrix was last made from: walls stand still, so the
  // matrix is made once and again only when the block or the stage's geometry moved.
  struct Pose {
    Transform* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose&) const = default;
  };
  struct Block {
    GameObject* object = nullptr;
    glm::vec3 halfSize{0.0f};
    Pose pose;
    glm::mat4 toLocal{1.0f};
    std::vector<Part> parts;
    Ref<FadingParts> merged;  // or drawn as part `mergedPart` of merged meshes
    int mergedPart = -1;
    float alpha = 1.0f;
    bool inTheWay = false;
  };

  void OnStateChanged(GameState current, GameState last, const Payload& data);
  static bool SegmentHitsBox(const Block& b, glm::vec3 from, glm::vec3 to);
  static Pose PoseOf(const Transform& t);
  // Remakes the world-to-local matrices that no longer fit the blocks' poses.
  void RefreshMatrices();
  void Apply(Block& b);

  std::vector<Block> blocks_;
  Transform* geometry_ = nullptr;  // the blocks' parent
  glm::mat4 geometryToWorld_{1.0f};
};

}  // namespace lurk
