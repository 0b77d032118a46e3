// Each living crew member's sight drawn on the floor, all in one mesh (one draw call): the shape
// its eyes would see a body in (CrewSight), calm while nothing is in it, turning to a warning
// colour while a visible body or a strike lies inside. Shapes are rebuilt only when a member moved
// or its sight changed (walls stand still), into storage sized once, and only while something
// draws the frame: a headless run without pictures spends nothing on them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/render/Mesh.h"
#include "game/gameplay/CrewSight.h"

namespace lurk {

class EnemiesManager;
class EnemyController;
class InteractRadaEnemy;
class PlayerController;

class CrewSightView : public Component {
 public:
  static constexpr int kMaxCrew = 24;
  static constexpr float kLift = 0.03f;      // above the floor and its decals
  static constexpr float kEdgeBand = 0.35f;  // the brighter band inside the rim
  static constexpr float kFeather = 0.08f;   // soft outer edge
  static constexpr float kRebuildMove = 0.08f;
  // Rim points closer than this to the line between their neighbours are not drawn: along a wall
  // the rim is straight, and an arc this close to its chords looks the same, with far fewer
  // (and far fewer thin) triangles to fill.
  static constexpr float kDrawnTolerance = 0.015f;

  // A cool tint that reads on every floor, and a red that cannot be missed.
  glm::vec3 calmColor{0.3f, 0.68f, 1.0f};
  float calmFill = 0.13f, calmEdge = 0.45f;
  glm::vec3 warnColor{1.0f, 0.2f, 0.15f};
  float warnFill = 0.3f, warnEdge = 0.8f;

  EnemiesManager* enemies = nullptr;  // found on the scene when unset
  PlayerController* player = nullptr;
  // Draws even without a renderer in the world (tests that read the mesh).
  bool alwaysBuild = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // The current shape of crew member i of the manager's list, and whether it warns.
  const SightShape* ShapeOf(const EnemyController* member) const;
  bool Warns(const EnemyController* member) const;
  const Mesh* mesh() const { return mesh_.get(); }

 private:
  struct Slot {
    EnemyController* member = nullptr;
    InteractRadaEnemy* eyes = nullptr;
    glm::vec3 builtAt{1e9f};
    float builtRadius = -1.0f;
    bool warns = false;
    SightShape shape;
  };

  void Bind();
  bool SomethingInside(const Slot& slot) const;
  void AppendShape(const Slot& slot, float pulse);
  // The rim points worth drawing, into drawnRim_; how many.
  int DrawnPoints(const SightShape& shape);

  std::vector<Slot> slots_;
  int bound_ = 0;
  int drawn_ = -1;                   // shapes in the mesh as last written
  std::vector<glm::vec2> drawnRim_;  // scratch, sized once
  MeshPtr mesh_;
};

}  // namespace lurk
