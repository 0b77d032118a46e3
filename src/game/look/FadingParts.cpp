/*
 * Keeps blocks and opacities in two parallel lists, so one index names a part in both.
 */
#include "game/look/FadingParts.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace lurk {

int FadingParts::Add(GameObject& block) {
  owners.push_back(&block);
  alpha.push_back(1.0f);
  return static_cast<int>(owners.size()) - 1;
}

void FadingParts::Bind(MeshRenderer& renderer) {
  // A raw pointer into the vector: a later Add may move the storage, leaving it dangling.
  renderer.partAlpha = alpha.data();
  renderer.partCount = static_cast<int>(alpha.size());
}

int FadingParts::PartOf(const GameObject& block) const {
  const auto it = std::find(owners.begin(), owners.end(), &block);
  return it == owners.end() ? -1 : static_cast<int>(it - owners.begin());
}

}  // namespace lurk
