// Builds a stage from its template file (assets/stages/<id>.json, format in docs/stage-format.md):
// a root carrying StageConfig with, in file order, the geometry (a NavMeshSurface over the floors,
// walls and obstacles, which carry box colliders on the "Wall" layer), props, spawn points, the
// crew routes (ScheduleList beside its SchedulePoint stops), the vent portals (InteractPortal with
// a trigger on the "Portal" layer, which meets only "Player") and the light slots. A broken file
// is refused with a message naming the field; nothing is left in the scene then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lurk {

class GameObject;
class Scene;
class Transform;

struct StageLoadResult {
  GameObject* root = nullptr;
  std::string error;  // empty on success
  bool ok() const { return root != nullptr; }
};

class StageLoader {
 public:
  static constexpr int FormatVersion = 1;
  static constexpr std::size_t MaxFileBytes = 4u << 20;

  // `source` names the text in messages (a file or resource name).
  static StageLoadResult LoadText(Scene& scene, std::string_view text, std::string_view source,
                                  Transform* parent = nullptr);
  static StageLoadResult LoadFile(Scene& scene, const std::string& path, Transform* parent = nullptr);
  // The resource id of a stage's navigation mesh made at build time ("stages/<id>.nav", a .bytes file).
  static std::string BakedNavMeshId(std::string_view stageId);
  // The packaged template "stages/<stageId>" (ids are names, not paths).
  static StageLoadResult LoadResource(Scene& scene, std::string_view stageId, Transform* parent = nullptr);
};

}  // namespace lurk
