// The developer screen: the hidden button that is tapped ten times to reveal the debug mode, and,
// while the mode is on, a bar at the top with the mode switch, the log panel's switch, sharing the
// log, a rating test button, the auto-play switch and the frame-rate figures; the log panel shows
// the in-app log, newest first.
#pragma once

namespace lurk {

class Button;
class DebugMode;
class GameObject;

// Builds the developer screen under the canvas. With no hidden button given, a transparent one
// sits in the top-left corner behind every other panel of the canvas.
DebugMode* BuildDebugPanel(GameObject* canvas, Button* hiddenButton = nullptr);

// One tap of the hidden button (for a screen that carries its own hidden button).
void TapDebugModeButton();

}  // namespace lurk
