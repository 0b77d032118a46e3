// The furniture a stage file may place: each kind stands on the floor as a solid block (cut out of
// the navigation mesh, in the way of sight like a wall) of its own footprint, scaled by the prop's
// scale. tools/stages/make_stages.py keeps the same table to place props clear of the crew's stops.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

namespace lurk {

enum class PropKind { Console, Crate, Table, Pipe, Plant };

struct PropShape {
  PropKind kind;
  const char* name;
  glm::vec3 size;  // width (x), height, depth (z) in metres at scale 1
};

inline constexpr PropShape kPropShapes[] = {
    {PropKind::Console, "Console", {1.4f, 1.1f, 0.7f}}, {PropKind::Crate, "Crate", {1.1f, 1.1f, 1.1f}},
    {PropKind::Table, "Table", {1.8f, 0.8f, 1.0f}},     {PropKind::Pipe, "Pipe", {2.6f, 1.2f, 0.7f}},
    {PropKind::Plant, "Plant", {1.0f, 1.5f, 1.0f}},
};

// The shape of a kind by its name; none for an unknown name.
inline const PropShape* FindPropShape(std::string_view name) {
  for (const PropShape& s : kPropShapes) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

}  // namespace lurk
