/*
 * Holds the table of colour sets a stage can be dressed in and looks one up by name. Each builder
 * function starts from a default StagePalette and overrides part of it, and the results fill a
 * constant table while the program's static objects are set up. StageLook::PaletteOf asks for a
 * theme by name, falls back to the table's first entry when it gets null, and reads the palette
 * through the pointer.
 */
#include "game/look/StageThemes.h"

namespace lurk {

namespace {

// Alpha is fixed at 1, so these colours are opaque; the light colours are plain triples without an
// alpha.
glm::vec4 C(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Like the other builders, this one leaves workMark, workIcon and vent alone, so those keep the
// StagePalette defaults in all six themes.
StagePalette Labs() {
  StagePalette p;
  p.floor = C(0.8f, 0.84f, 0.88f);
  p.floorAlt = C(0.72f, 0.77f, 0.82f);
  p.ground = C(0.13f, 0.17f, 0.26f);
  p.wall = C(0.24f, 0.31f, 0.42f);
  p.trim = C(0.3f, 0.82f, 0.92f);
  p.obstacle = C(0.6f, 0.66f, 0.74f);
  p.prop = C(0.56f, 0.63f, 0.73f);
  p.propAccent = C(0.25f, 0.78f, 0.9f);
  // Used only for vents of network 0 or below; StageLook gives higher networks fixed colours of
  // its own.
  p.ventRim = C(0.62f, 0.68f, 0.76f);
  p.slotLight = {0.6f, 0.8f, 1.0f};
  p.sun = {0.96f, 0.99f, 1.0f};
  p.ambient = {0.42f, 0.46f, 0.54f};
  return p;
}

StagePalette EngineDeck() {
  StagePalette p;
  p.floor = C(0.56f, 0.54f, 0.5f);
  p.floorAlt = C(0.49f, 0.47f, 0.44f);
  p.ground = C(0.17f, 0.14f, 0.12f);
  p.wall = C(0.2f, 0.18f, 0.17f);
  p.trim = C(0.96f, 0.55f, 0.14f);
  p.obstacle = C(0.36f, 0.36f, 0.38f);
  p.prop = C(0.42f, 0.44f, 0.47f);
  p.propAccent = C(0.98f, 0.6f, 0.15f);
  p.ventRim = C(0.7f, 0.5f, 0.25f);
  p.slotLight = {1.0f, 0.7f, 0.4f};
  p.sun = {1.0f, 0.92f, 0.82f};
  p.ambient = {0.5f, 0.44f, 0.39f};
  return p;
}

StagePalette Canteen() {
  StagePalette p;
  p.floor = C(0.86f, 0.81f, 0.72f);
  p.floorAlt = C(0.79f, 0.73f, 0.64f);
  p.ground = C(0.23f, 0.15f, 0.12f);
  p.wall = C(0.46f, 0.22f, 0.18f);
  p.trim = C(0.95f, 0.9f, 0.8f);
  p.obstacle = C(0.62f, 0.42f, 0.28f);
  p.prop = C(0.64f, 0.43f, 0.27f);
  p.propAccent = C(0.9f, 0.28f, 0.22f);
  p.ventRim = C(0.75f, 0.62f, 0.5f);
  p.slotLight = {1.0f, 0.85f, 0.6f};
  p.sun = {1.0f, 0.95f, 0.86f};
  p.ambient = {0.52f, 0.48f, 0.43f};
  return p;
}

StagePalette Greenhouse() {
  StagePalette p;
  p.floor = C(0.63f, 0.67f, 0.61f);
  p.floorAlt = C(0.57f, 0.61f, 0.55f);
  p.ground = C(0.11f, 0.19f, 0.14f);
  p.wall = C(0.15f, 0.27f, 0.2f);
  p.trim = C(0.74f, 0.58f, 0.34f);
  p.obstacle = C(0.5f, 0.38f, 0.26f);
  p.prop = C(0.62f, 0.38f, 0.24f);
  p.propAccent = C(0.22f, 0.66f, 0.28f);
  p.ventRim = C(0.55f, 0.5f, 0.38f);
  p.slotLight = {0.75f, 1.0f, 0.7f};
  p.sun = {0.97f, 1.0f, 0.94f};
  p.ambient = {0.42f, 0.48f, 0.42f};
  return p;
}

StagePalette CargoHold() {
  StagePalette p;
  p.floor = C(0.74f, 0.71f, 0.64f);
  p.floorAlt = C(0.67f, 0.64f, 0.57f);
  p.ground = C(0.19f, 0.16f, 0.12f);
  p.wall = C(0.3f, 0.27f, 0.22f);
  p.trim = C(0.97f, 0.82f, 0.18f);
  p.obstacle = C(0.5f, 0.45f, 0.36f);
  p.prop = C(0.56f, 0.38f, 0.22f);
  p.propAccent = C(0.2f, 0.5f, 0.75f);
  p.ventRim = C(0.8f, 0.7f, 0.3f);
  p.slotLight = {1.0f, 0.85f, 0.55f};
  p.sun = {1.0f, 0.96f, 0.9f};
  p.ambient = {0.48f, 0.44f, 0.38f};
  return p;
}

StagePalette CommandBridge() {
  StagePalette p;
  p.floor = C(0.56f, 0.58f, 0.63f);
  p.floorAlt = C(0.5f, 0.52f, 0.57f);
  p.ground = C(0.09f, 0.11f, 0.2f);
  p.wall = C(0.1f, 0.12f, 0.21f);
  p.trim = C(0.32f, 0.58f, 1.0f);
  p.obstacle = C(0.24f, 0.28f, 0.4f);
  p.prop = C(0.24f, 0.28f, 0.38f);
  p.propAccent = C(0.35f, 0.92f, 1.0f);
  p.ventRim = C(0.45f, 0.55f, 0.8f);
  p.slotLight = {0.6f, 0.75f, 1.0f};
  p.sun = {0.92f, 0.94f, 1.0f};
  p.ambient = {0.4f, 0.43f, 0.52f};
  return p;
}

// The first entry is the fallback look, so add new themes after it. Another file's static
// initialiser must not count on this table being filled yet.
const StageTheme kThemes[] = {
    {"labs", Labs()},       {"engine", EngineDeck()},    {"canteen", Canteen()}, {"greenhouse", Greenhouse()},
    {"cargo", CargoHold()}, {"bridge", CommandBridge()},
};

}  // namespace

const StageTheme* StageThemes(int& count) {
  count = static_cast<int>(sizeof kThemes / sizeof kThemes[0]);
  return kThemes;
}

// The match is exact and case-sensitive: "cargo" finds the fifth entry, "Cargo" gives null. The
// result points into the static table, so the caller must not free it.
const StageTheme* FindStageTheme(std::string_view name) {
  for (const StageTheme& t : kThemes) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace lurk
