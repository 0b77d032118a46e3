// What one canvas draws this frame: coloured, textured triangles in the canvas's space (screen
// pixels, y up, for screen canvases; world units for world-space canvases), batched by texture
// and clip rectangle. Built by the UI system, drawn by the renderer; its buffers are reused frame
// after frame.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lurk {

class Texture;

struct UIVertex {
  glm::vec3 position;
  glm::vec2 uv;
  std::uint32_t color;  // RGBA8, red in the low byte
};

struct UIDrawCommand {
  const Texture* texture = nullptr;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool clipped = false;
  glm::vec4 clip{0.0f};  // x, y, width, height in screen pixels (y up)
};

inline std::uint32_t PackColor(const glm::vec4& c) {
  auto b = [](float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
  };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UIDrawCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }

  // Starts (or continues) the batch for this texture and clip.
  void Use(const Texture* texture, bool clipped, const glm::vec4& clip) {
    if (!commands.empty()) {
      UIDrawCommand& last = commands.back();
      if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return;
      if (last.indexCount == 0) {
        last.texture = texture;
        last.clipped = clipped;
        last.clip = clip;
        return;
      }
    }
    UIDrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = static_cast<std::uint32_t>(indices.size());
    cmd.clipped = clipped;
    cmd.clip = clip;
    commands.push_back(cmd);
  }

  std::uint32_t AddVertex(const glm::vec3& p, const glm::vec2& uv, std::uint32_t color) {
    vertices.push_back({p, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    commands.back().indexCount += 3;
  }
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void AddQuad(std::uint32_t first) {
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
  }
};

}  // namespace lurk
