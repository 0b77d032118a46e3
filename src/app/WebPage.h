// The browser build's word with its page (web/index.html): the game's end, and what a driver of
// the page (the browser test) may ask: where a finger would have to go to tap an element, and
// the text an element shows. The taps themselves are real touches on the page.
#pragma once

namespace lurk {

class World;

void WebPageAttach(World& world);

// The game has quit (the player left through the quit question, or a bot session ended): the
// page shows that the game is over and how to start again.
void WebGameEnded(int exitCode);

}  // namespace lurk
