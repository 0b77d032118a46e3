// std::from_chars for integers and floating point alike. The browser toolchain's library has no
// floating-point from_chars; there the same contract (no leading blanks or '+', no hex floats,
// C locale, the end of what was read, out-of-range reported) is met with strtod.
#pragma once

#include <charconv>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#endif

namespace lurk {

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__EMSCRIPTEN__)
  if constexpr (std::is_floating_point_v<T>) {
    char buffer[128];
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length == 0 || length >= sizeof buffer || *first == '+' || *first == ' ' || *first == '\t' ||
        *first == '\n' || *first == '\r' || *first == '\f' || *first == '\v') {
      return {first, std::errc::invalid_argument};
    }
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
    // "0x1p3" reads as the 0 before the x, as from_chars' general format does.
    const std::size_t sign = buffer[0] == '-' ? 1 : 0;
    if (buffer[sign] == '0' && (buffer[sign + 1] == 'x' || buffer[sign + 1] == 'X')) buffer[sign + 1] = '\0';
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(buffer, &end);
    if (end == buffer) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    if constexpr (std::is_same_v<T, float>) {
      if (std::isinf(static_cast<float>(parsed)) && !std::isinf(parsed))
        return {stop, std::errc::result_out_of_range};
    }
    value = static_cast<T>(parsed);
    return {stop, std::errc()};
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base) {
  return std::from_chars(first, last, value, base);
}

}  // namespace lurk
