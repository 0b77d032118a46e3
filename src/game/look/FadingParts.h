// The stage's walls, obstacles and furniture merged into one mesh (one draw call), each block one
// part of it: which block each part draws and how opaque that part is now. The wall fader writes
// the opacities; the renderer reads them straight from here.
#pragma once

#include <vector>

#include "engine/object/Component.h"

namespace lurk {

class MeshRenderer;

class FadingParts : public Component {
 public:
  // Points `renderer` at the opacities; call once every owner is in.
  void Bind(MeshRenderer& renderer);
  // The part a block draws, or -1.
  int PartOf(const GameObject& block) const;
  int Add(GameObject& block);

  std::vector<GameObject*> owners;  // part i draws owners[i]
  std::vector<float> alpha;         // 1 opaque
};

}  // namespace lurk
