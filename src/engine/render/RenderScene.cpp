/*
 * Keeps one RenderScene per World as a service: For adds it when absent, Find may return null.
 */
#include "engine/render/RenderScene.h"

#include <memory>

#include "engine/app/World.h"

namespace lurk {

RenderScene& RenderScene::For(World& world) {
  if (RenderScene* s = world.GetService<RenderScene>()) return *s;
  return *world.AddOwnedService(std::make_unique<RenderScene>());
}

RenderScene* RenderScene::Find(World& world) { return world.GetService<RenderScene>(); }

}  // namespace lurk
