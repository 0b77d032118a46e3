#if defined(__EMSCRIPTEN__)
#include "app/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace lurk {

void WebGameEnded(int exitCode) {
  std::fflush(stdout);
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0);
      },
      exitCode);
}

}  // namespace lurk
#endif
