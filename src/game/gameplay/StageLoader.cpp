/*
 * Turns the JSON text of a stage into a live object tree in two phases. Read checks the document
 * into a plain Template and throws BadField at the first fault; only afterwards does Build create
 * objects, so a refused document leaves the scene untouched. LoadText joins the two and activates
 * the finished tree last, while LoadFile and LoadResource fetch the text and pass it on. A refusal
 * reaches the caller as a result with an error text, not as an exception.
 */
#include "game/gameplay/StageLoader.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/BoundedRead.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SaveNodeJson.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/InteractPortal.h"
#include "game/gameplay/ScheduleList.h"
#include "game/gameplay/SchedulePoint.h"
#include "game/gameplay/StageConfig.h"
#include "game/gameplay/StageProps.h"
#include "game/look/StageThemes.h"

namespace lurk {

namespace {

constexpr float kMaxCoordinate = 1000.0f;  // metres from the stage origin
constexpr float kMaxSize = 500.0f;
constexpr float kMaxTime = 3600.0f;
// List applies this before a caller walks the items, so the reading loops need no limit of their
// own.
constexpr std::size_t kMaxItems = 512;  // per list
// The navigation build rasterises every floor, wall and obstacle cell by cell, so the limit is on
// their footprints added up, not per box: overlapping boxes each within the size limit would
// otherwise take minutes. 16 million cells of 0.2 m is as much as the largest grid the build takes.
constexpr double kMaxStageCells = 16'000'000.0;

// Thrown by the readers through Bad and caught in LoadText, where its message becomes the error of
// the result.
struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Because this never returns, a reader may use a value straight after its check, as Req does when
// it dereferences f.
[[noreturn]] void Bad(const std::string& path, const std::string& problem) {
  throw BadField(path + ": " + problem);
}

std::string Found(const SaveNode& n) { return std::string("found ") + SaveNode::KindName(n.GetKind()); }

// ---- strict readers: every value is checked where it is read, and named by its path ----

const SaveNode* Opt(const SaveNode& record, std::string_view name) {
  // An explicit null counts as absent: an optional field then takes its default, and Req reports a
  // required one as missing.
  const SaveNode* f = record.Find(name);
  return f != nullptr && !f->IsNull() ? f : nullptr;
}

const SaveNode& Req(const SaveNode& record, std::string_view name, const std::string& path) {
  const SaveNode* f = Opt(record, name);
  if (f == nullptr) Bad(path, "missing");
  return *f;
}

// Join and At together spell the place of a value, for example schedules[2].points[0].tag; an
// empty path yields just the name.
std::string Join(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}
std::string At(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

const std::vector<SaveNode>& List(const SaveNode& n, const std::string& path) {
  if (!n.IsList()) Bad(path, "expected a list, " + Found(n));
  if (n.Items().size() > kMaxItems)
    Bad(path, fmt::format("{} entries, at most {} allowed", n.Items().size(), kMaxItems));
  return n.Items();
}

void Record(const SaveNode& n, const std::string& path) {
  if (!n.IsRecord()) Bad(path, "expected an object, " + Found(n));
}

float Number(const SaveNode& n, const std::string& path, float lo, float hi) {
  // Whole numbers are accepted too, so a coordinate may be written as 3 or 3.0.
  if (n.GetKind() != SaveNode::Kind::Int && n.GetKind() != SaveNode::Kind::Float)
    Bad(path, "expected a number, " + Found(n));
  const double v = n.AsFloat();
  // A NaN would slip through both comparisons, since each is false for it; isfinite is what stops
  // it.
  if (!std::isfinite(v) || v < lo || v > hi)
    Bad(path, fmt::format("{} is out of range ({} to {})", v, lo, hi));
  return static_cast<float>(v);
}

std::int32_t Integer(const SaveNode& n, const std::string& path, std::int32_t lo, std::int32_t hi) {
  // A Float node is refused even when its value is whole.
  if (n.GetKind() != SaveNode::Kind::Int) Bad(path, "expected a whole number, " + Found(n));
  const std::int64_t v = n.AsInt();
  // The range is tested on the 64-bit value, before the cast narrows it, so a huge number cannot
  // wrap round into the allowed range.
  if (v < lo || v > hi) Bad(path, fmt::format("{} is out of range ({} to {})", v, lo, hi));
  return static_cast<std::int32_t>(v);
}

std::string Text(const SaveNode& n, const std::string& path, bool allowEmpty = false) {
  const std::string* s = n.AsString();
  if (s == nullptr) Bad(path, "expected a text, " + Found(n));
  if (!allowEmpty && s->empty()) Bad(path, "must not be empty");
  if (s->size() > 128) Bad(path, "longer than 128 characters");
  return *s;
}

glm::vec3 Vec3(const SaveNode& n, const std::string& path) {
  const auto& items = List(n, path);
  if (items.size() != 3) Bad(path, fmt::format("expected [x, y, z], found {} numbers", items.size()));
  return {Number(items[0], At(path, 0), -kMaxCoordinate, kMaxCoordinate),
          Number(items[1], At(path, 1), -kMaxCoordinate, kMaxCoordinate),
          Number(items[2], At(path, 2), -kMaxCoordinate, kMaxCoordinate)};
}

// With `count` 2 the result holds width in x and depth in y, with z left at 0; the caller must
// move the depth. The lower bound of 0.01 refuses zero and negative extents.
glm::vec3 Size(const SaveNode& n, const std::string& path, std::size_t count) {
  const auto& items = List(n, path);
  if (items.size() != count)
    Bad(path, count == 2 ? "expected [width, depth]" : "expected [width, height, depth]");
  glm::vec3 out(0.0f);
  for (std::size_t i = 0; i < count; ++i)
    out[static_cast<int>(i)] = Number(items[i], At(path, i), 0.01f, kMaxSize);
  return out;
}

// Degrees about the vertical axis, which Child applies as yaw; a record without the field is not
// turned.
float Rotation(const SaveNode& record, const std::string& path) {
  const SaveNode* r = Opt(record, "rotation");
  return r != nullptr ? Number(*r, Join(path, "rotation"), -360.0f, 360.0f) : 0.0f;
}

// An enumeration value by name or by number.
template <typename E, std::size_t N>
E Enum(const SaveNode& n, const std::string& path, const char* const (&names)[N]) {
  // The position in `names` becomes the enumeration value, so the list must follow the
  // enumerators' numbers without gaps. An unknown name is answered with the full list of choices.
  if (const std::string* s = n.AsString()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (*s == names[i]) return static_cast<E>(i);
    }
    std::string all;
    for (std::size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string(names[i]);
    Bad(path, "'" + *s + "' is not one of " + all);
  }
  // Anything that is not a text must be a whole number from 0 to N - 1; with two names, 0 and 1
  // pass and 2 is refused.
  return static_cast<E>(Integer(n, path, 0, static_cast<std::int32_t>(N) - 1));
}

// The order is part of the format: "WORK" stands at position 1 and so becomes ScheduleType::WORK,
// whose value is 1. Reordering either list would change what existing stages mean.
constexpr const char* kScheduleTypes[] = {"WAIT", "WORK"};
constexpr const char* kWorkTypes[] = {"FIX", "TEA", "SETTING", "WATER", "LIGHTING", "CODE"};

// A stage id becomes the root's name and, through BakedNavMeshId, part of a resource id, so
// characters such as '/' and '.' are refused. The explicit ranges keep the test independent of the
// locale, and an empty name fails as well.
bool ValidName(const std::string& s) {
  for (char c : s) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return !s.empty();
}

// ---- the template, read and checked before anything is built ----

struct Box {
  glm::vec3 center;
  glm::vec3 size;
  float rotation;
};
struct Prop {
  // Not null once Read has returned, because an unknown kind is refused there; Build dereferences
  // it without a check.
  const PropShape* shape;
  glm::vec3 position;
  float rotation;
  glm::vec3 scale;
};
struct Point {
  std::string tag;
  glm::vec3 position;
  ScheduleType scheduleType;
  WorkType workType;
  float time;
};
struct Route {
  std::string name;
  std::vector<std::string> missions;
  std::int32_t randomMissionCount;
  std::vector<Point> points;
};
struct Portal {
  std::int32_t portIndex;
  std::int32_t network;
  glm::vec3 position;
  float radius;
};
// The hand-over between reading and building. Its values have passed the checks in Read, so Build
// works through them without refusing anything.
struct Template {
  std::string id;
  std::string theme;
  std::vector<Box> floors, walls, obstacles;
  std::vector<Prop> props;
  std::vector<glm::vec3> spawnPoints;
  std::vector<Route> routes;
  std::vector<Portal> portals;
  std::vector<glm::vec3> lights;
};

std::vector<Box> ReadBoxes(const SaveNode& doc, const char* name, bool floor) {
  std::vector<Box> out;
  const SaveNode* list = Opt(doc, name);
  if (list == nullptr) {
    // Only the presence of the floors list is demanded. An empty one passes, and Build then adds
    // no NavMeshSurface.
    if (floor) Bad(name, "missing");
    return out;
  }
  const auto& items = List(*list, name);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string path = At(name, i);
    Record(items[i], path);
    Box b;
    b.center = Vec3(Req(items[i], "center", Join(path, "center")), Join(path, "center"));
    b.size = Size(Req(items[i], "size", Join(path, "size")), Join(path, "size"), floor ? 2 : 3);
    // Size left the depth in y: [4, 6] arrives as (4, 6, 0) and becomes (4, 0.1, 6). The 0.1
    // thickness belongs with the 0.05 offset in Build, which is half of it, so the two must change
    // together.
    if (floor) b.size = {b.size.x, 0.1f, b.size.y};
    b.rotation = Rotation(items[i], path);
    out.push_back(b);
  }
  return out;
}

Template Read(const SaveNode& doc) {
  Record(doc, "(document)");
  Template t;
  // Format and version are checked ahead of the other fields, so a foreign or newer document is
  // refused for that reason and not for some field it happens to write differently.
  const SaveNode& format = Req(doc, "format", "format");
  if (Text(format, "format") != "lurk-stage") Bad("format", "expected \"lurk-stage\"");
  const std::int32_t version = Integer(Req(doc, "version", "version"), "version", 1, 1000000);
  // Only newer versions are refused; a lower number is read by the same rules as the current one.
  if (version > StageLoader::FormatVersion) {
    Bad("version", fmt::format("{} is newer than this game reads ({})", version, StageLoader::FormatVersion));
  }
  t.id = Text(Req(doc, "id", "id"), "id");
  if (!ValidName(t.id)) Bad("id", "'" + t.id + "' may hold only letters, digits, '_' and '-'");

  int themeCount = 0;
  // The theme table must have at least one entry, because the first serves as the default.
  const StageTheme* themes = StageThemes(themeCount);
  t.theme = themes[0].name;  // a stage that names no theme
  if (const SaveNode* theme = Opt(doc, "theme")) {
    t.theme = Text(*theme, "theme");
    if (FindStageTheme(t.theme) == nullptr) {
      std::string names;
      for (int i = 0; i < themeCount; ++i) names += (i ? ", " : "") + std::string(themes[i].name);
      Bad("theme", "'" + t.theme + "' is not one of " + names);
    }
  }

  t.floors = ReadBoxes(doc, "floors", true);
  t.walls = ReadBoxes(doc, "walls", false);
  t.obstacles = ReadBoxes(doc, "obstacles", false);
  const double cell = NavMeshBuildSettings{}.cellSize;
  double cells = 0.0;
  for (const auto* boxes : {&t.floors, &t.walls, &t.obstacles}) {
    // With 0.2 m cells, a box of 500 by 500 m counts 250000 / 0.04 = 6.25 million cells: two such
    // boxes fit under the limit and a third is refused. Rotation plays no part in the sum, and an
    // overlap counts once for each box in it.
    for (const Box& b : *boxes) cells += static_cast<double>(b.size.x) * b.size.z / (cell * cell);
  }
  if (cells > kMaxStageCells) {
    Bad("floors",
        fmt::format(
            "floors, walls and obstacles cover {:.0f} cells of {:.1f} m together, at most {:.0f} allowed",
            cells, cell, kMaxStageCells));
  }

  if (const SaveNode* props = Opt(doc, "props")) {
    const auto& items = List(*props, "props");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string path = At("props", i);
      Record(items[i], path);
      Prop p;
      const std::string kind = Text(Req(items[i], "kind", Join(path, "kind")), Join(path, "kind"));
      p.shape = FindPropShape(kind);
      if (p.shape == nullptr) {
        std::string names;
        for (const PropShape& shape : kPropShapes)
          names += (names.empty() ? "" : ", ") + std::string(shape.name);
        Bad(Join(path, "kind"), "'" + kind + "' is not one of " + names);
      }
      p.position = Vec3(Req(items[i], "position", Join(path, "position")), Join(path, "position"));
      p.rotation = Rotation(items[i], path);
      p.scale = glm::vec3(1.0f);
      // Size is borrowed for its checks, so each scale factor must lie between 0.01 and 500;
      // without the field the prop keeps its natural size.
      if (const SaveNode* s = Opt(items[i], "scale")) p.scale = Size(*s, Join(path, "scale"), 3);
      t.props.push_back(p);
    }
  }

  const auto& spawns = List(Req(doc, "spawnPoints", "spawnPoints"), "spawnPoints");
  for (std::size_t i = 0; i < spawns.size(); ++i)
    t.spawnPoints.push_back(Vec3(spawns[i], At("spawnPoints", i)));
  if (t.spawnPoints.empty()) Bad("spawnPoints", "needs at least the player's start");

  // The list must be present but may be empty, in which case the player's start is the only spawn
  // point needed.
  const auto& routes = List(Req(doc, "schedules", "schedules"), "schedules");
  for (std::size_t r = 0; r < routes.size(); ++r) {
    const std::string path = At("schedules", r);
    Record(routes[r], path);
    Route route;
    // The default name follows the place in the list, so an unnamed third route is Route_2.
    route.name = fmt::format("Route_{}", r);
    if (const SaveNode* n = Opt(routes[r], "name")) {
      route.name = Text(*n, Join(path, "name"));
      if (!ValidName(route.name))
        Bad(Join(path, "name"), "'" + route.name + "' may hold only letters, digits, '_' and '-'");
    }
    route.randomMissionCount = 0;
    if (const SaveNode* n = Opt(routes[r], "randomMissionCount")) {
      // Zero and negative counts are let through on purpose: ScheduleList::RandomConfig takes them
      // as a request to draw the count itself.
      route.randomMissionCount = Integer(*n, Join(path, "randomMissionCount"), -1000, 1000);
    }
    const std::string pointsPath = Join(path, "points");
    const auto& points = List(Req(routes[r], "points", pointsPath), pointsPath);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::string pp = At(pointsPath, i);
      Record(points[i], pp);
      Point p;
      // The tag serves twice in Build: as the name of the stop's object and as its scene tag,
      // which ScheduleList::Config compares with the missions.
      p.tag = Text(Req(points[i], "tag", Join(pp, "tag")), Join(pp, "tag"));
      p.position = Vec3(Req(points[i], "position", Join(pp, "position")), Join(pp, "position"));
      p.scheduleType = Enum<ScheduleType>(Req(points[i], "scheduleType", Join(pp, "scheduleType")),
                                          Join(pp, "scheduleType"), kScheduleTypes);
      // The field may be left out for either kind of stop, and the stop then carries FIX.
      p.workType = WorkType::FIX;
      if (const SaveNode* w = Opt(points[i], "workType"))
        p.workType = Enum<WorkType>(*w, Join(pp, "workType"), kWorkTypes);
      p.time = Number(Req(points[i], "time", Join(pp, "time")), Join(pp, "time"), 0.0f, kMaxTime);
      route.points.push_back(p);
    }
    // A route is walked stop by stop: one without stops or without mission tags is refused here,
    // before any of the stage is built.
    if (route.points.empty()) Bad(pointsPath, route.name + " has no any schedule. Please config it again!!!");
    // An explicit list is kept in its own order and must not be empty. Without one, the tags of
    // the stops stand in, in route order and with duplicates kept, so such a route always has as
    // many missions as stops.
    if (const SaveNode* m = Opt(routes[r], "missions")) {
      const std::string mp = Join(path, "missions");
      const auto& tags = List(*m, mp);
      for (std::size_t i = 0; i < tags.size(); ++i) route.missions.push_back(Text(tags[i], At(mp, i)));
      if (route.missions.empty()) Bad(mp, route.name + " has no any mission tag. Please add it again!!!");
    } else {
      for (const Point& p : route.points) route.missions.push_back(p.tag);
    }
    t.routes.push_back(std::move(route));
  }
  // Crew member i starts at crew start i modulo their number: routes need at least one crew start.
  if (!t.routes.empty() && t.spawnPoints.size() < 2) {
    Bad("spawnPoints", "a stage with routes needs the player's start and at least one crew start");
  }

  if (const SaveNode* portals = Opt(doc, "portals")) {
    const auto& items = List(*portals, "portals");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string path = At("portals", i);
      Record(items[i], path);
      Portal p;
      p.portIndex =
          Integer(Req(items[i], "portIndex", Join(path, "portIndex")), Join(path, "portIndex"), 0, 100000);
      // The stage controller finds the next vent by position in the chain, so numbers follow file order.
      if (p.portIndex != static_cast<std::int32_t>(i)) {
        Bad(Join(path, "portIndex"),
            fmt::format("{} does not match its place in the vent chain ({})", p.portIndex, i));
      }
      p.position = Vec3(Req(items[i], "position", Join(path, "position")), Join(path, "position"));
      p.radius = 0.6f;
      if (const SaveNode* r = Opt(items[i], "radius"))
        p.radius = Number(*r, Join(path, "radius"), 0.05f, 10.0f);
      // Vents that name no network all share network 0, so StageConfig::GetNextPortalInNetwork
      // links them into one ring.
      p.network = 0;
      if (const SaveNode* n = Opt(items[i], "network"))
        p.network = Integer(*n, Join(path, "network"), 0, InteractPortal::kMaxNetwork);
      t.portals.push_back(p);
    }
  }

  if (const SaveNode* lights = Opt(doc, "lights")) {
    const auto& items = List(*lights, "lights");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string path = At("lights", i);
      Record(items[i], path);
      t.lights.push_back(Vec3(Req(items[i], "position", Join(path, "position")), Join(path, "position")));
    }
  }
  return t;
}

// ---- building the sub-tree ----

GameObject* Child(Scene& scene, GameObject* parent, std::string name, glm::vec3 position = glm::vec3(0.0f),
                  float yaw = 0.0f) {
  // The position is local to the parent. The grouping objects in Build keep the default zero
  // position and no rotation, so coordinates in a stage document are in effect relative to the
  // stage root.
  GameObject* o = scene.CreateGameObject(std::move(name), &parent->transform());
  o->transform().localPosition = position;
  if (yaw != 0.0f) o->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

void AddBlock(Scene& scene, GameObject* geometry, const std::string& name, const Box& b) {
  // The box stands on its centre's height: center.y is its base.
  GameObject* o = Child(scene, geometry, name, b.center + glm::vec3(0.0f, b.size.y * 0.5f, 0.0f), b.rotation);
  o->layer = GameLayers::Wall;
  // The navigation source and the collider get the same size, so paths avoid the same volume that
  // physics sees. A change to one belongs in the other as well.
  NavMeshSource* s = o->AddComponent<NavMeshSource>();
  s->kind = NavMeshSourceKind::Obstacle;
  s->size = b.size;
  o->AddComponent<BoxCollider>()->size = b.size;
}

GameObject* Build(Scene& scene, const Template& t) {
  GameObject* root = scene.CreateGameObject(t.id);
  root->SetActive(false);  // everything is set before anything wakes up
  StageConfig* config = root->AddComponent<StageConfig>();
  config->theme = t.theme;

  GameObject* geometry = Child(scene, root, "Geometry");
  // A single surface sits on the common parent of the floors and blocks; LoadResource later looks
  // it up by searching down from the root.
  if (!t.floors.empty()) geometry->AddComponent<NavMeshSurface>();
  for (std::size_t i = 0; i < t.floors.size(); ++i) {
    const Box& b = t.floors[i];
    // center.y is the floor's top: the slab lies just under it.
    GameObject* o = Child(scene, geometry, fmt::format("Floor_{}", i),
                          b.center - glm::vec3(0.0f, 0.05f, 0.0f), b.rotation);
    // Floors get no collider and keep the source's default kind, unlike the blocks. With its top
    // at height 0 the slab is centred at -0.05 and reaches down to -0.1.
    o->AddComponent<NavMeshSource>()->size = b.size;
  }
  for (std::size_t i = 0; i < t.walls.size(); ++i)
    AddBlock(scene, geometry, fmt::format("Wall_{}", i), t.walls[i]);
  for (std::size_t i = 0; i < t.obstacles.size(); ++i)
    AddBlock(scene, geometry, fmt::format("Obstacle_{}", i), t.obstacles[i]);

  // A prop is furniture in the way: its block joins the geometry (the mesh and sight), and its look
  // hangs under Props.
  GameObject* props = Child(scene, root, "Props");
  for (std::size_t i = 0; i < t.props.size(); ++i) {
    const Prop& p = t.props[i];
    GameObject* o = Child(scene, props, p.shape->name, p.position, p.rotation);
    o->transform().localScale = p.scale;
    // The visible prop carries its scale on the transform, while the block has it multiplied into
    // its size: a shape of (1, 1, 2) scaled by (2, 1, 1) gives a block of (2, 1, 2). Both use the
    // same position and rotation, so they stay aligned.
    AddBlock(scene, geometry, fmt::format("Prop_{}", i),
             Box{p.position, p.shape->size * p.scale, p.rotation});
  }

  GameObject* spawns = Child(scene, root, "SpawnPoints");
  for (std::size_t i = 0; i < t.spawnPoints.size(); ++i) {
    // Document order is kept, because the first entry is taken as the player's start.
    config->spawnPoints.push_back(
        &Child(scene, spawns, fmt::format("SpawnPoint_{}", i), t.spawnPoints[i])->transform());
  }

  GameObject* schedules = Child(scene, root, "Schedules");
  for (const Route& r : t.routes) {
    // The group makes the list and its stops siblings. ScheduleList searches from its parent, so
    // with one group per route it finds the stops of this route and not those of the others.
    GameObject* group = Child(scene, schedules, r.name + "_Group");
    ScheduleList* list = Child(scene, group, r.name)->AddComponent<ScheduleList>();
    list->missions = r.missions;
    list->randomMissionCount = r.randomMissionCount;
    for (const Point& p : r.points) {
      GameObject* o = Child(scene, group, p.tag, p.position);
      o->tag = p.tag;
      SchedulePoint* sp = o->AddComponent<SchedulePoint>();
      sp->scheduleType = p.scheduleType;
      sp->workType = p.workType;
      sp->time = p.time;
      // Filled while the tree is inactive, so ScheduleList::Awake, which raises on an empty route,
      // finds the stops in place.
      list->schedules.push_back(sp);
    }
  }

  GameObject* portals = Child(scene, root, "Portals");
  for (const Portal& p : t.portals) {
    GameObject* o = Child(scene, portals, fmt::format("Portal_{}", p.portIndex), p.position);
    o->layer = GameLayers::Portal;
    SphereCollider* trigger = o->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = p.radius;
    InteractPortal* portal = o->AddComponent<InteractPortal>();
    portal->portIndex = p.portIndex;
    portal->network = p.network;
  }

  // A light slot is a bare named position; no light component is attached here.
  GameObject* lights = Child(scene, root, "Lights");
  for (std::size_t i = 0; i < t.lights.size(); ++i)
    Child(scene, lights, fmt::format("LightSlot_{}", i), t.lights[i]);
  return root;
}

// Vents are meant for the player: the "Portal" layer meets nothing else.
void ConfigurePortalLayer(World& world) {
  // A world without physics has no layer table to set, and the stage still loads.
  PhysicsWorld* physics = world.GetService<PhysicsWorld>();
  if (physics == nullptr) return;
  for (int l = 0; l < PhysicsLayers::kCount; ++l) {
    // The loop also covers the Portal layer against itself, so vents do not meet one another.
    const bool meet = l == GameLayers::Player;
    if (physics->layers().Meet(GameLayers::Portal, l) != meet)
      physics->layers().SetMeet(GameLayers::Portal, l, meet);
  }
}

// Logs the problem and returns it as the result's error, so a caller can pass the result on
// without logging it again.
StageLoadResult Refuse(std::string_view source, const std::string& problem) {
  StageLoadResult r;
  r.error = fmt::format("{}: {}", source, problem);
  Log::Errorf("[StageLoader] {}", r.error);
  return r;
}

}  // namespace

StageLoadResult StageLoader::LoadText(Scene& scene, std::string_view text, std::string_view source,
                                      Transform* parent) {
  // Tested ahead of parsing, so an oversized text costs no more than a length check. LoadFile
  // applies the same limit while reading.
  if (text.size() > MaxFileBytes) return Refuse(source, fmt::format("larger than {} bytes", MaxFileBytes));
  std::string parseError;
  const std::optional<SaveNode> doc = SaveNodeJson::Parse(text, parseError);
  if (!doc) return Refuse(source, "not valid JSON: " + parseError);
  Template t;
  try {
    t = Read(*doc);
  } catch (const BadField& e) {
    return Refuse(source, e.what());
  }
  GameObject* root = Build(scene, t);
  // The parent and the layer table are settled while the root is inactive. Activation comes last
  // because it wakes the components, which should find the tree complete and in its final place.
  if (parent != nullptr) root->transform().SetParent(parent, false);
  ConfigurePortalLayer(scene.world());
  root->SetActive(true);
  Log::Infof("[StageLoader] {} loaded from {}", t.id, source);
  StageLoadResult r;
  r.root = root;
  return r;
}

// A stage id of "lab_1" gives "stages/lab_1.nav".
std::string StageLoader::BakedNavMeshId(std::string_view stageId) {
  return "stages/" + std::string(stageId) + ".nav";
}

StageLoadResult StageLoader::LoadFile(Scene& scene, const std::string& path, Transform* parent) {
  // Only a regular file: a FIFO or a device would block or never end.
  std::string text;
  const BoundedReadStatus read = ReadBoundedFile(path, MaxFileBytes, text);
  if (read == BoundedReadStatus::Missing) return Refuse(path, "cannot be read: no such file");
  if (read != BoundedReadStatus::Ok) return Refuse(path, BoundedReadReason(read, MaxFileBytes));
  // The path doubles as the source name, so messages about the content point to the file.
  return LoadText(scene, text, path, parent);
}

StageLoadResult StageLoader::LoadResource(Scene& scene, std::string_view stageId, Transform* parent) {
  const std::string id = "stages/" + std::string(stageId);
  // The asset is held for the whole call, because LoadText works on a view of its text.
  const std::shared_ptr<TextAsset> asset = Resources::LoadText(id);
  if (!asset) return Refuse(id, "not found");
  StageLoadResult r = LoadText(scene, asset->text, id, parent);
  // A shipped stage's mesh was made by the build's stage step; a file checked or tried out is
  // built from what it says.
  if (r.ok()) {
    // The mesh id is made from the root's name, which is the id written in the document, not from
    // the `stageId` asked for. A stage without floors has no surface, hence the null check.
    if (NavMeshSurface* surface = r.root->GetComponentInChildren<NavMeshSurface>(true))
      surface->bakedId = BakedNavMeshId(r.root->name);
  }
  return r;
}

}  // namespace lurk
