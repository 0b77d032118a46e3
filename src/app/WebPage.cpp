#if defined(__EMSCRIPTEN__)
#include "app/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPath.h"
#include "game/autoplay/UITap.h"

namespace lurk {
namespace {
World* gWorld = nullptr;
}  // namespace

void WebPageAttach(World& world) { gWorld = &world; }

void WebGameEnded(int exitCode) {
  std::fflush(stdout);
  gWorld = nullptr;
  EM_ASM(
      {
        if (Module.onGameEnded) Module.onGameEnded($0);
      },
      exitCode);
}

}  // namespace lurk

// Where a tap on the element at `path` would land, in drawable pixels from the bottom left, when a
// finger there would reach it now; 0 when it would not (missing, hidden, covered, ...).
extern "C" EMSCRIPTEN_KEEPALIVE int lurk_aim_tap(const char* path, float* xy) {
  using namespace lurk;
  if (gWorld == nullptr || path == nullptr || xy == nullptr) return 0;
  const TapAim aim = AimTap(*gWorld, UIPath::Find(gWorld->scene(), path));
  if (aim.check != UITapCheck::Ready) return 0;
  xy[0] = aim.point.x;
  xy[1] = aim.point.y;
  return 1;
}

// The text shown by the element at `path` (its own Text or its first child's), or "" when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lurk_ui_text(const char* path) {
  using namespace lurk;
  static std::string text;
  text.clear();
  if (gWorld == nullptr || path == nullptr) return text.c_str();
  GameObject* go = UIPath::Find(gWorld->scene(), path);
  if (go == nullptr) return text.c_str();
  if (Text* t = go->GetComponent<Text>()) {
    text = t->text();
  } else if (Text* child = go->GetComponentInChildren<Text>()) {
    text = child->text();
  }
  return text.c_str();
}
#endif
