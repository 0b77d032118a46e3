#include "engine/nav/NavMeshSurface.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/object/GameObject.h"

namespace lurk {

namespace {

constexpr unsigned short kWalkFlag = 1;

// The eight corners of a source box in world space.
std::array<glm::vec3, 8> Corners(const NavMeshSource& s) {
  const Transform& t = s.gameObject()->transform();
  const glm::vec3 h = glm::abs(s.size) * 0.5f;
  std::array<glm::vec3, 8> out{};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local =
        s.center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    out[static_cast<std::size_t>(i)] = t.TransformPoint(local);
  }
  return out;
}

struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
            unsigned char area) {
    const int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3* p : {&a, &b, &c, &d}) {
      verts.push_back(p->x);
      verts.push_back(p->y);
      verts.push_back(p->z);
    }
    // Counter-clockwise seen from above, so an upward face counts as walkable.
    tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    areas.insert(areas.end(), {area, area});
  }
};

// Recast's triangle winding: walkable if the normal points up. Faces are added both ways round for
// obstacles (their areas are null anyway) and upward for floors.
void AddFloor(Geometry& g, const std::array<glm::vec3, 8>& c) {
  // The top face (corners with the y bit set: 2, 3, 6, 7), a hair lower so that a floor on a cell
  // boundary is not rounded up into the next cell.
  const glm::vec3 down(0.0f, 1e-3f, 0.0f);
  g.Quad(c[2] - down, c[3] - down, c[7] - down, c[6] - down, RC_WALKABLE_AREA);
}

void AddObstacle(Geometry& g, const std::array<glm::vec3, 8>& c) {
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4},
                           {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
  for (const auto& f : faces) {
    g.Quad(c[static_cast<std::size_t>(f[0])], c[static_cast<std::size_t>(f[1])],
           c[static_cast<std::size_t>(f[2])], c[static_cast<std::size_t>(f[3])], RC_NULL_AREA);
  }
}

struct RecastObjects {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastObjects() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

float PolygonArea(const dtMeshTile& tile) {
  float area = 0.0f;
  for (int i = 0; i < tile.header->polyCount; ++i) {
    const dtPoly& p = tile.polys[i];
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

  Geometry geo;
  std::vector<std::array<glm::vec3, 8>> obstacles;
  glm::vec3 bmin(1e30f), bmax(-1e30f);
  bool anyFloor = false;
  for (NavMeshSource* s : sources) {
    if (!s->isActiveAndEnabled()) continue;
    const auto c = Corners(*s);
    for (const glm::vec3& p : c) {
      bmin = glm::min(bmin, p);
      bmax = glm::max(bmax, p);
    }
    if (s->kind == NavMeshSourceKind::Walkable) {
      AddFloor(geo, c);
      anyFloor = true;
    } else {
      AddObstacle(geo, c);
      obstacles.push_back(c);
    }
  }
  if (!anyFloor) {
    Log::Warningf("[NavMesh] {} has no walkable floor to build on", name);
    RemoveData();
    return false;
  }

  const NavMeshBuildSettings& s = settings;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea);
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // Bounds on whole cells, so a floor at y = 0 is a cell boundary and the mesh lies exactly on it.
  const float pad = cfg.cs * static_cast<float>(cfg.walkableRadius + 2);
  cfg.bmin[0] = std::floor((bmin.x - pad) / cfg.cs) * cfg.cs;
  cfg.bmin[1] = std::floor(bmin.y / cfg.ch) * cfg.ch - 4.0f * cfg.ch;
  cfg.bmin[2] = std::floor((bmin.z - pad) / cfg.cs) * cfg.cs;
  cfg.bmax[0] = bmax.x + pad;
  cfg.bmax[1] = bmax.y + s.agentHeight + 1.0f;
  cfg.bmax[2] = bmax.z + pad;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
    Log::Errorf("[NavMesh] {} spans {}x{} cells, refused", name, cfg.width, cfg.height);
    RemoveData();
    return false;
  }

  rcContext ctx(false);
  RecastObjects rc;
  auto fail = [&](const char* step) {
    Log::Errorf("[NavMesh] {}: {} failed", name, step);
    RemoveData();
    return false;
  };
  rc.solid = rcAllocHeightfield();
  if (rc.solid == nullptr ||
      !rcCreateHeightfield(&ctx, *rc.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("heightfield");
  }
  const int nverts = static_cast<int>(geo.verts.size() / 3);
  const int ntris = static_cast<int>(geo.tris.size() / 3);
  // Floors only count where they are flat enough; obstacle faces stay null.
  std::vector<unsigned char> slopeOk(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.verts.data(), nverts, geo.tris.data(), ntris,
                          slopeOk.data());
  for (int i = 0; i < ntris; ++i) {
    if (geo.areas[static_cast<std::size_t>(i)] == RC_NULL_AREA)
      slopeOk[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  }
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), slopeOk.data(), ntris, *rc.solid,
                            cfg.walkableClimb)) {
    return fail("rasterisation");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rc.solid);
  // No ledge filter: stage floors are flat, and their edges are kept at the agents' radius by the
  // erosion below (the ledge filter would add one more cell).
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rc.solid);

  rc.chf = rcAllocCompactHeightfield();
  if (rc.chf == nullptr ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rc.solid, *rc.chf)) {
    return fail("compact heightfield");
  }
  // Obstacles are volumes: whatever lies inside one is not walkable, whatever its faces left.
  for (const auto& c : obstacles) {
    float lo = c[0].y, hi = c[0].y;
    for (const glm::vec3& p : c) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    const float ymin = lo - cfg.ch * 2.0f;
    const float ymax = hi + cfg.ch * 2.0f;
    const bool axisAligned = std::abs(c[1].z - c[0].z) < 1e-4f && std::abs(c[4].x - c[0].x) < 1e-4f;
    if (axisAligned) {
      float omin[3] = {c[0].x, ymin, c[0].z}, omax[3] = {c[0].x, ymax, c[0].z};
      for (const glm::vec3& p : c) {
        omin[0] = std::min(omin[0], p.x);
        omin[2] = std::min(omin[2], p.z);
        omax[0] = std::max(omax[0], p.x);
        omax[2] = std::max(omax[2], p.z);
      }
      rcMarkBoxArea(&ctx, omin, omax, RC_NULL_AREA, *rc.chf);
    } else {
      const float poly[12] = {c[0].x, ymin, c[0].z, c[1].x, ymin, c[1].z,
                              c[5].x, ymin, c[5].z, c[4].x, ymin, c[4].z};
      rcMarkConvexPolyArea(&ctx, poly, 4, ymin, ymax, RC_NULL_AREA, *rc.chf);
    }
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rc.chf)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *rc.chf)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *rc.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
  rc.cset = rcAllocContourSet();
  if (rc.cset == nullptr ||
      !rcBuildContours(&ctx, *rc.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rc.cset)) {
    return fail("contours");
  }
  rc.pmesh = rcAllocPolyMesh();
  if (rc.pmesh == nullptr || !rcBuildPolyMesh(&ctx, *rc.cset, cfg.maxVertsPerPoly, *rc.pmesh))
    return fail("polygons");
  rc.dmesh = rcAllocPolyMeshDetail();
  if (rc.dmesh == nullptr || !rcBuildPolyMeshDetail(&ctx, *rc.pmesh, *rc.chf, cfg.detailSampleDist,
                                                    cfg.detailSampleMaxError, *rc.dmesh)) {
    return fail("detail mesh");
  }
  if (rc.pmesh->npolys == 0) {
    Log::Warningf("[NavMesh] {}: nothing walkable is left after carving out obstacles", name);
    RemoveData();
    return false;
  }
  for (int i = 0; i < rc.pmesh->npolys; ++i) {
    rc.pmesh->flags[i] = rc.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = rc.pmesh->verts;
  params.vertCount = rc.pmesh->nverts;
  params.polys = rc.pmesh->polys;
  params.polyAreas = rc.pmesh->areas;
  params.polyFlags = rc.pmesh->flags;
  params.polyCount = rc.pmesh->npolys;
  params.nvp = rc.pmesh->nvp;
  params.detailMeshes = rc.dmesh->meshes;
  params.detailVerts = rc.dmesh->verts;
  params.detailVertsCount = rc.dmesh->nverts;
  params.detailTris = rc.dmesh->tris;
  params.detailTriCount = rc.dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, rc.pmesh->bmin);
  rcVcopy(params.bmax, rc.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return fail("navigation data");

  auto data = std::make_shared<NavMeshData>();
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    return fail("navigation mesh");
  }
  data->query.reset(dtAllocNavMeshQuery());
  if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), 2048))) return fail("mesh query");
  data->filter.setIncludeFlags(kWalkFlag);
  data->filter.setExcludeFlags(0);
  const dtNavMesh& constMesh = *data->mesh;
  if (const dtMeshTile* tile = constMesh.getTile(0); tile != nullptr && tile->header != nullptr) {
    data->area = PolygonArea(*tile);
    data->polygons = tile->header->polyCount;
  }

  if (registeredIn_ != nullptr) {
    registeredIn_->RemoveSurface(*this);
    registeredIn_ = nullptr;
  }
  data_ = std::move(data);
  if (isActiveAndEnabled()) {
    if (NavMeshWorld* nav = world().GetService<NavMeshWorld>()) {
      nav->AddSurface(*this);
      registeredIn_ = nav;
    }
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  Log::Debugf("[NavMesh] Build {} {:.2f} ms", name, ms);
  return true;
}

void NavMeshSurface::RemoveData() {
  if (registeredIn_ != nullptr) {
    registeredIn_->RemoveSurface(*this);
    registeredIn_ = nullptr;
  }
  data_.reset();
}

void NavMeshSurface::OnEnable() {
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
