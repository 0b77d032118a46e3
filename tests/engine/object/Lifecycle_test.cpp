// The order in which a component hears its lifecycle, pinned case by case: creation, the first
// frames, activation changes, disabling, and destruction from inside another callback.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/World.h"

namespace lurk {
namespace {

using Calls = std::vector<std::string>;

// Records every callback as "<name>.<Callback>"; a hook may act when a given callback runs.
class Recorder : public Component {
 public:
  // The pointer is kept, not the list, so the Calls passed in must outlive the component,
  // including any OnDestroy reported while the world is torn down.
  Recorder(std::string name, Calls* calls) : name_(std::move(name)), calls_(calls) {}

  // Keyed by the text passed to Note without the component's name, so "Update" or "Pause(true)",
  // not "a.Update".
  std::map<std::string, std::function<void(Recorder&)>> hooks;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  // The entry is written before the hook runs, so whatever the hook triggers is listed after the
  // callback that caused it. With a hook on Update that destroys its own object, a.Update comes
  // first and a.OnDisable follows.
  void Note(const std::string& what) {
    calls_->push_back(name_ + "." + what);
    // One shot: a hook runs the first time its callback is heard.
    auto it = hooks.find(what);
    if (it == hooks.end()) return;
    // The function is moved out and its entry erased before the call. The hook may then set off
    // more callbacks on this same recorder, or register a new hook, without running twice or being
    // destroyed while it executes.
    auto hook = std::move(it->second);
    hooks.erase(it);
    hook(*this);
  }
  std::string name_;
  Calls* calls_;
};

struct Fixture {
  Fixture() { world.time().fixedDeltaTime = 1.0f / 60.0f; }  // one fixed step per frame
  Calls calls;  // before the world: its teardown still reports OnDestroy
  World world;
  // Every recorder of a fixture writes to the one list, which is what makes the order between
  // different components visible.
  Recorder* Add(GameObject* o, const std::string& name) { return o->AddComponent<Recorder>(name, &calls); }
  GameObject* Object(const std::string& name, Transform* parent = nullptr) {
    return world.scene().CreateGameObject(name, parent);
  }
};

// The script drives a fresh fixture, and expected must match the whole list left in calls, so an
// extra callback fails a case just as a missing one does. Scripts push "--" to mark a moment, and
// clear the list to drop set-up callbacks.
struct Case {
  const char* what;
  std::function<void(Fixture&)> script;
  Calls expected;
};

// Frames and fixed steps are both 1/60 s, so every frame has exactly one fixed step.
const Case kCases[] = {
    {"first frames of a new component",
     [](Fixture& f) {
       f.Add(f.Object("o"), "a");
       // Entries before the mark come from AddComponent itself: Awake and OnEnable do not wait for
       // a frame, while Start does.
       f.calls.push_back("--");
       f.world.Step();
       f.world.Step();
     },
     {"a.Awake", "a.OnEnable", "--", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate",
      "a.Update", "a.LateUpdate"}},
    {"two components run in creation order",
     [](Fixture& f) {
       GameObject* o = f.Object("o");
       f.Add(o, "a");
       f.Add(f.Object("p"), "b");
       f.calls.clear();
       f.world.Step();
     },
     {"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate"}},
    {"added to an inactive object: nothing until it is activated, Awake once",
     [](Fixture& f) {
       GameObject* o = f.Object("o");
       // Must come before Add: on an active object Awake would run inside AddComponent.
       o->SetActive(false);
       f.Add(o, "a");
       f.world.Step();
       f.calls.push_back("--");
       o->SetActive(true);
       f.world.Step();
       // No frame runs between these two calls, so the final OnDisable and OnEnable come straight
       // from SetActive.
       o->SetActive(false);
       o->SetActive(true);
     },
     {"--", "a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
      "a.OnEnable"}},
    {"deactivating a parent disables the child; no update while inactive",
     [](Fixture& f) {
       GameObject* parent = f.Object("parent");
       GameObject* child = f.Object("child", &parent->transform());
       f.Add(parent, "p");
       f.Add(child, "c");
       f.world.Step();
       f.calls.clear();
       parent->SetActive(false);
       // This frame must add nothing: in the expected list the mark directly follows the two
       // OnDisable entries.
       f.world.Step();
       f.calls.push_back("--");
       parent->SetActive(true);
     },
     {"p.OnDisable", "c.OnDisable", "--", "p.OnEnable", "c.OnEnable"}},
    {"an inactive child stays disabled when its parent comes back",
     [](Fixture& f) {
       GameObject* parent = f.Object("parent");
       GameObject* child = f.Object("child", &parent->transform());
       f.Add(child, "c");
       // The child is switched off by itself first, so toggling the parent afterwards changes
       // nothing for it and the list ends at c.OnDisable.
       child->SetActive(false);
       parent->SetActive(false);
       parent->SetActive(true);
     },
     {"c.Awake", "c.OnEnable", "c.OnDisable"}},
    {"disabling a component skips its updates; enabling does not start it again",
     [](Fixture& f) {
       Recorder* a = f.Add(f.Object("o"), "a");
       f.world.Step();
       f.calls.clear();
       a->SetEnabled(false);
       // A whole frame passes between OnDisable and OnEnable without an entry. The frame after
       // enabling goes straight to FixedUpdate, with no second Start.
       f.world.Step();
       a->SetEnabled(true);
       f.world.Step();
     },
     {"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"destroyed during its own Update: disabled at once, destroyed at the end of the frame",
     [](Fixture& f) {
       GameObject* o = f.Object("o");
       Recorder* a = f.Add(o, "a");
       f.world.Step();
       f.calls.clear();
       // Destroying disables inside the running Update, so this frame has no LateUpdate. OnDestroy
       // waits for the frame's end, and the second Step adds nothing.
       a->hooks["Update"] = [o](Recorder& self) { self.scene().Destroy(o); };
       f.world.Step();
       f.world.Step();
     },
     {"a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"}},
    {"one component destroys a later one during Update: the victim does not update that frame",
     [](Fixture& f) {
       Recorder* a = f.Add(f.Object("o"), "a");
       GameObject* victim = f.Object("v");
       f.Add(victim, "b");
       f.world.Step();
       f.calls.clear();
       // The victim was created later, so its Update would follow a's. It has already had its
       // FixedUpdate when the hook runs, which is why b.FixedUpdate is still expected.
       a->hooks["Update"] = [victim](Recorder& self) { self.scene().Destroy(victim); };
       f.world.Step();
     },
     {"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.OnDisable", "a.LateUpdate", "b.OnDestroy"}},
    {"destroying a parent takes its children, which are disabled and destroyed",
     [](Fixture& f) {
       GameObject* parent = f.Object("parent");
       f.Add(parent, "p");
       f.Add(f.Object("child", &parent->transform()), "c");
       f.calls.clear();
       // Called outside a frame: OnDisable is heard at once for parent and child, but OnDestroy
       // only in the next Step.
       f.world.scene().Destroy(parent);
       f.calls.push_back("--");
       f.world.Step();
     },
     {"p.OnDisable", "c.OnDisable", "--", "p.OnDestroy", "c.OnDestroy"}},
    {"destroyed in OnDestroy of another: both go in the same frame",
     [](Fixture& f) {
       GameObject* first = f.Object("first");
       GameObject* second = f.Object("second");
       Recorder* a = f.Add(first, "a");
       f.Add(second, "b");
       // The hook fires while the frame's destructions are being carried out, so an object added
       // to them at that point must still be handled. No frame ran before, so b first gets its
       // Start and one full round of updates.
       a->hooks["OnDestroy"] = [second](Recorder& self) { self.scene().Destroy(second); };
       f.calls.clear();
       f.world.scene().Destroy(first);
       f.world.Step();
       f.calls.push_back("--");
       f.world.Step();
     },
     {"a.OnDisable", "b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate", "a.OnDestroy", "b.OnDisable",
      "b.OnDestroy", "--"}},
    {"a component added during Update wakes at once and starts next frame",
     [](Fixture& f) {
       GameObject* o = f.Object("o");
       Recorder* a = f.Add(o, "a");
       f.world.Step();
       f.calls.clear();
       // Being one shot matters here: otherwise the second frame would add another "n". In the
       // first frame n gets no LateUpdate either, as it has not started.
       a->hooks["Update"] = [&f, o](Recorder&) { f.Add(o, "n"); };
       f.world.Step();
       f.calls.push_back("--");
       f.world.Step();
     },
     {"a.FixedUpdate", "a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate", "--", "n.Start", "a.FixedUpdate",
      "n.FixedUpdate", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}},
    {"deactivated in Awake: OnEnable never comes, Awake does not repeat",
     [](Fixture& f) {
       GameObject* o = f.Object("o");
       o->SetActive(false);
       Recorder* a = f.Add(o, "a");
       // The object is inactive when the component is added, which leaves time to set this hook
       // before Awake runs on activation.
       a->hooks["Awake"] = [o](Recorder&) { o->SetActive(false); };
       o->SetActive(true);
       f.world.Step();
       f.calls.push_back("--");
       // Awake already ran during the interrupted activation, so only OnEnable is left to come.
       o->SetActive(true);
     },
     {"a.Awake", "--", "a.OnEnable"}},
    {"activation walks the children as they were, while a callback moves one away and deep levels nest",
     [](Fixture& f) {
       GameObject* parent = f.Object("parent");
       f.Add(parent, "p");
       GameObject* first = f.Object("first", &parent->transform());
       Recorder* a = f.Add(first, "a");
       for (int i = 0; i < 40; ++i) f.Object("filler", &first->transform());  // a wide level below
       f.Add(f.Object("grandchild", &first->transform()), "g");
       GameObject* second = f.Object("second", &parent->transform());
       f.Add(second, "b");
       f.Add(f.Object("third", &parent->transform()), "c");
       GameObject* elsewhere = f.Object("elsewhere");
       // Inactive, so anything moved below it becomes inactive too.
       elsewhere->SetActive(false);
       f.calls.clear();
       parent->SetActive(false);
       f.calls.push_back("--");
       // The hook runs in the middle of the parent's walk and takes away the next child. Expected
       // has no b.OnEnable, since second now sits under an inactive parent, yet c.OnEnable must
       // still come: the removal may not make the walk skip third.
       a->hooks["OnEnable"] = [second, elsewhere](Recorder&) {
         second->transform().SetParent(&elsewhere->transform(), false);
       };
       parent->SetActive(true);
     },
     {"p.OnDisable", "a.OnDisable", "g.OnDisable", "b.OnDisable", "c.OnDisable", "--", "p.OnEnable",
      "a.OnEnable", "g.OnEnable", "c.OnEnable"}},
    {"pause and quit reach active components only",
     [](Fixture& f) {
       f.Add(f.Object("on"), "a");
       GameObject* off = f.Object("off");
       f.Add(off, "b");
       // The OnDisable this causes is cleared below, so any "b" entry in the result would come
       // from the pause or quit calls.
       off->SetActive(false);
       f.calls.clear();
       f.world.SendApplicationPause(true);
       f.world.SendApplicationPause(false);
       f.world.SendApplicationQuit();
     },
     {"a.Pause(true)", "a.Pause(false)", "a.Quit"}},
};

TEST(LifecycleTest, OrderOfCallbacks) {
  for (const Case& c : kCases) {
    // A new world per case, so no objects or pending destructions carry over to the next.
    Fixture f;
    c.script(f);
    EXPECT_EQ(f.calls, c.expected) << c.what;
  }
}

TEST(LifecycleTest, RefsToDestroyedObjectsReadAsNoObject) {
  Calls calls;
  World world;
  GameObject* o = world.scene().CreateGameObject("o");
  Recorder* a = o->AddComponent<Recorder>("a", &calls);
  const Ref<GameObject> objectRef(o);
  const Ref<Recorder> componentRef(a);
  // Destruction is only requested here. Lookup by name stops at once, while refs keep resolving
  // until Step finishes the frame.
  world.scene().Destroy(o);
  EXPECT_EQ(objectRef.Get(), o) << "the object lives until the end of the frame";
  EXPECT_EQ(world.scene().Find("o"), nullptr) << "but is no longer found";
  world.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);

  // A new object in the recycled slot is not reached through the old refs.
  GameObject* next = world.scene().CreateGameObject("next");
  EXPECT_FALSE(objectRef);
  // Shows that a fresh ref does resolve, so the false results above are not just refs that never
  // work.
  EXPECT_EQ(Ref<GameObject>(next).Get(), next);
}

TEST(LifecycleTest, WorldTeardownDestroysEveryAwokenComponentOnce) {
  Calls calls;
  {
    // The inner scope ends the world before the check, while calls, declared outside, is still
    // there to receive the teardown's callbacks.
    World world;
    GameObject* o = world.scene().CreateGameObject("o");
    o->AddComponent<Recorder>("a", &calls);
    GameObject* sleeping = world.scene().CreateGameObject("s");
    sleeping->SetActive(false);
    // Never activated, so never awoken, and teardown must not send it an OnDestroy.
    sleeping->AddComponent<Recorder>("never", &calls);
    world.Step();
    // From here on only teardown writes to the list. The expected result also pins that no
    // OnDisable comes before OnDestroy there.
    calls.clear();
  }
  EXPECT_EQ(calls, (Calls{"a.OnDestroy"}));
}

}  // namespace
}  // namespace lurk
