/*
 * Compares a navigation mesh read from a file made ahead with the one built from the stage's
 * geometry at load. Bake produces the file's bytes, the fixture writes them where Resources will
 * find them, and BuildNavMesh either reads them or falls back to building. The two ways are told
 * apart by the log, and their results are compared as raw Detour tile bytes. RemoveData comes
 * before each load from a file, so that an earlier mesh cannot pass for the new one.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../support/ScratchFolder.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBakedFile.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/Resources.h"

namespace lurk {
namespace {

// The id as Resources knows it; the file on disk has ".bytes" added, as BakedPath() does.
constexpr const char* kBakedId = "stages/Baked.nav";

// Two floors, a wall between them with a gap, and a turned crate: both ways of carving obstacles.
class BakedNavMeshTest : public ::testing::Test {
 protected:
  BakedNavMeshTest() {
    NavMeshWorld::Install(world);
    root = world.scene().CreateGameObject("Stage");
    surface = root->AddComponent<NavMeshSurface>();
    Box({0, -0.05f, 0}, {12, 0.1f, 8}, NavMeshSourceKind::Walkable);
    Box({9, -0.05f, 1}, {6, 0.1f, 4}, NavMeshSourceKind::Walkable);
    Box({0, 1.0f, -1.5f}, {0.4f, 2, 5}, NavMeshSourceKind::Obstacle);
    crate = Box({-3, 0.5f, 2}, {1.1f, 1, 1.1f}, NavMeshSourceKind::Obstacle, 30.0f);
    std::filesystem::create_directories(folder.File("stages"));
    // Resource lookups now go to the scratch folder. The roots are static, so the destructor
    // clears them again for later tests.
    Resources::SetRoots({folder.Path()});
  }
  ~BakedNavMeshTest() override { Resources::SetRoots({}); }

  // The box is made a child of root, since Key() collects its sources from root's children. A yaw
  // other than 0 gives a box that is not in line with the axes.
  GameObject* Box(glm::vec3 at, glm::vec3 size, NavMeshSourceKind kind, float yaw = 0.0f) {
    GameObject* o = world.scene().CreateGameObject("Box", &root->transform());
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, yaw, 0});
    NavMeshSource* s = o->AddComponent<NavMeshSource>();
    s->kind = kind;
    s->size = size;
    return o;
  }

  // The Detour tile the surface holds now.
  std::vector<std::uint8_t> Tile() const {
    // With no mesh the result is empty, which is why the tests check that the built bytes are not
    // empty before comparing anything with them.
    if (surface->data() == nullptr) return {};
    const dtNavMesh& mesh = *surface->data()->mesh;
    // The small stage is taken to be a single tile, so tile 0 is the whole mesh. Its bytes are
    // copied out and stay valid after RemoveData.
    const dtMeshTile* t = mesh.getTile(0);
    return {t->data, t->data + t->dataSize};
  }
  std::vector<std::uint8_t> BuiltAtLoad() {
    // An empty id makes the surface build from geometry without looking for a file. It stays empty
    // afterwards, so a test that wants the file must set bakedId again.
    surface->bakedId.clear();
    EXPECT_TRUE(surface->BuildNavMesh());
    return Tile();
  }
  std::string BakedPath() const { return folder.File(std::string(kBakedId) + ".bytes"); }
  void WriteBaked(const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(BakedPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Works out the key from the geometry under root and the surface's settings. A file is accepted
  // only if its key matches, so moving one box is enough to turn the file down.
  std::uint64_t Key() const {
    std::vector<NavMeshSource*> sources;
    root->GetComponentsInChildren<NavMeshSource>(sources);
    return NavMeshKey(CollectNavMeshGeometry(sources), surface->settings);
  }

  World world;
  GameObject* root = nullptr;
  GameObject* crate = nullptr;
  NavMeshSurface* surface = nullptr;
  test::ScratchFolder folder;
};

TEST_F(BakedNavMeshTest, AMeshMadeAheadIsReadAndIsTheMeshBuiltAtLoad) {
  const std::vector<std::uint8_t> built = BuiltAtLoad();
  ASSERT_FALSE(built.empty());
  const int polygons = surface->polygonCount();
  const float area = surface->walkableArea();
  // Taken from the built mesh while it is still in place, to be set against the same query on the
  // mesh read from the file.
  const auto onFloor = world.GetService<NavMeshWorld>()->SamplePosition({8, 0, 1}, 0.2f);

  WriteBaked(surface->Bake());
  surface->RemoveData();
  surface->bakedId = kBakedId;
  LogCapture log;
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains("[NavMesh] read Stage")) << "the file was not used";
  // Without this check a silent fallback would pass the comparisons below, as building again gives
  // the same mesh.
  EXPECT_EQ(log.Count("building"), 0);
  EXPECT_EQ(Tile(), built);
  EXPECT_EQ(surface->polygonCount(), polygons);
  EXPECT_EQ(surface->walkableArea(), area);
  const auto again = world.GetService<NavMeshWorld>()->SamplePosition({8, 0, 1}, 0.2f);
  ASSERT_TRUE(onFloor && again);
  EXPECT_EQ(again->position, onFloor->position);
}

// Whatever is wrong with the file, the stage gets the mesh it would have built, with one line
// naming the file and why.
TEST_F(BakedNavMeshTest, AMissingBrokenForeignOrStaleFileIsBuiltAtLoadWithOneLine) {
  const std::vector<std::uint8_t> built = BuiltAtLoad();
  ASSERT_FALSE(built.empty());
  const std::vector<std::uint8_t> good = surface->Bake();
  // The cases below change byte 8 and the middle byte and cut off 7 bytes, so the file must be
  // long enough for these to lie inside it.
  ASSERT_GT(good.size(), 64u);
  const std::uint64_t key = Key();
  // Changes the Detour header inside the tile and encodes it again with the right key, so the file
  // is sound on the outside and only the header is off. The header is copied out and back because
  // a byte vector does not promise the alignment that dtMeshHeader needs.
  auto withHeader = [&](const std::function<void(dtMeshHeader&)>& change) {
    std::vector<std::uint8_t> tile = built;
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    change(h);
    std::memcpy(tile.data(), &h, sizeof h);
    return NavMeshBakedFile::Encode(key, tile);
  };
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>()> file;  // nothing written when null
    const char* says;
  };
  const Case cases[] = {
      {"missing", nullptr, "no mesh made ahead"},
      {"empty", [] { return std::vector<std::uint8_t>{}; }, "not a navigation mesh file"},
      {"cut short",
       [&] {
         auto b = good;
         b.resize(b.size() - 7);
         return b;
       },
       "says"},
      {"a byte of the mesh changed",
       [&] {
         auto b = good;
         b[b.size() / 2] ^= 0x10;
         return b;
       },
       "checksum"},
      {"another file version",
       [&] {
         auto b = good;
         b[8] = static_cast<std::uint8_t>(NavMeshBakedFile::kVersion + 1);
         return b;
       },
       "file version"},
      {"made from other geometry", [&] { return NavMeshBakedFile::Encode(key ^ 1u, built); },
       "other geometry"},
      {"another Detour version", [&] { return withHeader([](dtMeshHeader& h) { h.version += 1; }); },
       "Detour data version"},
      {"counts that do not fit the data",
       [&] { return withHeader([](dtMeshHeader& h) { h.polyCount += 1; }); }, "its own counts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous case's file; otherwise the "missing" case, which writes nothing,
    // could find one.
    std::filesystem::remove(BakedPath());
    if (c.file) WriteBaked(c.file());
    surface->RemoveData();
    surface->bakedId = kBakedId;
    LogCapture log(LogLevel::Info);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(Tile(), built);
    // One line has to carry both the reason and the word "building", so the fallback neither goes
    // unmentioned nor fills the log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("building"), std::string::npos) << log.Lines()[0].text;
  }
}

TEST_F(BakedNavMeshTest, MovingAnObstacleAfterBakingMakesTheFileStale) {
  WriteBaked(surface->Bake());
  // The file was written with the crate at z = 2. Moving it to z = -2 changes the geometry and so
  // the key, while the file itself stays intact.
  crate->transform().SetPosition({-3, 0.5f, -2});
  const std::vector<std::uint8_t> moved = BuiltAtLoad();
  surface->RemoveData();
  surface->bakedId = kBakedId;
  LogCapture log(LogLevel::Warning);
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains("other geometry"));
  // The crate's new place must show in the mesh, so the result is compared with one built after
  // the move.
  EXPECT_EQ(Tile(), moved);
}

}  // namespace
}  // namespace lurk
