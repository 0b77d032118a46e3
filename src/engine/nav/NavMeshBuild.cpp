/*
 * Turns the scene's navigation boxes into one tile of Detour data. CollectNavMeshGeometry flattens
 * the active sources into triangles, bounds and obstacle corners; NavMeshKey hashes that geometry
 * with the settings, and BuildNavMeshTile runs the same two through Recast and then Detour.
 * Whatever changes the tile must therefore also change the key, through a hashed value or
 * kBuildRevision. The Recast steps depend on each other's output and on their order, and a step
 * that fails ends the build with its name in the result.
 */
#include "engine/nav/NavMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshSource.h"
#include "engine/object/GameObject.h"

namespace lurk {

namespace {

// Bumped whenever the gathering or the Recast steps below change what a given scene builds.
constexpr std::uint32_t kBuildRevision = 1;

// The eight corners of a source box in world space.
std::array<glm::vec3, 8> Corners(const NavMeshSource& s) {
  const Transform& t = s.gameObject()->transform();
  // A negative size would mirror the box and swap the corners that AddFloor and AddObstacle pick
  // by number.
  const glm::vec3 h = glm::abs(s.size) * 0.5f;
  std::array<glm::vec3, 8> out{};
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of the index picks x, bit 1 y and bit 2 z: corner 5 (binary 101) is +x, -y, +z.
    const glm::vec3 local =
        s.center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    out[static_cast<std::size_t>(i)] = t.TransformPoint(local);
  }
  return out;
}

void Quad(NavMeshGeometry& g, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          unsigned char area) {
  const int base = static_cast<int>(g.verts.size() / 3);
  for (const glm::vec3* p : {&a, &b, &c, &d}) {
    g.verts.push_back(p->x);
    g.verts.push_back(p->y);
    g.verts.push_back(p->z);
  }
  // Counter-clockwise seen from above, so an upward face counts as walkable.
  g.tris.insert(g.tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  g.areas.insert(g.areas.end(), {area, area});
}

// Recast's triangle winding: walkable if the normal points up. Faces are added both ways round for
// obstacles (their areas are null anyway) and upward for floors.
void AddFloor(NavMeshGeometry& g, const std::array<glm::vec3, 8>& c) {
  // The top face (corners with the y bit set: 2, 3, 6, 7), a hair lower so that a floor on a cell
  // boundary is not rounded up into the next cell.
  const glm::vec3 down(0.0f, 1e-3f, 0.0f);
  Quad(g, c[2] - down, c[3] - down, c[7] - down, c[6] - down, RC_WALKABLE_AREA);
}

void AddObstacle(NavMeshGeometry& g, const std::array<glm::vec3, 8>& c) {
  // Corner numbers of the faces at -z, +z, -x, +x, -y and +y in the box's own axes, each in ring
  // order for Quad.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4},
                           {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
  for (const auto& f : faces) {
    Quad(g, c[static_cast<std::size_t>(f[0])], c[static_cast<std::size_t>(f[1])],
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

// FNV-1a over the bytes of the values, in order.
struct KeyHash {
  std::uint64_t h = 14695981039346656037ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes raw bytes, so it suits plain numbers only: padding inside a struct could make equal
  // values hash differently.
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  template <typename T>
  void List(const std::vector<T>& v) {
    // The length goes first so that items moving from one list to the next change the key.
    Value(static_cast<std::uint64_t>(v.size()));
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
};

}  // namespace

NavMeshGeometry CollectNavMeshGeometry(const std::vector<NavMeshSource*>& sources) {
  NavMeshGeometry geo;
  for (NavMeshSource* s : sources) {
    if (!s->isActiveAndEnabled()) continue;
    const auto c = Corners(*s);
    for (const glm::vec3& p : c) {
      geo.bmin = glm::min(geo.bmin, p);
      geo.bmax = glm::max(geo.bmax, p);
    }
    if (s->kind == NavMeshSourceKind::Walkable) {
      AddFloor(geo, c);
      geo.anyFloor = true;
    } else {
      AddObstacle(geo, c);
      geo.obstacles.push_back(c);
    }
  }
  return geo;
}

std::uint64_t NavMeshKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  KeyHash k;
  k.Value(kBuildRevision);
  k.Value(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
  // The size of a polygon reference depends on how Detour was configured and alters the layout of
  // the tile's links.
  k.Value(static_cast<std::uint32_t>(sizeof(dtPolyRef)));
  k.Value(settings.agentRadius);
  k.Value(settings.agentHeight);
  k.Value(settings.agentMaxClimb);
  k.Value(settings.agentMaxSlope);
  k.Value(settings.cellSize);
  k.Value(settings.cellHeight);
  k.Value(settings.minRegionArea);
  k.Value(settings.mergeRegionArea);
  k.Value(settings.maxEdgeLength);
  k.Value(settings.maxSimplificationError);
  k.List(geometry.verts);
  k.List(geometry.tris);
  k.List(geometry.areas);
  k.Value(static_cast<std::uint64_t>(geometry.obstacles.size()));
  for (const auto& c : geometry.obstacles) {
    for (const glm::vec3& p : c) {
      k.Value(p.x);
      k.Value(p.y);
      k.Value(p.z);
    }
  }
  return k.h;
}

NavMeshTileResult BuildNavMeshTile(const NavMeshGeometry& geo, const NavMeshBuildSettings& s) {
  NavMeshTileResult out;
  if (!geo.anyFloor) {
    out.status = NavMeshBuildStatus::NothingWalkable;
    return out;
  }
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down. With
  // a cell height of 0.2, a climb of 0.5 is 2.5 cells and counts as 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  // The slack keeps a quotient that float error pushed just over a whole number from costing one
  // more cell: 2.00001 gives 2, not 3.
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
  // With cells of 0.25 and a radius of 2 cells the pad is 1.0; a lowest x of -5.1 gives -6.1,
  // which is cell -24.4, floored to -25, so the bound is -6.25.
  cfg.bmin[0] = std::floor((geo.bmin.x - pad) / cfg.cs) * cfg.cs;
  cfg.bmin[1] = std::floor(geo.bmin.y / cfg.ch) * cfg.ch - 4.0f * cfg.ch;
  cfg.bmin[2] = std::floor((geo.bmin.z - pad) / cfg.cs) * cfg.cs;
  cfg.bmax[0] = geo.bmax.x + pad;
  cfg.bmax[1] = geo.bmax.y + s.agentHeight + 1.0f;
  cfg.bmax[2] = geo.bmax.z + pad;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  out.width = cfg.width;
  out.height = cfg.height;
  // Limits the total to 16 million columns rather than each side; multiplied as long long because
  // the int product could overflow.
  if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
    out.status = NavMeshBuildStatus::TooLarge;
    return out;
  }

  rcContext ctx(false);
  RecastObjects rc;
  auto fail = [&](const char* step) {
    out.status = NavMeshBuildStatus::Failed;
    out.failedStep = step;
    return out;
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
    // An obstacle's level top passes the slope test, so its area is put back to null here.
    if (geo.areas[static_cast<std::size_t>(i)] == RC_NULL_AREA)
      slopeOk[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  }
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), slopeOk.data(), ntris, *rc.solid,
                            cfg.walkableClimb)) {
    return fail("rasterisation");
  }
  // This can make an obstacle's top walkable again when it is within climbing height of the floor;
  // the volume marking below clears it.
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
  for (const auto& c : geo.obstacles) {
    float lo = c[0].y, hi = c[0].y;
    for (const glm::vec3& p : c) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    // Two cells of margin catch surfaces that rounding to cells moved past the box: with cells of
    // 0.2, a box from 0 to 1 is marked from -0.4 to 1.4.
    const float ymin = lo - cfg.ch * 2.0f;
    const float ymax = hi + cfg.ch * 2.0f;
    // Tests that the box's x edge has no z part and its z edge no x part. A half turn or a tilt
    // about x passes as well, so the extents are taken over all eight corners.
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
      // The four lower corners in ring order 0, 1, 5, 4; in number order the outline would cross
      // itself.
      const float poly[12] = {c[0].x, ymin, c[0].z, c[1].x, ymin, c[1].z,
                              c[5].x, ymin, c[5].z, c[4].x, ymin, c[4].z};
      rcMarkConvexPolyArea(&ctx, poly, 4, ymin, ymax, RC_NULL_AREA, *rc.chf);
    }
  }
  // Has to follow the obstacle marking, so that the agent's radius is also kept clear around
  // obstacles.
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
  // Erosion can use up a floor narrower than twice the radius; that counts as nothing to walk on,
  // not as a failed step.
  if (rc.pmesh->npolys == 0) {
    out.status = NavMeshBuildStatus::NothingWalkable;
    return out;
  }
  for (int i = 0; i < rc.pmesh->npolys; ++i) {
    // Detour's default filter skips polygons whose flags are 0, so the walk flag is what makes one
    // reachable.
    rc.pmesh->flags[i] = rc.pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;
  }

  dtNavMeshCreateParams params{};
  // These pointers are borrowed from rc, and dtCreateNavMeshData copies from them, so rc must
  // outlive the call.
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
  // Detour allocated the buffer, so it is copied and then given back through dtFree.
  out.tile.assign(navData, navData + navDataSize);
  dtFree(navData);
  out.status = NavMeshBuildStatus::Built;
  return out;
}

}  // namespace lurk
