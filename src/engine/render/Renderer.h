// The GL ES 3.0 forward renderer of a World: every camera (render targets first, then the
// window's in depth order) draws the opaque meshes lit by one directional light, up to 16 point
// and spot lights and the ambient colour; then blob shadows, see-through meshes, particles and
// the world-space canvases; the screen canvases go on top. Below a render scale of 1 the window's
// cameras draw into an offscreen target that much smaller, scaled up to the window before the
// screen canvases, which keep the full resolution. Each surface is drawn by the cheapest program that
// gives its picture (lit per pixel with or without a texture; lit per vertex when its faces are flat
// and only the ambient and the sun light it; plain colour when unlit and untextured): on a software
// renderer every pixel pays for all a shader holds. It needs a current GL context (a
// window, or a hidden one on the offscreen driver) and owns every GPU object it makes.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderScale.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/UIDrawList.h"

namespace lurk {

class Camera;
class Mesh;
class MeshRenderer;
class World;

class Renderer {
 public:
  static constexpr int kMaxPointLights = 16;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders; false (logged) without a usable context.
  bool Init();
  bool ready() const { return ready_; }

  // Before the UI pass: tells the UI and the touch layer the drawable size and asks for draw lists.
  void Prepare(World& world, int width, int height);
  // Draws the frame into the window's framebuffer.
  void Render(World& world, int width, int height);
  // Prepare, the UI pass and Render, at once (a screenshot of the current state).
  void RenderNow(World& world, int width, int height);

  // The window's framebuffer as it is now (top row first).
  std::shared_ptr<Texture> Capture() const;
  // Capture and write a PNG; false (logged) when it cannot be written.
  bool WritePng(const std::string& path) const;
  static bool WritePng(const Texture& picture, const std::string& path);
  // Written right after the next rendered frame.
  void RequestScreenshot(std::string path) { pendingShots_.push_back(std::move(path)); }

  const RenderStats& stats() const { return stats_; }
  // The world's share of the window's resolution: fixed, or automatic from NoteFrameTime.
  RenderScale& renderScale() { return renderScale_; }
  // One windowed frame's cost (seconds) against its budget; the automatic scale follows it.
  void NoteFrameTime(float seconds, float budgetSeconds);
  bool enabled = true;

 private:
  struct GpuTexture {
    unsigned tex = 0;
    std::uint32_t version = 0;
  };
  struct GpuTarget {
    unsigned fbo = 0, tex = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint32_t version = 0;
    int indexCount = 0;
    bool flat = false;                       // every triangle's normals alike
    std::size_t vboBytes = 0, iboBytes = 0;  // room in the buffers, so a changing mesh is rewritten in place
  };
  struct Program {
    unsigned id = 0;
  };

  void DrawCamera(World& world, RenderScene& scene, Camera& camera, int width, int height, bool toTarget);
  // Draws what batch_ holds.
  void DrawBatch(const glm::mat4& mvp, bool depthTest);
  unsigned TextureFor(const Texture* texture);
  GpuTarget& TargetFor(Texture& texture);
  // Colour and depth of the given size for the scaled-down world.
  void SizeTarget(GpuTarget& t, int width, int height);
  GpuMesh& MeshFor(const Mesh& mesh);

  bool ready_ = false;
  unsigned plainProgram_ = 0;  // unlit and untextured
  struct UiProgram {
    unsigned id = 0;
    int units = 0;  // textures it can sample
    int mvp = -1;
  };
  std::array<UiProgram, 4> uiPrograms_{};  // 1, 2, 4 and 8 units
  unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  std::size_t uiVboSize_ = 0, uiIboSize_ = 0;
  std::shared_ptr<Texture> blob_;
  std::unordered_map<std::uint64_t, GpuTexture> textures_;
  std::unordered_map<std::uint64_t, GpuTarget> targets_;
  GpuTarget worldTarget_;  // the window's cameras below a render scale of 1
  RenderScale renderScale_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  UIDrawList effects_;  // blob shadows and particles, rebuilt per camera
  UIBatch batch_;       // the interface (or effect) triangles of the pass being drawn
  std::vector<Camera*> cameraOrder_;
  std::vector<std::pair<float, const void*>> sortScratch_;
  std::vector<const MeshRenderer*> fadedParts_;  // merged meshes with parts faded this camera
  std::vector<std::string> pendingShots_;
  RenderStats stats_;
  // The lit program per pixel without and with a texture, and lit per vertex (untextured, flat
  // faces, no point lights), with their uniform locations.
  struct LitProgram {
    unsigned id = 0;
    int model, viewProj, normalMat, color, emission, tex, unlit, ambient, dirDir, dirColor, lightCount,
        lightPos, lightColor, lightSpot, skinned, bones, partMode, partAlpha;
  };
  static constexpr int kPixelLit = 0, kPixelLitTextured = 1, kVertexLit = 2;
  std::array<LitProgram, 3> litPrograms_{};
  struct {
    int model, viewProj, color, emission;
  } plain_{};
};

}  // namespace lurk
