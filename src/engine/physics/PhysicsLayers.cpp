/*
 * Holds a name and a 16-bit mask for each layer. An empty name marks a free slot, which is why
 * lookups and naming refuse empty names. Masks start full, and SetMeet clears or sets bits in
 * pairs.
 */
#include "engine/physics/PhysicsLayers.h"

namespace lurk {

PhysicsLayers::PhysicsLayers() {
  names_[Default] = "Default";
  masks_.fill(0xFFFF);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  // Static, so the returned reference stays valid for an invalid layer too.
  static const std::string none;
  return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : none;
}

int PhysicsLayers::Define(std::string_view name) {
  if (name.empty()) return -1;
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<std::size_t>(i)].empty()) {
      names_[static_cast<std::size_t>(i)] = std::string(name);
      return i;
    }
  }
  return -1;
}

bool PhysicsLayers::Name(int layer, std::string_view name) {
  if (!Valid(layer) || name.empty()) return false;
  std::string& slot = names_[static_cast<std::size_t>(layer)];
  if (slot == name) return true;
  if (!slot.empty() || NameToLayer(name) >= 0) return false;
  slot = std::string(name);
  return true;
}

std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    // An unknown name gives -1, which must not reach the shift.
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

// Reading only a's row is enough, because SetMeet writes both rows.
bool PhysicsLayers::Meet(int a, int b) const {
  a = Clamp(a);
  b = Clamp(b);
  return (masks_[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void PhysicsLayers::SetMeet(int a, int b, bool meet) {
  // An out-of-range layer changes Default's row: SetMeet(20, 3, false) stops layers 0 and 3 from
  // meeting.
  a = Clamp(a);
  b = Clamp(b);
  auto set = [meet](std::uint16_t& m, int bit) {
    m = static_cast<std::uint16_t>(meet ? (m | (1u << bit)) : (m & ~(1u << bit)));
  };
  set(masks_[static_cast<std::size_t>(a)], b);
  set(masks_[static_cast<std::size_t>(b)], a);
  // PhysicsWorld compares this with each collider's builtFilterRevision_ before a step and
  // refreshes stale filters.
  ++revision_;
}

std::uint16_t PhysicsLayers::MaskOf(int layer) const {
  return masks_[static_cast<std::size_t>(Clamp(layer))];
}

}  // namespace lurk
