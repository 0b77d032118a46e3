// What the renderer of one World draws: the mesh renderers, lights, cameras, billboards and
// particle emitters that registered themselves, and the scene-wide lighting (ambient colour, the
// ground height blob shadows fall on). Created on demand by the first component that needs it;
// exists headless too, so game code may set lights without a window.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace lurk {

class Billboard;
class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class World;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshes = 0;
  int lights = 0;
  float renderScale = 1.0f;  // of the window's resolution, the world was drawn at
};

class RenderScene {
 public:
  static RenderScene& For(World& world);
  static RenderScene* Find(World& world);

  glm::vec3 ambientColor{0.42f, 0.45f, 0.52f};
  float shadowGroundY = 0.0f;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.05f, 0.45f};

  std::vector<MeshRenderer*> renderers;
  std::vector<Light*> lights;
  std::vector<Camera*> cameras;
  std::vector<Billboard*> billboards;
  std::vector<ParticleEmitter*> emitters;

  template <typename T>
  static void Add(std::vector<T*>& list, T* item) {
    list.push_back(item);
  }
  template <typename T>
  static void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }

  RenderStats lastStats;
};

}  // namespace lurk
