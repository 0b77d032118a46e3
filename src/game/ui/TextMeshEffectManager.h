// Floating texts in the stage ("+50", "x2"): copies of a template world-space label taken from a
// pool, rising by an offset over a short time and returned to the pool when done.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/object/Component.h"

namespace lurk {

class ObjectPool;
class Text;

class TextMeshExtend {
 public:
  // Sets the text, moves its object's world y to `yOffset` over the time, then calls back.
  static void DoMoveY(Text* textMesh, const std::string& text, float yOffset, float timeAnimation,
                      std::function<void()> actionOnDone = nullptr);
};

class TextMeshEffectManager : public Component {
 public:
  Text* textMesh = nullptr;  // the template: a label on a world-space canvas object
  float moveYOffset = 1.0f;
  float timeAnimation = 0.25f;
  int initialPoolSize = 10;

  TextMeshEffectManager();
  ~TextMeshEffectManager() override;

  void DoAnimation(const std::string& text, glm::vec4 color, glm::vec3 startPos);
  void DoAnimation(const std::string& text, glm::vec4 color, glm::vec3 startPos, float yOffset, float time);

  ObjectPool* pool() const { return pool_.get(); }

  void Start() override;

 private:
  std::unique_ptr<ObjectPool> pool_;
};

}  // namespace lurk
