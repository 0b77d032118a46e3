/*
 * Turns the box sources below a surface's object into one Detour tile, read from a baked resource
 * or built on the spot, and wraps it in a mesh with its query. Both routes meet in Install, which
 * replaces the old mesh and registers the surface with the NavMeshWorld if it is active. Having
 * data and being registered are separate states: disabling only withdraws the surface, while
 * RemoveData also drops the mesh. A build that fails leaves the surface without any mesh,
 * including the previous one.
 */
#include "engine/nav/NavMeshSurface.h"

#include <DetourAlloc.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBakedFile.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/object/GameObject.h"
#include "engine/platform/BoundedRead.h"
#include "engine/platform/Resources.h"

namespace lurk {

namespace {

// Splits each ground polygon into a fan of triangles around its first vertex and sums their areas
// in the XZ plane, so a slope counts by its footprint. A 4 by 3 rectangle gives two triangles of
// 6, together 12.
float PolygonArea(const dtMeshTile& tile) {
  float area = 0.0f;
  for (int i = 0; i < tile.header->polyCount; ++i) {
    const dtPoly& p = tile.polys[i];
    // Off-mesh connections are also stored as polygons but have no surface to measure.
    if (p.getType() != DT_POLYTYPE_GROUND) continue;
    const float* v0 = &tile.verts[p.verts[0] * 3];
    for (int k = 2; k < p.vertCount; ++k) {
      const float* a = &tile.verts[p.verts[k - 1] * 3];
      const float* b = &tile.verts[p.verts[k] * 3];
      area += std::abs((a[0] - v0[0]) * (b[2] - v0[2]) - (b[0] - v0[0]) * (a[2] - v0[2])) * 0.5f;
    }
  }
  return area;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

float NavMeshSurface::walkableArea() const { return data_ ? data_->area : 0.0f; }
int NavMeshSurface::polygonCount() const { return data_ ? data_->polygons : 0; }

bool NavMeshSurface::BuildNavMesh() {
  const auto started = std::chrono::steady_clock::now();
  const std::string& name = gameObject()->name;
  std::vector<NavMeshSource*> sources;
  gameObject()->GetComponentsInChildren<NavMeshSource>(sources);
  const NavMeshGeometry geometry = CollectNavMeshGeometry(sources);
  if (!geometry.anyFloor) {
    Log::Warningf("[NavMesh] {} has no walkable floor to build on", name);
    RemoveData();
    return false;
  }
  std::vector<std::uint8_t> tile;
  const char* how = "built";
  // The key comes from the geometry gathered just now, so a baked tile made from other boxes or
  // settings is rejected. A failed read leaves the tile empty, which leads into the build below.
  if (!bakedId.empty() && ReadBaked(NavMeshKey(geometry, settings), tile)) how = "read";
  if (tile.empty()) {
    NavMeshTileResult built = BuildNavMeshTile(geometry, settings);
    switch (built.status) {
      case NavMeshBuildStatus::Built: tile = std::move(built.tile); break;
      case NavMeshBuildStatus::TooLarge:
        Log::Errorf("[NavMesh] {} spans {}x{} cells, refused", name, built.width, built.height);
        RemoveData();
        return false;
      case NavMeshBuildStatus::NothingWalkable:
        Log::Warningf("[NavMesh] {}: nothing walkable is left after carving out obstacles", name);
        RemoveData();
        return false;
      case NavMeshBuildStatus::Failed:
        Log::Errorf("[NavMesh] {}: {} failed", name, built.failedStep);
        RemoveData();
        return false;
    }
  }
  if (!Install(tile)) return false;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  Log::Debugf("[NavMesh] {} {} {:.2f} ms", how, name, ms);
  return true;
}

// Ignores `bakedId` and always builds, without touching the installed mesh. It gathers and keys
// the geometry exactly as BuildNavMesh does, which is what lets the key match at load.
std::vector<std::uint8_t> NavMeshSurface::Bake() const {
  std::vector<NavMeshSource*> sources;
  gameObject()->GetComponentsInChildren<NavMeshSource>(sources);
  const NavMeshGeometry geometry = CollectNavMeshGeometry(sources);
  NavMeshTileResult built = BuildNavMeshTile(geometry, settings);
  if (built.status != NavMeshBuildStatus::Built) return {};
  return NavMeshBakedFile::Encode(NavMeshKey(geometry, settings), built.tile);
}

bool NavMeshSurface::ReadBaked(std::uint64_t key, std::vector<std::uint8_t>& tile) const {
  const std::string& name = gameObject()->name;
  const std::optional<std::string> path = Resources::Resolve(bakedId, ResourceKind::Text);
  if (!path) {
    Log::Infof("[NavMesh] no mesh made ahead for {} ('{}'): building it now", name, bakedId);
    return false;
  }
  std::string bytes;
  // The cap of 16 MiB (16u << 20 = 16777216 bytes) bounds what a wrong or damaged file can make
  // the read take in.
  const BoundedReadStatus read = ReadBoundedFile(*path, kMaxBakedBytes, bytes);
  if (read != BoundedReadStatus::Ok) {
    Log::Warningf("[NavMesh] {} cannot be read ({}): building {} now", *path,
                  BoundedReadReason(read, kMaxBakedBytes), name);
    return false;
  }
  NavMeshBakedFile::Decoded decoded =
      NavMeshBakedFile::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), key);
  if (decoded.verdict != NavMeshBakedFile::Verdict::Ok) {
    Log::Warningf("[NavMesh] {} is not usable ({}): building {} now", *path, decoded.reason, name);
    return false;
  }
  tile = std::move(decoded.tile);
  return true;
}

// Assembles the new mesh completely in a local object before the old one is replaced; a failing
// step goes through `fail`, which drops the old mesh too.
bool NavMeshSurface::Install(const std::vector<std::uint8_t>& tile) {
  const std::string& name = gameObject()->name;
  auto fail = [&](const char* step) {
    Log::Errorf("[NavMesh] {}: {} failed", name, step);
    RemoveData();
    return false;
  };
  // Detour owns the tile's bytes from here and frees them with the mesh.
  auto* navData = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (navData == nullptr) return fail("navigation data");
  std::memcpy(navData, tile.data(), tile.size());
  const int navDataSize = static_cast<int>(tile.size());

  auto data = std::make_shared<NavMeshData>();
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    return fail("navigation mesh");
  }
  data->query.reset(dtAllocNavMeshQuery());
  // From here the mesh owns the tile bytes, so a failure must not free them again; dropping `data`
  // does it. The 2048 is the query's limit of search nodes.
  if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 2048))) return fail("mesh query");
  data->filter.setIncludeFlags(kNavWalkFlag);
  data->filter.setExcludeFlags(0);
  // The const reference selects Detour's public getTile; the non-const overload is private.
  const dtNavMesh& constMesh = *data->mesh;
  if (const dtMeshTile* meshTile = constMesh.getTile(0); meshTile != nullptr && meshTile->header != nullptr) {
    data->area = PolygonArea(*meshTile);
    data->polygons = meshTile->header->polyCount;
  }

  // Withdraw while `data_` still holds the old mesh, since RemoveSurface compares it with the
  // crowd's mesh. Leaving the list also lets AddSurface append the surface at the end, where the
  // crowd picks its mesh.
  if (registeredIn_ != nullptr) {
    registeredIn_->RemoveSurface(*this);
    registeredIn_ = nullptr;
  }
  data_ = std::move(data);
  // An inactive surface keeps its mesh unregistered until OnEnable.
  if (isActiveAndEnabled()) {
    if (NavMeshWorld* nav = world().GetService<NavMeshWorld>()) {
      nav->AddSurface(*this);
      registeredIn_ = nav;
    }
  }
  return true;
}

// The order matters: with `data_` reset first, RemoveSurface would no longer recognise the crowd's
// mesh and the crowd would go on running on it.
void NavMeshSurface::RemoveData() {
  if (registeredIn_ != nullptr) {
    registeredIn_->RemoveSurface(*this);
    registeredIn_ = nullptr;
  }
  data_.reset();
}

void NavMeshSurface::OnEnable() {
  // Enabling never builds; it only registers a mesh that exists and that Install has not
  // registered already.
  if (data_ == nullptr || registeredIn_ != nullptr) return;
  if (NavMeshWorld* nav = world().GetService<NavMeshWorld>()) {
    nav->AddSurface(*this);
    registeredIn_ = nav;
  }
}

void NavMeshSurface::OnDisable() {
  if (registeredIn_ != nullptr) {
    registeredIn_->RemoveSurface(*this);
    registeredIn_ = nullptr;
  }
}

void NavMeshSurface::OnDestroy() { OnDisable(); }

}  // namespace lurk
