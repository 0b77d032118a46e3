// A navigation surface: builds a navigation mesh from the NavMeshSource boxes among its object's
// descendants (floors walkable, obstacle volumes cut out) and hands it to the NavMeshWorld while it
// is active. Building again replaces the mesh; deactivating or destroying the surface withdraws it.
// With `bakedId` set, a build first looks for that resource: a mesh made ahead of time from the
// same geometry and settings is used as it is, anything else is logged and the mesh built here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/object/Component.h"

namespace lurk {

class NavMeshWorld;
struct NavMeshData;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  NavMeshBuildSettings settings;
  // The resource id of this surface's mesh made ahead of time ("" = always build here).
  std::string bakedId;
  static constexpr std::size_t kMaxBakedBytes = 16u << 20;

  // Builds the mesh now; false (with a log line saying why) when nothing walkable came out of it.
  bool BuildNavMesh();
  void RemoveData();
  // The file a build step writes for `bakedId`: the mesh built from the sources as they are now,
  // with its key. Empty when nothing could be built.
  std::vector<std::uint8_t> Bake() const;

  bool hasData() const { return data_ != nullptr; }
  // Walkable area of the built mesh in m² (0 before a build).
  float walkableArea() const;
  int polygonCount() const;
  const NavMeshData* data() const { return data_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMeshWorld;
  bool ReadBaked(std::uint64_t key, std::vector<std::uint8_t>& tile) const;
  bool Install(const std::vector<std::uint8_t>& tile);
  std::shared_ptr<NavMeshData> data_;
  NavMeshWorld* registeredIn_ = nullptr;
};

}  // namespace lurk
