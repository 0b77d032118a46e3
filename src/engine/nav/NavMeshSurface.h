// A navigation surface: builds a navigation mesh from the NavMeshSource boxes among its object's
// descendants (floors walkable, obstacle volumes cut out) and hands it to the NavMeshWorld while it
// is active. Building again replaces the mesh; deactivating or destroying the surface withdraws it.
#pragma once

#include <memory>
#include <string>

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

  // Builds the mesh now; false (with a log line saying why) when nothing walkable came out of it.
  bool BuildNavMesh();
  void RemoveData();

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
  std::shared_ptr<NavMeshData> data_;
  NavMeshWorld* registeredIn_ = nullptr;
};

}  // namespace lurk
