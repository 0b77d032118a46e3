// Feeds SDL's mouse, touch and key events into a TouchInput, in the window's pixels counted from
// the bottom (what the game draws in, also on high-density displays): the left mouse button is one finger,
// every touch is a finger of its own (SDL's synthetic mouse events for touches are skipped so a
// touch never counts twice), Escape and the Android back key are the back key, Space is "Jump".
// Register it with AppLoop::AddEventHandler.
#pragma once

#include <glm/glm.hpp>

union SDL_Event;

namespace lurk {

class TouchInput;

void FeedSdlEvent(TouchInput& input, const SDL_Event& event);

// A point in SDL's window coordinates (y from the top) as the game's screen pixels (y from the
// bottom), for a window of `windowSize` coordinates drawn into `pixelSize` pixels.
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::vec2 windowSize, glm::vec2 pixelSize);

}  // namespace lurk
