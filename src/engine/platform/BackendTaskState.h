// How an asynchronous backend operation (dependency check, remote fetch) ended.
#pragma once

#include <cstdint>

namespace lurk {

enum class BackendTaskState : std::uint8_t { Completed = 0, Faulted = 1, Canceled = 2 };

}  // namespace lurk
