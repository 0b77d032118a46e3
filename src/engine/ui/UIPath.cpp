/*
 * Turns hierarchy paths into objects and back: Find matches the first segment against root names
 * and hands the rest to Transform::Find, while Of climbs the parents and joins their names.
 */
#include "engine/ui/UIPath.h"

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace lurk {

GameObject* UIPath::Find(const Scene& scene, std::string_view path) {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  std::vector<GameObject*> roots;
  scene.RootObjects(roots);
  for (GameObject* root : roots) {
    if (root->IsDestroying() || root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so when this one lacks the rest of the path the loop tries the next.
    if (Transform* t = root->transform().Find(std::string(path.substr(slash + 1)))) {
      if (!t->gameObject().IsDestroying()) return &t->gameObject();
    }
  }
  return nullptr;
}

std::string UIPath::Of(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    path.insert(0, t->gameObject().name + "/");
  }
  return path;
}

}  // namespace lurk
