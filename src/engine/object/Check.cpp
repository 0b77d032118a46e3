/*
 * Gives a failed check its log line, locating the object by the names of its transform's
 * ancestors.
 */
#include "engine/object/Check.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace lurk {

std::string ScenePath(const GameObject* object) {
  if (object == nullptr) return "(none)";
  std::vector<const std::string*> names;
  for (const Transform* t = &object->transform(); t != nullptr; t = t->parent()) {
    names.push_back(&t->gameObject().name);
  }
  std::string path;
  // Names were gathered from the object upwards, so reading backwards puts the root first. An
  // unnamed root adds no leading slash.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

void LogFailedCheck(const GameObject* object, std::string_view expected) {
  Log::Errorf("[Check] {}: {}", ScenePath(object), expected);
}

}  // namespace lurk
