// What a person at the screen knows about the crew: a crew member is seen while it shows inside
// the main camera's view, and remembered where it was last seen for a while after it leaves it.
// The map shows them all at once. Nothing here reads a crew member that is not on screen.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace lurk {

class EnemiesManager;
class EnemyController;
class World;

class CrewMemory {
 public:
  // Seconds a position seen once is still trusted.
  static constexpr float kRememberSeconds = 6.0f;

  struct Entry {
    bool everSeen = false;
    bool onScreen = false;
    bool dead = false;  // seen dead (or killed by us)
    glm::vec3 position{0.0f};
    double seenAt = -1e9;
  };

  void Reset(std::size_t crew);
  // Looks at the screen: every crew member inside the camera's view is seen where it is.
  void Look(World& world, const EnemiesManager& enemies, double now);
  // Looks at the map: every crew member is seen where it is.
  void LookAtMap(const EnemiesManager& enemies, double now);

  // Where crew member `i` is believed to be (false: unknown, dead or forgotten).
  bool Believed(std::size_t i, double now, glm::vec3& where) const;
  bool OnScreen(std::size_t i) const { return i < entries_.size() && entries_[i].onScreen; }
  // Seconds since any living crew member was on screen.
  double SinceAnyoneSeen(double now) const { return now - lastAnyone_; }
  std::size_t size() const { return entries_.size(); }

 private:
  void See(std::size_t i, const EnemyController& e, double now);

  std::vector<Entry> entries_;
  double lastAnyone_ = 0.0;
};

}  // namespace lurk
