/*
 * Loads small stages and checks what the setup routine makes of them: the walkable surface, the
 * crew's routes, the spawn points and the vents with their chains. Loading creates the objects,
 * and the routine then fills the lists over several frames, so tests start it, step the world past
 * its half-second wait and only then read the results. The vent trigger test runs on a loaded
 * stage without that routine. The last two tests build route lists by hand and check how stops are
 * picked by tag or at random.
 */
#include "game/gameplay/StageConfig.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventDispatcher.h"
#include "game/core/MessageTeleport.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/StageFixture.h"
#include "game/gameplay/StageLoader.h"

namespace lurk {
namespace {

// A world with one stage loaded, from a file or from JSON text. Nothing is initialised yet: a test
// calls Init and then steps the world itself.
struct LoadedStage : StageWorld {
  explicit LoadedStage(const std::string& file) {
    const StageLoadResult r = StageLoader::LoadFile(world.scene(), StageAssetPath(file));
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
    // in a constructor. After a failed load config may be null, so a test that could meet this
    // checks it first.
    EXPECT_TRUE(r.ok()) << r.error;
    root = r.root;
    config = root != nullptr ? root->GetComponent<StageConfig>() : nullptr;
  }
  explicit LoadedStage(const std::string& text, const char* name) {
    const StageLoadResult r = StageLoader::LoadText(world.scene(), text, name);
    EXPECT_TRUE(r.ok()) << r.error;
    root = r.root;
    config = root != nullptr ? root->GetComponent<StageConfig>() : nullptr;
  }
  // Starts the setup as a routine on the config itself. Its first part runs before this returns;
  // the rest needs world steps.
  RoutineHandle Init() { return config->StartRoutine(config->DoInit()); }
  GameObject* root = nullptr;
  StageConfig* config = nullptr;
};

TEST(StageConfigTest, DoInitBuildsMeshesThenWaitsThenCollectsRoutesAndVents) {
  LoadedStage s("Test_Portals.json");
  ASSERT_NE(s.config, nullptr);
  const RoutineHandle init = s.Init();
  EXPECT_TRUE(s.nav.hasMesh());  // the first surface is built at once
  s.world.StepFrames(2);
  EXPECT_TRUE(s.config->EnemySchedules().empty());  // still in the half-second wait
  s.world.StepSeconds(0.5f);
  s.world.StepFrames(3);
  EXPECT_FALSE(s.world.routines().IsRunning(init));
  ASSERT_TRUE(s.config->initDone());

  ASSERT_EQ(s.config->EnemySchedules().size(), 4u);
  EXPECT_EQ(s.config->EnemySchedules()[3]->Schedules()[0]->gameObject()->tag, "D1");
  ASSERT_EQ(s.config->portals.size(), 3u);
  // A vent's place in the list equals its portIndex, which is what lets the chains below be
  // checked by plain index.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.config->portals[static_cast<std::size_t>(i)]->portIndex, i);
  EXPECT_EQ(s.config->surface.size(), 1u);
  EXPECT_GT(s.config->surface[0]->walkableArea(), 100.0f);

  // The chain wraps: walking into vent 2 asks for 3, which is vent 0.
  EXPECT_EQ(s.config->GetNextPortal(2 + 1), s.config->portals[0]);
  EXPECT_EQ(s.config->GetNextPortal(0 + 1), s.config->portals[1]);
  // In C++ -1 % 3 is -1, so going back from vent 0 to the last vent takes more than a bare
  // remainder.
  EXPECT_EQ(s.config->GetNextPortal(-1), s.config->portals[2]);

  // Four routes over two crew starts: members 0 and 2 start at the first, 1 and 3 at the second.
  const auto& spawns = s.config->SpawnPoints();
  ASSERT_EQ(spawns.size(), 3u);
  // The first spawn point is not a crew start, hence the size minus one here and the 1 + in the
  // loop. With two crew starts, member 3 gets 1 + 3 % 2 = 2, the last entry.
  const std::size_t crewStarts = spawns.size() - 1;
  const glm::vec3 expected[] = {{-7, 0, 3.5f}, {7, 0, -3.5f}, {-7, 0, 3.5f}, {7, 0, -3.5f}};
  for (std::size_t i = 0; i < s.config->EnemySchedules().size(); ++i) {
    EXPECT_EQ(spawns[1 + i % crewStarts]->position(), expected[i]) << "crew member " << i;
  }
}

TEST(StageConfigTest, EachVentLeadsAlongItsOwnNetworkOnly) {
  // Networks 0, 1, 0, 1, 1 (vent 4 names none: the first network, as in files written before
  // networks); the chain of each network wraps.
  const std::string portals = R"([
      { "portIndex": 0, "position": [-4, 0, -4], "network": 0 },
      { "portIndex": 1, "position": [4, 0, -4], "network": 1 },
      { "portIndex": 2, "position": [-4, 0, 4], "network": 0 },
      { "portIndex": 3, "position": [4, 0, 4], "network": 1 },
      { "portIndex": 4, "position": [0, 0, -4] }])";
  // The pieces of JSON are, in order, the surfaces, the routes, the spawn points and the vents.
  LoadedStage s(MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", R"([{ "points": [
      { "tag": "A", "position": [-3, 0, -3], "scheduleType": "WORK", "time": 2 } ] }])",
                          R"([[0, 0, 0], [2, 0, 0]])", portals),
                "networks");
  s.Init();
  s.world.StepSeconds(1.0f);
  ASSERT_TRUE(s.config->initDone());
  ASSERT_EQ(s.config->portals.size(), 5u);
  // Two separate rings: 0 to 2 to 4 and back to 0, and 1 to 3 and back to 1. Vent 4, without a
  // network of its own, closes the first ring.
  const std::pair<int, int> next[] = {{0, 2}, {2, 4}, {4, 0}, {1, 3}, {3, 1}};
  for (const auto& [from, to] : next) {
    SCOPED_TRACE(from);
    const InteractPortal* p = s.config->GetNextPortalInNetwork(from);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->portIndex, to);
    EXPECT_EQ(p->network, s.config->portals[static_cast<std::size_t>(from)]->network);
  }
  // An unknown number gives null here, whereas GetNextPortal wraps it round.
  EXPECT_EQ(s.config->GetNextPortalInNetwork(5), nullptr) << "no vent has that number";
  EXPECT_EQ(s.config->GetNextPortalInNetwork(-1), nullptr);
  // The plain chain still runs over every vent, whatever its network.
  EXPECT_EQ(s.config->GetNextPortal(0 + 1), s.config->portals[1]);
}

TEST(StageConfigTest, AStageWithoutVentsHasNoNextVent) {
  LoadedStage s("Test_Small.json");
  s.Init();
  s.world.StepSeconds(1.0f);
  ASSERT_TRUE(s.config->initDone());
  EXPECT_TRUE(s.config->portals.empty());
  // With no vents there is no size to wrap by, as a remainder by zero is undefined, so null is the
  // only answer and callers have to expect it.
  EXPECT_EQ(s.config->GetNextPortal(0), nullptr);
  EXPECT_EQ(s.config->GetNextPortal(1), nullptr);
  EXPECT_EQ(s.config->GetNextPortalInNetwork(0), nullptr);
}

TEST(StageConfigTest, DoInitStopsWithTheStagesErrors) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The first stage has no surface; the second has one but no routes, so it gets past the first
  // check and stops at the next.
  const Case cases[] = {
      {MiniStage("[]"), "Mini => NavMeshSurface is not exist in children!!!"},
      {MiniStage(R"([{ "center": [0, 0, 0], "size": [10, 10] }])", "[]"),
       "Please add enemy schedule in this level!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Created before the stage, so it also hears errors logged while loading. The load itself has
    // to succeed: the message comes from the setup routine.
    LogCapture log(LogLevel::Error);
    LoadedStage s(c.text, "mini");
    const RoutineHandle init = s.Init();
    s.world.StepSeconds(1.0f);
    // The routine ends early instead of waiting on, and initDone stays false. That flag is how a
    // finished setup is told from an aborted one.
    EXPECT_FALSE(s.world.routines().IsRunning(init));
    EXPECT_FALSE(s.config->initDone());
    EXPECT_EQ(log.Count(c.message), 1);
    EXPECT_TRUE(s.config->portals.empty());  // it stopped before the vents
  }
}

TEST(StageConfigTest, VentsPostTheirNumberAndPositionWhenThePlayerWalksIn) {
  LoadedStage s(MiniStage(), "mini");
  std::vector<MessageTeleport> posts;
  // The address of posts serves as the listener's identity.
  const EventCallback onTeleport(&posts, [&posts](const Payload& p) {
    if (const MessageTeleport* m = p.Get<MessageTeleport>()) posts.push_back(*m);
  });
  EventDispatcher::Instance().RegisterListener(EventID::OnTeleport, onTeleport);

  auto walker = [&](const char* name, int layer, glm::vec3 at, RigidbodyType type) {
    GameObject* o = s.world.scene().CreateGameObject(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<Rigidbody>()->bodyType = type;
    o->AddComponent<CapsuleCollider>()->radius = 0.45f;
    return o;
  };
  GameObject* crew = walker("Crew", GameLayers::Enemy, {4, 0, -2}, RigidbodyType::Kinematic);
  GameObject* player = walker("Player", GameLayers::Player, {2, 0, -4}, RigidbodyType::Dynamic);
  s.world.StepFrames(3);
  // The crew member is put right onto the vent and left there for three frames, so the silence
  // comes from its layer and not from a missed contact.
  crew->transform().SetPosition({4, 0, -4});  // crew walk over vents without using them
  s.world.StepFrames(3);
  EXPECT_TRUE(posts.empty());

  // From x = 2 at 4 m/s for half a second the player covers 2 m and stops at the vent's centre, x
  // = 4.
  player->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
  s.world.StepSeconds(0.5f);
  player->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  s.world.StepSeconds(0.5f);
  ASSERT_EQ(posts.size(), 1u);  // once on the way in, not while standing in it
  EXPECT_EQ(posts[0].index, 0);
  EXPECT_EQ(posts[0].position, glm::vec3(4, 0, -4));
  // The dispatcher is shared beyond this test, and the callback refers to the local posts, so it
  // has to be removed before they go.
  EventDispatcher::Instance().RemoveListener(EventID::OnTeleport, onTeleport);
}

TEST(ScheduleListTest, ConfigTakesTheFirstStopOfEachMissionTag) {
  StageWorld w;
  GameObject* group = w.world.scene().CreateGameObject("Group");
  // The whole group is inactive, so the search for stops must also find inactive objects.
  group->SetActive(false);
  auto point = [&](const char* tag, float x) {
    GameObject* o = w.world.scene().CreateGameObject(std::string("P") + tag, &group->transform());
    o->tag = tag;
    o->transform().SetPosition({x, 0, 0});
    return o->AddComponent<SchedulePoint>();
  };
  SchedulePoint* a = point("A", 1);
  point("B", 2);
  SchedulePoint* c = point("C", 3);
  point("A", 4);  // a second A is never taken
  GameObject* listObject = w.world.scene().CreateGameObject("Route", &group->transform());
  ScheduleList* list = listObject->AddComponent<ScheduleList>();

  // The result follows the order of the missions, not that of the scene: C comes before A. X
  // matches no stop, is logged and skipped, and leaves no gap in the list.
  list->missions = {"C", "X", "A"};
  {
    LogCapture log(LogLevel::Error);
    list->Config();
    EXPECT_TRUE(log.Contains("GO with Tag -> X isn't exist in project. Please add it!!!"));
  }
  EXPECT_EQ(list->Schedules(), (std::vector<SchedulePoint*>{c, a}));

  list->missions.clear();
  {
    LogCapture log(LogLevel::Error);
    list->Config();  // logs and keeps the stops it has
    // The log names the route by its path in the scene, so that the faulty list can be found.
    EXPECT_EQ(log.Count("[Check] Group/Route: Route has no any mission tag. Please add it again!!!"), 1);
  }
  EXPECT_EQ(list->Schedules(), (std::vector<SchedulePoint*>{c, a}));

  // A random pick of 0 (any count) over more stops than it needs takes 3 to 6 of them.
  list->randomMissionCount = 0;
  list->RandomConfig();
  // Only four stops exist, so the upper bound here is 4.
  EXPECT_GE(list->Schedules().size(), 3u);
  EXPECT_LE(list->Schedules().size(), 4u);
  for (std::size_t i = 0; i < list->Schedules().size(); ++i) {
    // The missions were emptied above, so these tags were written by the random pick itself. It
    // keeps both lists in step, index by index.
    EXPECT_EQ(list->missions[i], list->Schedules()[i]->gameObject()->tag);
  }
  // A count other than 0 is taken as it stands, even below the 3 that a free pick takes at least.
  list->randomMissionCount = 2;
  list->RandomConfig();
  EXPECT_EQ(list->Schedules().size(), 2u);
}

TEST(ScheduleListTest, RandomConfigWithOnlyTwoStopsTakesBoth) {
  StageWorld w;
  GameObject* group = w.world.scene().CreateGameObject("Group");
  for (const char* tag : {"A", "B"}) {
    GameObject* o = w.world.scene().CreateGameObject(tag, &group->transform());
    o->tag = tag;
    o->AddComponent<SchedulePoint>();
  }
  group->SetActive(false);
  ScheduleList* list =
      w.world.scene().CreateGameObject("Route", &group->transform())->AddComponent<ScheduleList>();
  // A free pick wants at least 3 stops, but only two exist: it has to settle for both and come to
  // an end.
  list->randomMissionCount = 0;
  list->RandomConfig();
  ASSERT_EQ(list->Schedules().size(), 2u);
  std::vector<std::string> tags = list->missions;
  // The pick may come in either order, so the tags are sorted before they are compared.
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace lurk
