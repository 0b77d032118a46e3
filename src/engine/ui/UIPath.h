// Finds UI objects by their hierarchy path ("Canvas/MainScreen/PlayButton"), active or not, so
// scripts and tests can name what a player would tap.
#pragma once

#include <string>
#include <string_view>

namespace lurk {

class GameObject;
class Scene;

class UIPath {
 public:
  // The object at the path (first segment: a root object's name), or nullptr.
  static GameObject* Find(const Scene& scene, std::string_view path);
  // The path that finds `object` ("Canvas/Toast/Blocker").
  static std::string Of(const GameObject& object);
};

}  // namespace lurk
