// Whether this build has threads. The browser build runs without them (docs/web.md): what runs
// on a worker thread elsewhere runs on the main thread there, between frames (BetweenFrames).
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace lurk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// std::async on a thread of its own; without threads the work runs now and the future is ready.
template <typename F>
auto RunBeside(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
  using Result = std::invoke_result_t<std::decay_t<F>>;
  if constexpr (kHasThreads) {
    return std::async(std::launch::async, std::forward<F>(work));
  } else {
    std::promise<Result> promise;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        promise.set_value();
      } else {
        promise.set_value(work());
      }
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
    return promise.get_future();
  }
}

}  // namespace lurk
