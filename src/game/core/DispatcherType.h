// Priority groups of the event bus: every post runs the Early listeners, then Normal, then Late.
#pragma once

#include <cstdint>

namespace lurk {

enum class DispatcherType : std::int32_t {
  Early = 0,
  Normal = 1,
  Late = 2,
};

}  // namespace lurk
