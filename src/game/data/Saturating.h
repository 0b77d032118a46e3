// Arithmetic on counters read from the save: a profile edited (or damaged) to hold the largest
// value must not overflow into undefined behaviour when one more stage, coin or session is added.
// The sum stops at the type's limit instead.
#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace lurk {

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  T out{};
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// Narrows a wider sum to T, stopping at T's limits.
template <std::integral T, std::integral W>
constexpr T SaturatingCast(W value) {
  if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

}  // namespace lurk
