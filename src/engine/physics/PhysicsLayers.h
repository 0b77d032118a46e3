// The named physics layers (at most 16) and the matrix of which layers meet which. A collider's
// layer is its scene object's layer; the matrix decides solid contacts, trigger overlaps and
// nothing else (ray casts take their own layer mask).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lurk {

class PhysicsLayers {
 public:
  static constexpr int kCount = 16;

  // The one layer the engine names; a game names its own layers at start-up.
  static constexpr int Default = 0;

  PhysicsLayers();

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // Names a free layer (or returns the one that already has the name); -1 when all 16 are named.
  int Define(std::string_view name);
  // Names the given layer; false when it already has another name or the name is taken.
  bool Name(int layer, std::string_view name);

  // Bit mask of the named layers; unknown names add nothing.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  // Every pair meets until told otherwise; the matrix is symmetric.
  bool Meet(int a, int b) const;
  void SetMeet(int a, int b, bool meet);
  // The layers a collider on `layer` meets, as a bit mask.
  std::uint16_t MaskOf(int layer) const;

  // Layers outside 0..15 count as Default.
  static int Clamp(int layer) { return layer >= 0 && layer < kCount ? layer : Default; }
  static bool Valid(int layer) { return layer >= 0 && layer < kCount; }

  // Bumped by every matrix change, so filters can be refreshed once.
  std::uint32_t revision() const { return revision_; }

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint16_t, kCount> masks_{};
  std::uint32_t revision_ = 0;
};

}  // namespace lurk
