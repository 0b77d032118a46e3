// The splash: the game's name on the night background while the start-up runs.
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenBuilders.h"
#include "game/ui/UIKit.h"

namespace lurk {

// Returns the animation so that the caller can fade the splash out; nothing here hides it or
// follows the loading, and the hint is fixed text.
UIAnimation* MakeSplashScreen(GameObject* canvas) {
  using namespace kit;
  GameObject* root = Node(canvas, "Splash", Anchor::Fill(), {0, 0}, {0, 0});
  Flat(root, kNight);
  UIAnimation* anim = Animated(root, UIAnimation::NavigationType::None, UIAnimation::Type::FadeIn,
                               UIAnimation::Type::FadeOut, 0.25f, 0.3f);
  anim->hideAtStart = false;
  GameObject* title = Node(root, "Title", Anchor::At(0.5f, 0.6f), {0, 0}, {1000, 300});
  Label(title, "Text", "LURK", 260, kRed, 10.0f);
  // Same anchor as the title and 220 units lower, so the two keep their distance on a canvas of
  // another height.
  GameObject* sub = Node(root, "Subtitle", Anchor::At(0.5f, 0.6f), {0, -220}, {1000, 100});
  Label(sub, "Text", "one of them is not crew", 56, kWhite, 3.0f);
  GameObject* hint = Node(root, "Hint", Anchor::At(0.5f, 0.12f), {0, 0}, {1000, 100});
  Label(hint, "Text", "Loading...", 48, kSlate, 0.0f);
  return anim;
}

}  // namespace lurk
