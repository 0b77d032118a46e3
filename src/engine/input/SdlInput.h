// Feeds SDL's mouse, touch and key events into a TouchInput: the left mouse button is one finger,
// every touch is a finger of its own (SDL's synthetic mouse events for touches are skipped so a
// touch never counts twice), Escape and the Android back key are the back key, Space is "Jump".
// Register it with AppLoop::AddEventHandler.
#pragma once

union SDL_Event;

namespace lurk {

class TouchInput;

void FeedSdlEvent(TouchInput& input, const SDL_Event& event);

}  // namespace lurk
